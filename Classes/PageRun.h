// PageRun: the level screen. It owns one level for the life of its scene: the level data read from the
// level file, the remaining goals, the board (three layers of sprites found by cell tag, each sprite's
// user data its cell code), the turn flags and the working sets of the board rules.
//
// [SECTION] index: scene and start sequence (PageRun.cpp), board model and first fill (PageRunBoard.cpp),
// opening animation (PageRunStart.cpp), moves/time, score and goal presentation (PageRunHud.cpp),
// pre-level bombs (PageRunBombs.cpp), the prop bar and the five props (PageRunProps.cpp), the prop shop
// (PageRunPropShop.cpp), touch listener and per-frame update
// (PageRunTouch.cpp), the refused level (PageRunRefusal.cpp), groups and what they hit
// (PageRunGroups.cpp), the tap (PageRunTap.cpp), the clearing routine (PageRunClear.cpp), gravity and
// refill (PageRunDrop.cpp), the dead-board shuffle and cue marks (PageRunCues.cpp), special pieces
// (PageRunSpecials.cpp), obstacles and toys (PageRunObstacles.cpp), the end-of-turn test, stars and defeats
// (PageRunOutcome.cpp), the victory sequence and popup (PageRunVictory.cpp), the tutorial guides
// (PageRunGuides.cpp).
//
// Cell tag = row + 20 x column (row 0 at the top, column 0 at the left); neighbours are +-1 (up, down)
// and +-20 (left, right), so a step past an edge lands on a tag that names no cell. A cell is 80 x 80
// board units; board space has its origin at the board's bottom left, y up.
//
// A level file the game cannot start (MapArray refuses it) never builds a board: the screen shows a
// notice and leaves the level after kRefusalSeconds without taking anything from the player.
// Depends on MapArray, Goal, StepLimitSquare, PageData and the framework. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Goal.h"
#include "Classes/MapArray.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class FiniteTimeAction;
class LayerColor;
class Touch;
}  // namespace engine
class VVParticle;
class VVScene;
class VVSprite;

class PageRun : public engine::Layer {
public:
    using CellSet = std::map<int, int>;  // cell tag -> code, walked in ascending tag order
    using TagSet = std::set<int>;

    static constexpr int kCellSize = 80;
    static constexpr int kTagStride = 20;           // tag = row + kTagStride x column
    static constexpr int kLeavingTag = 2147483647;  // a sprite leaving the board
    static constexpr int kMaxGoalSlots = MapArray::kMaxGoals;
    static constexpr int kNutPictures = 9;          // "p9-09-01.png1" .. "p9-09-09.png1"
    static constexpr float kRefusalSeconds = 2.0f;  // the refusal notice stays this long
    static constexpr int kTutorialBombLevel = 5;    // its guide combines two preset bombs
    static constexpr int kBombLauncherTag = 4000;
    static constexpr int kBoosterTag = 3000;
    static constexpr int kTopBarZ =
        3;  // the top bar (PageBuy), in the HUD layer  // + 1, 2, 3 for the pre-level bombs in flight

    // [SECTION] Scene
    // The level screen of the player record's current level, in a VVScene named "PageRun".
    static VVScene* createScene();
    // The same for a given level file (tools and tests); the scene's clone reads that file again.
    static VVScene* createSceneWithFile(const std::string& levelFile);
    virtual VVScene* getVVScene() const;
    // Entering the stage is an ad slot (vv_adShowAd).
    void onEnter() override;

    // [SECTION] Board model
    static int ColandRowChangeTag(int row, int column) { return row + kTagStride * column; }
    // Centre of the cell in board space.
    engine::Vec2 TagConverPoint(int tag) const;
    // Cell tag of a board-space point (truncating toward zero); points off the board give tags that
    // name no cell.
    int PointConverTag(engine::Vec2 point) const;
    // A new layer of the board layer's size at (0, 0), added to the board layer with z, kept in layer.
    void initAllLayer(engine::Layer*& layer, int z);
    // Puts sprite into layer at its cell with node tag = cell tag and user data = code; hidden in the
    // piece and cover layers until the opening animation shows it.
    void EstablishSquare(engine::Layer* layer, VVSprite* sprite, int code, int row, int column);
    // The cover sprite of the cell is a lock.
    bool hasLock(int tag) const;
    // The colours a random piece is drawn from (piece types, or 1-6 and the colour goals).
    std::vector<int> candidateColours() const;

