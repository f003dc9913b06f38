// Special pieces and combinations (PageRun.h): the bomb group of special pieces 4-connected to a tapped
// one, the cells each area takes (row, column, 3 x 3 or 5 x 5 block, one colour, the whole board), the
// effects of the single specials (22-30) and of the combinations (31-36) with their particles, sounds
// and timings, and the colour + line / colour + sudoku sequence that turns the pieces of one colour into
// bombs, sets them off one after the other and ends the turn itself.
//
// Cleared cells go to the clearing routine (DrawGameInterface), which scores them and runs the rest of
// the turn; only the colour sequence removes its cells quietly (sameColorBombExplosion) and runs the
// drop, the refill and the turn reset on its own. Every effect ends in one of the two, also when it
// finds nothing to take, so input never stays closed. Nut walls take their hits through NutWall
// (PageRunObstacles.cpp) while the areas are gathered. Engine thread only.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/ScaleRotateSkewActions.h"
#include "engine/action/SequenceActions.h"
#include "framework/vv.h"

namespace {

using cellcode::codeOf;
using cellcode::isColour;
using cellcode::isColourBomb;
using cellcode::isSpecial;
using cellcode::isToy;
using cellcode::kColourBombOffset;
using cellcode::kHorizontalBomb;
using cellcode::kLock;
using cellcode::kNutWall;
using cellcode::kSudokuBomb;
using cellcode::kVerticalBomb;

constexpr int kCross = 31, kThreeLines = 32, kDoubleSudoku = 33, kFullScene = 34, kColourLine = 35,
              kColourSudoku = 36;
constexpr int kPictureOffset = 10;  // a special piece's picture is "p9-%d.png1" with code - 10
constexpr int kPointsPerCell = 100;

constexpr float kFullSceneDelay = 0.1f;
constexpr float kGatherSeconds = 0.15f, kTappedGrowSeconds = 0.5f, kTappedGrowScale = 1.5f;
constexpr float kDoubleSudokuSeconds = 0.3f, kDoubleSudokuScale = 1.4f;
constexpr float kColourFlightSeconds = 0.3f, kColourWobbleSeconds = 0.2f, kColourWobbleDegrees = 15.0f;
constexpr float kLineGatherSeconds = 0.35f;
constexpr float kMakeFlightSeconds = 0.8f, kMakeWobbleSeconds = 0.1f, kMakeWobbleDegrees = 1.0f;
constexpr float kFirstDetonation = 0.3f, kDetonationStep = 0.15f;
constexpr float kDropAfter = 0.5f, kRefillAfter = 1.0f, kTurnEndAfter = 1.5f;

void playSound(const char* file) {
    VVPlayer::getInstance()->playEffect(("music/" + std::string(file)).c_str());
}

// Rotate by degrees in seconds and back, twice.
engine::FiniteTimeAction* wobble(float seconds, float degrees) {
    return engine::Repeat::create(engine::Sequence::create(engine::RotateBy::create(seconds, degrees),
                                                           engine::RotateBy::create(seconds, -degrees)),
                                  2);
}

// The flight of a particle from the bomb to a cell, then the wobble of the piece there (a wait of the
// same length when the cell holds none), then the particle's removal. A missing particle is waited for.
std::vector<engine::FiniteTimeAction*> flightAndWobble(VVParticle* particle, engine::Vec2 to, float flight,
                                                       engine::Node* piece, float wobbleSeconds,
                                                       float degrees) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (particle) {
        steps.push_back(engine::TargetedAction::create(particle, engine::MoveTo::create(flight, to)));
    } else {
        steps.push_back(engine::DelayTime::create(flight));
    }
    if (piece) {
        steps.push_back(engine::TargetedAction::create(piece, wobble(wobbleSeconds, degrees)));
    } else {
        steps.push_back(engine::DelayTime::create(4 * wobbleSeconds));
    }
    if (particle) steps.push_back(engine::TargetedAction::create(particle, engine::RemoveSelf::create()));
    return steps;
}

// Joins the cells of another area; a cell met twice keeps the entry taken first.
void join(PageRun::CellSet& cells, const PageRun::CellSet& more) {
    cells.insert(more.begin(), more.end());
}

