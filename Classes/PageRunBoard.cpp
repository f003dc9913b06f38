// The board model and the first fill (PageRun.h): cell tags and points, the board layers, placing a
// sprite in its cell, the colours of random pieces, and setPlaySquare, which puts the level data's
// first board on the layers cell by cell, top row first, drawing the random pieces with vv_rand.
//
// Level files the game reads without refusing may still be inconsistent; the fill keeps the board
// sound: a hole gets nothing, a cell gets at most one piece-layer and one cover-layer sprite (the first
// in fill order), and what is left out is reported once per level; piece types outside 1-6 are not
// drawn, and a nut count beyond the nut pictures is capped (reported too).
#include <algorithm>
#include <cmath>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

// Row 3 with columns 2 and 3 gives tags 43 and 63, the two cells kTutorialBombCells keeps start
// bombs away from in PageRunBombs.cpp; change both places together.
constexpr int kTutorialRow = 3, kTutorialSudokuColumn = 2, kTutorialLineColumn = 3;

// "关卡格子有误:%s 有 %d 样东西在洞里或与别的东西同格,没有放"
constexpr const char* kLeftOut =
    "\xB9\xD8\xBF\xA8\xB8\xF1\xD7\xD3\xD3\xD0\xCE\xF3:%s \xD3\xD0 %d \xD1\xF9\xB6\xAB\xCE\xF7\xD4\xDA\xB6\xB4"
    "\xC0\xEF\xBB\xF2\xD3\xEB\xB1\xF0\xB5\xC4\xB6\xAB\xCE\xF7\xCD\xAC\xB8\xF1,\xC3\xBB\xD3\xD0\xB7\xC5";
// "螺母数超出范围:%s 的 spot_number=%d,按 %d 个放"
constexpr const char* kNutCountOutOfRange =
    "\xC2\xDD\xC4\xB8\xCA\xFD\xB3\xAC\xB3\xF6\xB7\xB6\xCE\xA7:%s \xB5\xC4 spot_number=%d,\xB0\xB4 %d "
    "\xB8\xF6\xB7\xC5";

// A quotient far outside the board, kept in int range: every such value names no cell.
int truncatedCell(float quotient) {
    constexpr float kFarOut = 1000.0f;
    // NaN and infinities must be caught before the cast, because converting a float that int
    // cannot hold is undefined.
    if (!std::isfinite(quotient)) return static_cast<int>(kFarOut);
    return static_cast<int>(std::clamp(quotient, -kFarOut, kFarOut));
}

// How many things the level data puts in a cell (covers included).
int thingsIn(const MapArray& level, int row, int column) {
    // The flag layers are added as they are, but the colour layers hold codes, so they are
    // compared with 0: a colour of 6 still counts as one thing. The normal flag is not part of the
    // sum.
    return level.wood[row][column] + level.toyOne[row][column] + level.toyTwo[row][column] +
           level.toyThree[row][column] + level.toyFour[row][column] + level.lock[row][column] +
           level.bubble[row][column] + level.nutWall[row][column] + level.ice[row][column] +
           (level.colourWall[row][column] != 0) + (level.colourSquare[row][column] != 0) +
           (level.colourStep[row][column] != 0);
}

}  // namespace

// A tag is column * kTagStride + row, so division gives the column and the remainder the row. Rows
// count down from the top while y grows upwards, hence the subtraction from the height; half a
// cell more reaches the centre. Tag 63 with a stride of 20 is column 3, row 3: 3.5 cells from the
// left and 3.5 from the top.
engine::Vec2 PageRun::TagConverPoint(int tag) const {
    const float height = boardLayer ? boardLayer->getContentSize().height : 0;
    return {static_cast<float>(tag / kTagStride * kCellSize + kCellSize / 2),
            height - static_cast<float>(tag % kTagStride * kCellSize + kCellSize / 2)};
}

// Inverse of TagConverPoint for a point in pieceLayer's coordinates: a centre 3.5 cells in
// truncates to 3. The round trip needs pieceLayer to be as high as boardLayer, which initAllLayer
// sees to.
int PageRun::PointConverTag(engine::Vec2 point) const {
    const float height = pieceLayer ? pieceLayer->getContentSize().height : 0;
    const int column = truncatedCell(point.x / kCellSize);
    const int row = truncatedCell((height - point.y) / kCellSize);
    return kTagStride * column + row;
}