    // [SECTION] Level start
    bool init() override;
    void setPlaySquare();
    void setStartAnimation();
    // Opens input once both the start sequence (goals, pre-level bombs) has ended and every piece of the
    // opening animation has landed: a fall started while a piece is still on its way in would leave it
    // off its cell.
    void openInputAfterStart();
    void FirstAnimation(VVSprite* sprite, int row);
    void SecondAnimation(VVSprite* sprite, int row);

    // [SECTION] HUD during play
    // The HUD goal icon of a code (15-20 find the colour-wall goal 37), or null.
    engine::Node* getSameGoalPosition(int code);
    // Each shown goal number one step toward its true quantity.
    void UpdateGoalNumber();
    // The tick under a completed goal's icon, with its sound.
    void createTick(int code);
    // After a counted move with 5 or fewer moves left: the red, growing copy of the counter.
    void showMovesWarning();

    // [SECTION] HUD at level start
    void visitionMoveAndScore();
    void CreateGoal();
    void GoalImage(engine::Node* board, int type, int quantity, engine::Vec2 position, int index);
    void setGoaMainPosition();
    engine::Node* setGoalAction(engine::Node* board, int index);
    static std::string getGoalname(int code);
    // The INI correction of the moves/time counter label: GBK "PageRunMOVE位置fnt".
    static constexpr const char* kMoveLabelKey =
        "PageRunMOVE\xCE\xBB\xD6\xC3"
        "fnt";
    // The once-a-second clock of a time level.
    void time(float dt);
    // Seconds as the clock shows them: "0%d:%02d" of minutes and seconds.
    static std::string clockText(int seconds);

    // [SECTION] Pre-level bombs and prop bar
    void BuyBombIntoPlay();
    // A free cell for one pre-level bomb, drawn at random; -1 when the board has none left.
    int createStartBomb(const TagSet& cells);
    // The prop bar: a buy and a use button per unlocked prop (the use button shows the stock), the prop
    // guide of a prop-introducing level, then input open and the cue marks.
    void createProp();
    // Prop k's use button when it is in stock, its buy button otherwise.
    void setPropVisib(int k);

    // [SECTION] Props (PageRunProps.cpp, PageRunPropShop.cpp)
    static constexpr int kPropCount = 5;
    static constexpr int kBuyButtonTag = 9;   // + k: buy button of prop k in the HUD
    static constexpr int kUseButtonTag = 19;  // + k: use button of prop k in the HUD
    static constexpr int kPropCoverTag = 15;  // the prop cover, and the prop shop, in the HUD
    static constexpr int kDiamondCounterTag = 33;
    static constexpr int kPauseButtonTag = 1;
    static constexpr int kPaletteTag = 1;       // the paint palette on the prop cover
    static constexpr int kPaletteCloseTag = 7;  // its close button
    // A press of use button tag (19 + k): the prop guide's step, a disarm, or an arm while input is open.
    void pressUseButton(int tag);
    // A press of buy button tag (9 + k) while input is open: the diamond counter and the prop shop.
    void pressBuyButton(int tag);
    // Arms: the HUD dimmed and blocked except the board and use button tag, which is lifted above it.
    void setPropCoverLayer(int tag);
    // Disarms: the cover goes and the button goes back into the bar.
    void unselectProp(engine::Node* button, engine::Node* cover);
    // The bar and the pause button 200 down (or back up) in 0.5 s, while a prop shows its effect.
    void PropLayerMoveDown();
    void PropLayerMoveUP();
    // The prop shop of buy button tag: three more for diamonds.
    void buyPropDisplay(int tag);
    // The shop's buy button: sells when the diamonds suffice (the prop comes armed), else the diamond shop.
    void buyPropWithDiamonds(int tag);
    // The shop's close button: shop and diamond counter go.
    void closePropShop();
    // The diamond counter shown while the prop shop is open (HUD, z 9, tag 33).
    void createDiamondOnPlay();
    // The armed prop applied to the piece of cell tag (the tap has found a piece there).
    void selecPropOne(int tag);
    void selecPropTwo(int tag);
    void selecPropThree(int tag);
    // The end of a row or column sweep: the swept cells cleared as one turn, or the prop let go.
    void endPropSweep();
    void selecPropFour(int tag);
    void selecPropFive(int tag);
    // The hammer's flight to the cleared cell (or, after a nut was knocked off, to the tapped cell).
    void PropOneAnimation();
    // The paint palette's colour button c: the tapped piece becomes colour c.
    void choosePaintColour(int colour);
    // The paint palette's close button: the paint is put away unused.
    void cancelPaint();
    // The prop-introducing level of prop k (8, 12, 19, 25, 33) and back; 0 for neither.
    static int propGuideLevel(int k);
    static int propOfGuideLevel(int level);