// The colour sequence's end, once the last new bomb has gone off: the bomb group's pieces leave, then
// the drop, the refill, and the turn's end as the clearing routine makes it.
void finishColourCombination(PageRun& page) {
    // Members still on the board leave quietly and score like every other removed cell.
    PageRun::CellSet members;
    for (const auto& [tag, code] : page.bombGroup) {
        if (page.pieceLayer->getChildByTag(tag)) members.emplace(tag, code);
    }
    page.sameColorBombExplosion(members);
    join(page.combinationLeftovers, page.bombGroup);
    vv_scheduleActionOnce(&page, kDropAfter, [&page](float) {
        PageRun::CellSet leftovers;
        leftovers.swap(page.combinationLeftovers);
        page.SquareDrop(leftovers);
    });
    vv_scheduleActionOnce(&page, kRefillAfter, [&page](float) { page.CreateSquare(); });
    vv_scheduleActionOnce(&page, kTurnEndAfter, [&page](float) {
        page.resetTurn();
        page.JudgeNearBombOne();
        // A board left without a group must be reshuffled here as after any other clear.
        if (page.checkBoardIsCanDelete()) {
            page.CuePiece();
        } else {
            page.UpsetBoard();
        }
        if (!page.is_ToyModel()) page.JudgingVictoryOrDefeat();
    });
}

}  // namespace

// [SECTION] Bomb group

void PageRun::BombCombination(int tag, int /*code*/) {
    if (!visitedSet.insert(tag).second) return;
    CombinationUp(tag);
    CombinationDown(tag);
    CombinationLeft(tag);
    CombinationRight(tag);
}

namespace {
void combineWith(PageRun& page, int neighbour) {
    const engine::Node* piece = page.pieceLayer->getChildByTag(neighbour);
    if (!piece || !isSpecial(codeOf(piece))) return;
    page.bombGroup.emplace(neighbour, codeOf(piece));
    page.BombCombination(neighbour, codeOf(piece));
}
}  // namespace

void PageRun::CombinationUp(int tag) {
    if (tag % kTagStride >= 1) combineWith(*this, tag - 1);
}

void PageRun::CombinationDown(int tag) {
    if (static_cast<float>(tag % kTagStride + 1) < levelData.getMapSize().height) combineWith(*this, tag + 1);
}

void PageRun::CombinationLeft(int tag) {
    if (tag / kTagStride >= 1) combineWith(*this, tag - kTagStride);
}

void PageRun::CombinationRight(int tag) {
    if (static_cast<float>(tag / kTagStride + 1) < levelData.getMapSize().width) {
        combineWith(*this, tag + kTagStride);
    }
}

// [SECTION] Areas

namespace {
// The rule every area applies to one of its cells: an empty cell and a toy are skipped, a lock is hit
// instead of its piece, a nut wall with nuts left loses one and stays.
void takeCell(PageRun& page, int tag, PageRun::CellSet& cells) {
    engine::Node* piece = page.pieceLayer->getChildByTag(tag);
    if (!piece) return;
    if (page.hasLock(tag)) {
        cells.emplace(tag, kLock);
        return;
    }
    const int code = codeOf(piece);
    if (isToy(code)) return;
    if (code == kNutWall && page.NutWall(code, piece) != 1) return;
    cells.emplace(tag, code);
}

bool onBoard(PageRun& page, int row, int column) {
    const engine::Size size = page.levelData.getMapSize();
    return row >= 0 && column >= 0 && static_cast<float>(row) < size.height &&
           static_cast<float>(column) < size.width;
}
}  // namespace

PageRun::CellSet PageRun::HorizontalDelete(int tag) {
    CellSet cells;
    const int row = tag % kTagStride;
    for (int column = 0; static_cast<float>(column) < levelData.getMapSize().width; ++column) {
        takeCell(*this, ColandRowChangeTag(row, column), cells);
    }
    return cells;
}

PageRun::CellSet PageRun::VerticalDelete(int tag) {
    CellSet cells;
    const int column = tag / kTagStride;
    for (int row = 0; static_cast<float>(row) < levelData.getMapSize().height; ++row) {
        takeCell(*this, ColandRowChangeTag(row, column), cells);
    }
    return cells;
}

PageRun::CellSet PageRun::SudokuDelete(int tag, int size) {
    CellSet cells;
    const int half = (size - 1) / 2;
    const int row = tag % kTagStride, column = tag / kTagStride;
    for (int c = column - half; c <= column + half; ++c) {
        for (int r = row - half; r <= row + half; ++r) {
            if (onBoard(*this, r, c)) takeCell(*this, ColandRowChangeTag(r, c), cells);
        }
    }
    return cells;
}