bool PageRun::hasLock(int tag) const {
    const engine::Node* cover = coverLayer->getChildByTag(tag);
    // A bubble can sit on the same layer under the same tag, so finding a cover is not enough; its
    // code decides.
    return cover && codeOf(cover) == kLock;
}

// Fills the caller's layer pointer. boardLayer must already exist with its final size, since the
// size is copied once. Same size and origin 0,0 let a point from TagConverPoint fit each layer
// made here.
void PageRun::initAllLayer(engine::Layer*& layer, int z) {
    layer = engine::Layer::create();
    boardLayer->addChild(layer, z);
    layer->setContentSize(boardLayer->getContentSize());
    layer->setPosition(0, 0);
}

void PageRun::EstablishSquare(engine::Layer* layer, VVSprite* sprite, int code, int row, int column) {
    layer->addChild(sprite);
    const int tag = ColandRowChangeTag(row, column);
    sprite->setPosition(TagConverPoint(tag));
    // The tag is the sprite's cell: placeOnce, hasLock and the start bombs find it through
    // getChildByTag, so a sprite that changes cell needs a new tag.
    sprite->setTag(tag);
    sprite->setUserData(code);
    // Pieces and covers start hidden and must be shown later; sprites on other layers stay
    // visible.
    if (layer == pieceLayer || layer == coverLayer) sprite->setVisible(false);
}

std::vector<int> PageRun::validPieceTypes() const {
    std::vector<int> colours;
    std::copy_if(levelData.pieceTypes.begin(), levelData.pieceTypes.end(), std::back_inserter(colours),
                 isColour);
    return colours;
}

// Never returns an empty list, which the modulo in placeRandomPiece relies on.
std::vector<int> PageRun::candidateColours() const {
    std::vector<int> colours = validPieceTypes();
    if (!colours.empty()) return colours;
    colours = {1, 2, 3, 4, 5, 6};
    // Goal colours are appended as duplicates to raise their odds: with a single goal of colour 3
    // the list has seven entries and 3 is drawn two times in seven.
    for (int index = 0; index < kMaxGoalSlots; ++index) {
        const int goal = remainingGoals.getGoalType(index);
        if (isColour(goal)) colours.push_back(goal);
    }
    return colours;
}

void PageRun::setPlaySquare() {
    const engine::Size size = levelData.getMapSize();
    int leftOut = 0;
    // The loop order fixes which cell gets which vv_rand value, so swapping the loops changes the
    // board a given random sequence produces.
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column)
            fillCell(row, column, leftOut);
    }
    if (leftOut > 0) vv_msgBox("", kLeftOut, levelPath(), leftOut);
    const int nuts = std::clamp(levelData.nutCount, 0, kNutPictures);
    // addNuts makes an entry for each nut wall placed, so an odd count is reported only when a
    // wall actually uses it.
    if (!nutWallHits.empty() && nuts != levelData.nutCount) {
        vv_msgBox("", kNutCountOutOfRange, levelPath(), levelData.nutCount, nuts);
    }
}

// The order of the steps is the priority within a layer: with both wood and ice flagged, wood is
// placed and ice is counted in leftOut. Bubble likewise comes before lock on coverLayer.
void PageRun::fillCell(int row, int column, int& leftOut) {
    const MapArray& level = levelData;
    if (!level.back[row][column]) {
        leftOut += thingsIn(level, row, column);
        return;
    }
    const int tag = ColandRowChangeTag(row, column);
    VVSprite* cell = VVSprite::create("p9-01.png1");
    cell->setPosition(TagConverPoint(tag));
    cellLayer->addChild(cell, 1, tag);
    VVSprite* backing = VVSprite::create("p9-02.png1");
    // The backing shares cellLayer with the cell sprite, so its tag is shifted by 300; the shift
    // must stay above the largest cell tag.
    cellLayer->addChild(backing, 0, tag + 300);
    backing->setPosition(TagConverPoint(tag));

    if (int colour = level.colourSquare[row][column]) {
        placeOnce(pieceLayer, pictureName("p10-0%d.png1", colour), colour, row, column, leftOut);
    }
    if (level.normal[row][column]) placeRandomPiece(row, column, leftOut);
    if (level.bubble[row][column]) placeOnce(coverLayer, "p9-04.png1", kBubble, row, column, leftOut);
    const MapArray::Flags* toys[] = {&level.toyOne, &level.toyTwo, &level.toyThree, &level.toyFour};
    for (int kind = 0; kind < 4; ++kind) {
        // Toy codes must be consecutive from kToyOne: kind 0 uses picture p9-05, kind 3 uses p9-08
        // and kToyOne + 3. Only toys really placed raise toysOnBoard.
        if ((*toys[kind])[row][column] && placeOnce(pieceLayer, pictureName("p9-0%d.png1", 5 + kind),
                                                    kToyOne + kind, row, column, leftOut)) {
            ++toysOnBoard;
        }
    }
    if (level.wood[row][column]) placeOnce(pieceLayer, "p9-03.png1", kWood, row, column, leftOut);
    if (level.lock[row][column]) placeOnce(coverLayer, "p9-11.png1", kLock, row, column, leftOut);
    if (level.ice[row][column]) placeOnce(pieceLayer, "p9-10.png1", kIce, row, column, leftOut);
    if (int wall = level.colourWall[row][column]) {
        // The stored code is the wall value itself; just the picture number is shifted, so wall 15
        // shows p11-01.
        placeOnce(pieceLayer, pictureName("p11-0%d.png1", wall - 14), wall, row, column, leftOut);
    }
    if (int colour = level.colourStep[row][column]) {
        if (VVSprite* piece =
                placeOnce(pieceLayer, pictureName("p11-0%d-01.png1", colour), colour, row, column, leftOut)) {
            addStepCounter(piece);
        }
    }
    if (level.nutWall[row][column]) {
        if (VVSprite* wall = placeOnce(pieceLayer, "p9-09.png1", kNutWall, row, column, leftOut)) {
            addNuts(wall, tag);
        }
    }
}