    // [SECTION] Input
    void OpenTouch();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void update(float dt) override;
    // Tags of the pieces with a step counter (codes 1-6 with a child tagged 1), row by row.
    TagSet getStepLimitSquaer();
    // The tap on cell tag while a prop is armed: the armed prop acts (and takes its stock when due).
    void applyArmedProp(int tag);
    // The step-limit counter after a counted move: decrement or reset, red flashing below 3.
    void countStepLimit();

    // [SECTION] Clearing routine (PageRunClear.cpp)
    // Clears the cells of the set (tag -> code of what is hit there) and runs the rest of the turn: the
    // drop at once, the refill after 0.25 s, the turn reset at 0.6 s, the cue marks or the shuffle, the
    // end-of-turn test. An empty set only opens input. Bubbles of coverPopSet pop as well.
    void DrawGameInterface(CellSet cells);
    // How one cleared sprite leaves: a burst, a move into the new special piece, or the goal step.
    engine::FiniteTimeAction* DeleteSquareAnimationOne(engine::Node* sprite, int tag, int code);
    // The flight of a goal picture to its goal icon; the goal counts at once.
    engine::FiniteTimeAction* DeleteSquareAnimationTwo(engine::Node* sprite, int tag, int code);
    // The goal step: count one of code, refresh the numbers, tick a completed goal.
    void goalStep(int code);
    // Plain removal with a burst and 100 points per cell: no sound, goal, drop or turn.
    void PieceDelete(CellSet cells);
    void createParticleColor(VVParticle* particle, int code);
    // A particle of file at point of layer, textured when texture is given; null (logged by the engine)
    // when the file cannot be loaded. It removes itself when finished.
    static VVParticle* burstAt(engine::Node* layer, const char* file, engine::Vec2 point,
                               const char* texture = nullptr);
    // The burst of a cleared piece of code at the centre of cell tag, in the piece layer.
    void burstOfCode(int tag, int code);
    // The nut burst of a nut wall in cell tag, in the piece layer.
    void nutBurst(int tag);
    void createSound(int code);
    // The glow of special pieces that touch another one in a straight line.
    void JudgeNearBombOne();
    TagSet JudgeNearBombTwo(int tag, int row, int column);
    // New-special code 0, bomb group and working sets emptied, no prop, input open.
    void resetTurn();

    // [SECTION] Gravity and refill (PageRunDrop.cpp)
    // The fall after the cells of the set left the board; puts a pending new special piece in the
    // tapped cell first. The end-of-drop step runs once the last falling piece has landed.
    void SquareDrop(CellSet cells);
    // New pieces into the empty cells of each column above its first blocker.
    void CreateSquare();
    bool isCreateStepLimitBomb();

    // [SECTION] Dead board and cue marks (PageRunCues.cpp)
    bool checkBoardIsCanDelete();
    void CuePiece();
    void UpsetBoard();