PageRun::CellSet PageRun::SameColorBomb(int tag, int code) {
    CellSet cells;
    // The colour of the tapped bomb, or of the highest member of a combination (its colour bomb).
    int highest = code;
    if (!bombGroup.empty()) {
        highest = 0;
        for (const auto& [member, memberCode] : bombGroup) highest = std::max(highest, memberCode);
    }
    const int target = highest - kColourBombOffset;
    const engine::Size size = levelData.getMapSize();
    for (int column = 0; static_cast<float>(column) < size.width; ++column) {
        for (int row = 0; static_cast<float>(row) < size.height; ++row) {
            const int cell = ColandRowChangeTag(row, column);
            const engine::Node* piece = pieceLayer->getChildByTag(cell);
            if (!piece || codeOf(piece) != target || !isColour(target)) continue;
            if (!hasLock(cell)) {
                cells.emplace(cell, target);
            } else if (bombGroup.empty()) {
                cells.emplace(cell, kLock);
            }
        }
    }
    if (bombGroup.empty()) {
        cells.emplace(tag, code);
    } else {
        join(cells, bombGroup);
    }
    return cells;
}

PageRun::CellSet PageRun::FullSceneBomb(int /*tag*/) {
    CellSet cells;
    const engine::Size size = levelData.getMapSize();
    for (int column = 0; static_cast<float>(column) < size.width; ++column) {
        for (int row = 0; static_cast<float>(row) < size.height; ++row) {
            takeCell(*this, ColandRowChangeTag(row, column), cells);
        }
    }
    return cells;
}

// [SECTION] Effects

void PageRun::BombEffect(int tag, int code) {
    const int row = tag % kTagStride, column = tag / kTagStride;
    switch (code) {
        case kVerticalBomb: {
            CellSet cells = VerticalDelete(tag);
            VerticalAnimation(tag);
            DrawGameInterface(cells);
            break;
        }
        case kHorizontalBomb: {
            CellSet cells = HorizontalDelete(tag);
            HorizontaAnimation(tag);
            DrawGameInterface(cells);
            break;
        }
        case kSudokuBomb: {
            CellSet cells = SudokuDelete(tag, 3);
            playSound("bomb_sudoku.mp3");
            SudokuAnimation(tag);
            DrawGameInterface(cells);
            break;
        }
        case kCross: {
            CellSet cells = HorizontalDelete(tag);
            join(cells, VerticalDelete(tag));
            HorizontaAnimation(tag);
            VerticalAnimation(tag);
            DrawGameInterface(cells);
            break;
        }
        case kThreeLines: {
            CellSet cells = HorizontalDelete(tag);
            join(cells, VerticalDelete(tag));
            HorizontaAnimation(tag);
            VerticalAnimation(tag);
            // The row above, the column to the left, the row below, the column to the right, where they are.
            const struct {
                bool exists;
                int cell;
                bool isRow;
            } lines[] = {
                {onBoard(*this, row - 1, column), tag - 1, true},
                {onBoard(*this, row, column - 1), tag - kTagStride, false},
                {onBoard(*this, row + 1, column), tag + 1, true},
                {onBoard(*this, row, column + 1), tag + kTagStride, false},
            };
            for (const auto& line : lines) {
                if (!line.exists) continue;
                join(cells, line.isRow ? HorizontalDelete(line.cell) : VerticalDelete(line.cell));
                HorizontaAnimation(line.cell);
                VerticalAnimation(line.cell);
            }
            DrawGameInterface(cells);
            break;
        }
        case kDoubleSudoku: {
            CellSet cells = SudokuDelete(tag, 5);
            // Members beyond the block are gathered into the tapped cell and hidden like the others: they
            // leave with the block instead of staying hidden on the board.
            join(cells, bombGroup);
            TwoSudokuAnimation(tag, cells);
            break;
        }
        case kFullScene: {
            CellSet cells = FullSceneBomb(tag);
            vv_scheduleActionOnce(this, kFullSceneDelay, [this, cells](float) {
                playSound("full_screen_bomb.wav");
                DrawGameInterface(cells);
            });
            break;
        }
        case kColourLine:
        case kColourSudoku:
            ColorBombGroup(SameColorBomb(tag, code), code);
            break;
        default:
            if (isColourBomb(code)) {
                CellSet cells = SameColorBomb(tag, code);
                SameColorAnimation(tag, cells);
                playSound("color_bomb.wav");
            }
            break;
    }
}