// Returns null when the cell is already taken on that layer, before any sprite is created, so
// callers that add children or count must test the result.
VVSprite* PageRun::placeOnce(engine::Layer* layer, const char* picture, int code, int row, int column,
                             int& leftOut) {
    if (layer->getChildByTag(ColandRowChangeTag(row, column))) {
        ++leftOut;
        return nullptr;
    }
    VVSprite* sprite = VVSprite::create(picture);
    EstablishSquare(layer, sprite, code, row, column);
    return sprite;
}

void PageRun::placeRandomPiece(int row, int column, int& leftOut) {
    const std::uint32_t first = vv_rand();
    const std::vector<int> candidates = candidateColours();
    // With valid types the first draw picks the index: for three types, first % 6 = 4 gives 5 % 3
    // = 2. Without them a second number is drawn over the fallback list.
    const std::size_t index =
        validPieceTypes().empty() ? vv_rand() % candidates.size() : (first % 6 + 1) % candidates.size();
    int code = candidates[index];
    const char* picture = pictureName("p10-0%d.png", code);

    const PageData* data = PageData::getInstance();
    const bool tutorialPending = data->currentLevel == kTutorialBombLevel &&
                                 data->guidePending[static_cast<std::size_t>(kTutorialBombLevel - 1)] != 0;
    // The tutorial bombs replace the piece after the draws, so these cells use up as many random
    // numbers as they would otherwise.
    if (tutorialPending && row == kTutorialRow && column == kTutorialSudokuColumn) {
        code = kSudokuBomb;
        picture = "p9-14.png1";
    } else if (tutorialPending && row == kTutorialRow && column == kTutorialLineColumn) {
        code = kHorizontalBomb;
        picture = pictureName("p9-%d.png1", kHorizontalBomb - 10);
    }
    placeOnce(pieceLayer, picture, code, row, column, leftOut);
}

void PageRun::addStepCounter(VVSprite* piece) {
    VVLabel* counter = VVLabel::createWithINI("fnt32", std::to_string(StepLimitSquare::_overPlusmStep));
    const engine::Size size = piece->getContentSize();
    counter->setPosition(size.width / 2, size.height / 2 - 6);
    piece->addChild(counter, 1, 1);
    // The label polls the shared step value, so code changing that value need not look up the
    // counters.
    counter->schedule(
        [counter](float) { counter->setString(std::to_string(StepLimitSquare::_overPlusmStep)); },
        "sprite_color_step");
}

void PageRun::addNuts(VVSprite* wall, int tag) {
    const int nuts = std::clamp(levelData.nutCount, 0, kNutPictures);
    // Each nut's child tag is its number from 1, matching its picture.
    for (int n = 1; n <= nuts; ++n) {
        const char* name = pictureName("p9-09-0%d.png1", n);
        VVSprite* nut = VVSprite::create(name);
        nut->setPosition(vv_positionOfPng1InPack(name));
        wall->addChild(nut, 0, n);
    }
    // Stores the capped count, so it equals the nuts attached; an entry is made even for 0.
    nutWallHits[tag] = nuts;
}