    // [SECTION] Special pieces and combinations (PageRunSpecials.cpp)
    void BombEffect(int tag, int code);
    CellSet HorizontalDelete(int tag);
    CellSet VerticalDelete(int tag);
    CellSet SudokuDelete(int tag, int size);
    CellSet SameColorBomb(int tag, int code);
    CellSet FullSceneBomb(int tag);
    void HorizontaAnimation(int tag);
    void VerticalAnimation(int tag);
    void SudokuAnimation(int tag);
    void TwoSudokuAnimation(int tag, CellSet cells);
    void SameColorAnimation(int tag, CellSet cells);
    void ColorBombGroup(CellSet cells, int code);
    void ColorBombStartDetonated(CellSet targets);
    void sameColorBombExplosion(CellSet cells);
    void BombCombination(int tag, int code);
    void CombinationUp(int tag);
    void CombinationDown(int tag);
    void CombinationLeft(int tag);
    void CombinationRight(int tag);

    // [SECTION] Obstacles and toys (PageRunObstacles.cpp)
    // One hit on a nut wall from an area or prop: 1 when it is to be cleared, 0 when it lost a nut.
    int NutWall(int code, engine::Node* sprite);
    int is_ToyModel() const;
    int CreateToy() const;
    CellSet getLastRowToy();
    engine::FiniteTimeAction* ToyAnimation(engine::Node* toy);
    int is_CreateIce(const CellSet& cells) const;
    int getIcePosition();
    void CreateIce(int tag);
    // Runs when the last falling piece of a drop has landed: ice growth, then the toys at the bottom.
    void endOfDrop();
    // Toy levels: the toys at the bottom fly to their goal and the columns close up behind them; with
    // none there, the end-of-turn test. Also run for a drop in which nothing falls, the end of a toy
    // level's turn being tested nowhere else.
    void collectToys();

    // [SECTION] End of turn (PageRunOutcome.cpp: the test, stars, defeats; PageRunVictory.cpp: the
    // victory sequence)
    static constexpr int kPopupTag = 300;  // the victory popup layer, in the level screen
    static constexpr int kMostStars = 3;
    // Stars the running score earns on the player record's current level; 0 for a level out of 1-150.
    int starCount() const;
    // Adds to layer the HUD stars earned so far that it does not hold yet (tags 30-32), each with its
    // particle and sound. Stars only ever get added.
    void createStar(engine::Node* layer);
    // After every turn: stars, then a win (all goals met within the moves or seconds) or a loss (moves
    // used up, step-limit pieces run out, or a time level's goals met only at its limit).
    void JudgingVictoryOrDefeat();
    // The victory start: latch, clock off, HUD buttons disabled, banner, the bonus 2.0 s later, save.
    void startVictory();
    // A defeat for reason ("Move", "Time" or "Bomb"; stepPieces: the countdown pieces that went off):
    // the first one counts. It brings up the defeat screen with the continuation armed (below).
    void defeat(const char* reason, const TagSet& stepPieces = {});
    // Pushes the defeat screen once the board is at rest (a later turn's fall and refill may still be
    // under way, a colour combination of many bombs for several seconds; at most kDefeatScreenWait seconds),
    // so the level it covers never stands still mid-fall.
    void openDefeatScreen(const TagSet& stepPieces);
    static constexpr float kDefeatScreenWait = 10.0f;
    // No piece falling and no turn step pending on the level screen or its piece layer.
    bool boardAtRest() const;
    // Pending defeats of the same turn (their delayed calls carry this action tag) are dropped once one
    // has counted.
    static constexpr int kPendingDefeatTag = 0x5DEF;
    // The paid continue: armed on the level screen as the defeat screen is pushed, it plays only when
    // that screen is popped after a continue was bought (the covered level stands still until then):
    // "+5" moves, "+15" seconds or "+5" flying to each countdown piece of stepPieces, then input opens.
    void armContinuation(const TagSet& stepPieces);
    // The bonus-time banner.
    void VictoryParticle();
    // Schedules the bonus waves that turn the moves or seconds left into bombs.
    void VictoryActionOne();
    // One new line or sudoku bomb from the moves/time panel onto a random cell of cells.
    void TimeOrMoveChangeBomb(const std::vector<int>& cells);
    // Sets off every line and sudoku bomb on the board at once; the refill 0.4 s later.
    void BombBlasts();
    // The fountain of pieces, then the popup and input open.
    void VictoryActionTwo();
    // Builds and shows the victory popup; its reward is added to the record at once.
    void Victory();
    // A leaving button of the popup: the result into the record, then outcome Left.
    enum class Leave { Map, Replay, Next };
    void leaveVictory(Leave how);