// [SECTION] Visuals

void PageRun::HorizontaAnimation(int tag) {
    const float halfWidth = levelData.getMapSize().width * kCellSize / 2;
    if (VVParticle* particle = burstAt(pieceLayer, "parts/bomb_w.plist", {halfWidth, TagConverPoint(tag).y})) {
        particle->setPosVar({halfWidth, 10});
    }
    playSound("bonb_anyway.wav");
}

void PageRun::VerticalAnimation(int tag) {
    const float halfHeight = levelData.getMapSize().height * kCellSize / 2;
    if (VVParticle* particle =
            burstAt(pieceLayer, "parts/bomb_h.plist", {TagConverPoint(tag).x, halfHeight})) {
        particle->setPosVar({10, halfHeight});
    }
    playSound("bonb_anyway.wav");
}

void PageRun::SudokuAnimation(int tag) {
    burstAt(pieceLayer, "parts/sudoku.plist", TagConverPoint(tag));
}

void PageRun::TwoSudokuAnimation(int tag, CellSet cells) {
    const engine::Vec2 centre = TagConverPoint(tag);
    // The big bomb at the tapped cell, its blast, then the clearing routine.
    auto blast = [this, centre, cells] {
        auto* sprite = VVSprite::create("p9-14.png1");
        sprite->setPosition(centre);
        pieceLayer->addChild(sprite);
        pieceLayer->runAction(engine::Sequence::create(
            engine::TargetedAction::create(sprite,
                                           engine::ScaleTo::create(kDoubleSudokuSeconds, kDoubleSudokuScale)),
            engine::TargetedAction::create(sprite, engine::RemoveSelf::create()),
            engine::CallFunc::create([this, centre, cells] {
                burstAt(pieceLayer, "parts/sudoku.plist", centre);
                playSound("bomb_sudoku.mp3");
                DrawGameInterface(cells);
            })));
    };
    if (bombGroup.empty()) {
        blast();
        return;
    }
    engine::Node* tapped = pieceLayer->getChildByTag(tag);
    const std::size_t count = bombGroup.size();
    std::size_t k = 0;
    for (const auto& [memberTag, memberCode] : bombGroup) {
        ++k;
        engine::Node* member = pieceLayer->getChildByTag(memberTag);
        std::vector<engine::FiniteTimeAction*> steps;
        if (member) {
            steps.push_back(
                engine::TargetedAction::create(member, engine::MoveTo::create(kGatherSeconds, centre)));
            steps.push_back(engine::TargetedAction::create(member, engine::Hide::create()));
        } else {
            steps.push_back(engine::DelayTime::create(kGatherSeconds));
        }
        steps.push_back(engine::CallFunc::create([blast, k, count] {
            if (k == count) blast();
        }));
        if (tapped) {
            steps.push_back(engine::TargetedAction::create(
                tapped, engine::ScaleTo::create(kTappedGrowSeconds, kTappedGrowScale)));
        }
        pieceLayer->runAction(engine::Sequence::create(steps));
    }
}

void PageRun::SameColorAnimation(int tag, CellSet cells) {
    if (cells.empty()) {
        DrawGameInterface(cells);
        return;
    }
    const engine::Vec2 from = TagConverPoint(tag);
    const std::size_t count = cells.size();
    std::size_t k = 0;
    for (const auto& [cell, code] : cells) {
        ++k;
        VVParticle* particle = burstAt(pieceLayer, "parts/same_color_bomb.plist", from);
        std::vector<engine::FiniteTimeAction*> steps =
            flightAndWobble(particle, TagConverPoint(cell), kColourFlightSeconds,
                            pieceLayer->getChildByTag(cell), kColourWobbleSeconds, kColourWobbleDegrees);
        steps.push_back(engine::CallFunc::create([this, k, count, cells] {
            if (k == count) DrawGameInterface(cells);
        }));
        pieceLayer->runAction(engine::Sequence::create(steps));
    }
}

// [SECTION] Colour + line and colour + sudoku