    // [SECTION] Tutorial guides (PageRunGuides.cpp)
    // The prop guide of a newly introduced prop: the HUD dimmed, use button tag lifted with a finger
    // on it; pressing it (ClickPropGuide) dims the board but the prop guide cell and points there.
    void createPropGuide(int tag);
    void ClickPropGuide(int tag);
    static constexpr int kGuideDimTag = 6142;     // the dimming of a guide, in the piece layer
    static constexpr int kGuideFingerTag = 6143;  // the finger of a board guide, in the piece layer
    // An explaining guide's picture and OK button, in the board layer above the cover layer: above
    // every piece and cover the guide lifts.
    static constexpr int kGuideTopTag = 6144;
    // The board guide of guideTargets: the board dimmed, the target pieces lifted above it, the picture
    // and a finger on the first target. A target cell without a piece: not shown, the guide marked done.
    void createModeGuide(const char* picture);
    // The explaining guide: the board blocked, the picture with its OK button and the level's pointer
    // (level 1: an arrow at point, a HUD point) or its lifted cells.
    void createGoalGuide(const char* picture, engine::Vec2 point);
    // The OK button: the guide done (not level 1's) and the pre-level bombs, then the guide taken away.
    void closeGoalGuide();
    VVSprite* createBulletinGuide(const char* picture, engine::Vec2 point);
    // The pulsing finger and arrow (turned over except in level 7), their tips at point.
    VVSprite* createFingerGuide(engine::Vec2 point);
    VVSprite* createArrowheadGuide(engine::Vec2 point);
    // The first special piece row by row from the top; -5 when there is none.
    int getBombTag();
    // The cells of the sprites of layer with code, row by row.
    std::vector<int> getAppointTypeSquareTag(engine::Layer* layer, int code);
    // Hooks: the end of the goal presentation (the level's guide), the end of every clear (the bomb
    // guide of levels 2-4), the end of a goal flight (level 1's goal guide, point = the icon's position
    // moved 30 down, in the HUD).
    void guideAfterGoals();
    void guideAfterClear();
    void guideAfterGoalFlight(engine::Vec2 point);

    // [SECTION] Groups and special-piece choice (PageRunGroups.cpp)
    // >>> groups: begin
    // Flood fill from tag through open links (same colour 1-6 on both sides, neither cell locked):
    // every cell of the group goes into clearedGroup (nothing when tag has no open link). Callers empty
    // clearedGroup before and visitedSet after. The result is unused (0).
    int CheckFourSides(int tag, int row, int column);
    // One step of the fill toward the cell above, below, left or right of tag.
    void checkUp(int tag, int row, int column);
    void checkDown(int tag, int row, int column);
    void checkLeft(int tag, int row, int column);
    void checkRight(int tag, int row, int column);
    // True when tag is not yet in visitedSet.
    bool checkSet(int tag) const;
    // Code of the special piece a group of colour entries leaves: 0 below 5, 22/23 (one random bit) for
    // 5-6, 24 for 7-8, 24 + colour from 9 on. Entries that are no colour are not counted.
    int BombType(CellSet group);
    // Combination code (31-36) of the two highest codes of bombGroup; its only code when it holds one
    // entry, 0 when it is empty.
    int BombStatusNumber() const;
    // What clearedGroup hits around it: wood, ice, the colour wall of its colour, spent nut walls and
    // locked pieces of its colour into nearObstacleSet; bubbles over its cells into coverPopSet. A nut
    // wall with nuts left loses one nut per touching cell instead.
    void JudgeNearSquare();
    // One neighbour of group cell tag: above, below, the cell to the right (JudgeLeft), the cell to the
    // left (JudgeRight), and tag's own cover (JudgeAbove).
    void JudgeUp(int tag);
    void JudgeDown(int tag);
    void JudgeLeft(int tag);
    void JudgeRight(int tag);
    void JudgeAbove(int tag);
    // <<< groups: end