void PageRun::ColorBombGroup(CellSet cells, int code) {
    int colourBombCell = tappedCell;
    for (auto it = cells.begin(); it != cells.end();) {
        if (isColourBomb(it->second)) {
            colourBombCell = it->first;
            it = cells.erase(it);
        } else {
            ++it;
        }
    }
    const engine::Vec2 gatherPoint = TagConverPoint(colourBombCell);
    for (auto it = cells.begin(); it != cells.end();) {
        if (it->second < kVerticalBomb || it->second > kSudokuBomb) {
            ++it;
            continue;
        }
        if (engine::Node* special = pieceLayer->getChildByTag(it->first)) {
            special->runAction(engine::Sequence::create(
                engine::MoveTo::create(kLineGatherSeconds, gatherPoint), engine::Hide::create()));
        }
        it = cells.erase(it);
    }
    const CellSet targets = cells;
    if (targets.empty()) {
        ColorBombStartDetonated(targets);
        return;
    }
    // Counts the new bombs placed; the last one starts the detonations.
    auto placed = std::make_shared<std::size_t>(0);
    for (const auto& [cell, targetCode] : targets) {
        engine::Node* target = pieceLayer->getChildByTag(cell);
        VVParticle* particle = burstAt(pieceLayer, "parts/same_color_bomb.plist", gatherPoint);
        std::vector<engine::FiniteTimeAction*> steps =
            flightAndWobble(particle, TagConverPoint(cell), kMakeFlightSeconds, target, kMakeWobbleSeconds,
                            kMakeWobbleDegrees);
        if (target) steps.push_back(engine::TargetedAction::create(target, engine::RemoveSelf::create()));
        steps.push_back(engine::CallFunc::create([this, cell = cell, code, placed, targets] {
            const int made =
                code == kColourSudoku ? kSudokuBomb : kVerticalBomb + static_cast<int>(vv_rand() & 1u);
            auto* bomb = VVSprite::create(pictureName("p9-%d.png1", made - kPictureOffset));
            bomb->setPosition(TagConverPoint(cell));
            bomb->setTag(cell);
            bomb->setUserData(made);
            pieceLayer->addChild(bomb);
            if (++*placed == targets.size()) ColorBombStartDetonated(targets);
        }));
        pieceLayer->runAction(engine::Sequence::create(steps));
    }
}

void PageRun::ColorBombStartDetonated(CellSet targets) {
    if (targets.empty()) {
        // Nothing of the colour to turn into bombs: the gathered specials finish their move, then the
        // turn ends as after the last detonation.
        vv_scheduleActionOnce(this, kFirstDetonation + kDetonationStep,
                              [this](float) { finishColourCombination(*this); });
        return;
    }
    const std::size_t count = targets.size();
    std::size_t k = 0;
    for (const auto& [cell, targetCode] : targets) {
        ++k;
        const engine::Node* bomb = pieceLayer->getChildByTag(cell);
        const int made = bomb ? codeOf(bomb) : 0;
        const float delay = kFirstDetonation + kDetonationStep * static_cast<float>(k);
        vv_scheduleActionOnce(this, delay, [this, cell = cell, made, k, count](float) {
            CellSet cells;
            if (made == kSudokuBomb) {
                cells = SudokuDelete(cell, 3);
                if (k % 2 == 0) playSound("colorandsudoku.wav");
                SudokuAnimation(cell);
            } else if (made == kHorizontalBomb) {
                cells = HorizontalDelete(cell);
                HorizontaAnimation(cell);
            } else if (made == kVerticalBomb) {
                cells = VerticalDelete(cell);
                VerticalAnimation(cell);
            }
            sameColorBombExplosion(cells);
            join(combinationLeftovers, cells);
            if (k == count) finishColourCombination(*this);
        });
    }
}

void PageRun::sameColorBombExplosion(CellSet cells) {
    PageData* data = PageData::getInstance();
    for (const auto& [cell, code] : cells) {
        data->score += kPointsPerCell;
        engine::Layer* layer = code == kLock || code == cellcode::kBubble ? coverLayer : pieceLayer;
        engine::Node* sprite = layer->getChildByTag(cell);
        if (!sprite) continue;
        const int goal = code;
        runAction(
            engine::Sequence::create(engine::TargetedAction::create(sprite, engine::RemoveSelf::create()),
                                     engine::CallFunc::create([this, goal] {
                                         if (remainingGoals.getGoalQuantityByType(goal) > 0) goalStep(goal);
                                     })));
    }
}