    // [SECTION] Members (the board rules share them under these names)
    engine::Layer* boardFrame = nullptr;
    engine::Layer* cellLayer = nullptr;
    engine::Layer* pieceLayer = nullptr;
    engine::Layer* coverLayer = nullptr;
    engine::Layer* hudLayer = nullptr;
    engine::Layer* boardLayer = nullptr;
    MapArray levelData;
    Goal remainingGoals;
    char nameBuffer[64] = {};  // scratch for formatted picture names
    bool inputOpen = false;    // taps count only while set
    int tappedCell = 0;
    int newSpecialCode = 0;
    bool propInUse = false;
    int activeProp = 0;
    bool propSecondStep = false;
    bool propHit = false;
    bool outcomeLatch = false;
    engine::Vec2 goalIconPositions[kMaxGoalSlots];
    int propGuideCell = 64;
    int shownGoalQuantities[kMaxGoalSlots] = {};
    int pendingDrops = 0;
    int toysOnBoard = 0;
    int toysFlying = 0;  // toys on their way to the goal icon; each arrival runs the end-of-turn test
    std::vector<int> guideTargets;
    engine::RefPtr<engine::Node> guideArrow;  // the explaining guide's arrow while it shows
    TagSet visitedSet;
    CellSet nearObstacleSet;
    CellSet coverPopSet;
    CellSet clearedGroup;
    std::map<int, int> nutWallHits;         // nut wall cell -> nuts it still carries
    std::map<int, engine::Vec2> holeCells;  // hole cell -> its centre
    CellSet bombGroup;
    CellSet combinationLeftovers;
    std::vector<VVSprite*> propFiveSprites;
    int shuffleCount = 0;    // dead-board shuffles in this level
    int shufflesInARow = 0;  // shuffles since the board last had a move
    bool specialPlaced = false;
    bool openingLanded = false;  // the opening animation's pieces are all in their cells
    bool startEnded = false;  // the goals and pre-level bombs are done  // the new special piece of this turn
                              // is on the board (first drop only)
    // Playing until the level ends: Won at the victory start, Lost at a defeat, Left once a button of
    // the victory popup has written the result into the player record.
    enum class Outcome { Playing, Won, Lost, Left };
    Outcome outcome = Outcome::Playing;

    // [SECTION] Level file
    std::string levelFile;      // set before init; empty: the player record's current level
    bool levelRefused = false;  // set by init when the level data refused the file

protected:
    ~PageRun() override = default;

private:
    // A guide's dimming over the board (alpha of black), in the piece layer with kGuideDimTag, appearing.
    engine::LayerColor* createGuideDimming(std::uint8_t alpha);
    // The node of kGuideTopTag over the dimming, the same size, place and entrance.
    engine::Node* createGuideTop(const engine::Node* dim);
    static VVScene* createSceneFor(const std::string& levelFile, std::function<VVScene*()> clone);
    // The level file's path, for messages.
    const char* levelPath() const { return levelFile.empty() ? levelData.fileName : levelFile.c_str(); }
    // The picture name pattern filled with value, in nameBuffer.
    const char* pictureName(const char* pattern, int value);
    // The level's piece types that are colours 1-6, in order.
    std::vector<int> validPieceTypes() const;
    // The first fill of one cell, in the order the board rules expect; leftOut counts the things not
    // placed: those of a hole, and those whose layer already has a sprite in the cell.
    void fillCell(int row, int column, int& leftOut);
    VVSprite* placeOnce(engine::Layer* layer, const char* picture, int code, int row, int column,
                        int& leftOut);
    // The random ordinary piece of a normal cell (the level-5 tutorial bombs in its place when due).
    void placeRandomPiece(int row, int column, int& leftOut);
    void addStepCounter(VVSprite* piece);
    void addNuts(VVSprite* wall, int tag);
    // [SECTION] Refused level
    void showRefusal();
    void leaveRefusedLevel();
};
