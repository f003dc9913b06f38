// Gravity and refill (PageRun.h). Pieces fall straight down through holes to close the gaps of their
// segment (the cells between two blockers: wood, ice, walls, nut walls and locked pieces never move),
// all in 0.15 s whatever the distance; the last one to land runs the end-of-drop step. The refill then
// drops new pieces from above the screen into the empty cells of each column above its first blocker:
// a random colour of the level's piece types, a step counter when the level's step-limit counter asks
// for one, a toy in a toy level while none is on the board.
#include "Classes/CellCode.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

constexpr int kFreshStepAbove = 3, kStepChancePercent = 5;

struct Column {
    const PageRun& page;
    int height;

    bool hole(int tag) const {
        const int row = tag % PageRun::kTagStride;
        return row < height && page.levelData.hole[row][tag / PageRun::kTagStride];
    }
    // A piece that does not move: a blocker code, or any piece under a lock.
    bool blocker(int tag, const engine::Node* piece) const {
        return isBlocker(codeOf(piece)) || page.hasLock(tag);
    }
    // Empty board cells below tag down to the first blocker of its column.
    int fall(int tag) const {
        int empty = 0;
        for (int below = tag + 1; below % PageRun::kTagStride < height; ++below) {
            if (hole(below)) continue;
            const engine::Node* piece = page.pieceLayer->getChildByTag(below);
            if (!piece) {
                ++empty;
            } else if (blocker(below, piece)) {
                break;
            }
        }
        return empty;
    }
    // Rows from tag to the fall-th board cell below it, the holes passed included.
    int landing(int tag, int fall) const {
        int rows = 0;
        for (int passed = 0; passed < fall;) {
            ++rows;
            if (!hole(tag + rows)) ++passed;
        }
        while (hole(tag + rows)) ++rows;
        return rows;
    }
};

}  // namespace

void PageRun::SquareDrop(CellSet cells) {
    if (newSpecialCode > 0 && !specialPlaced) {
        VVSprite* special = VVSprite::create(pictureName("p9-%d.png1", newSpecialCode - 10));
        special->setTag(tappedCell);
        special->setUserData(newSpecialCode);
        special->setPosition(TagConverPoint(tappedCell));
        pieceLayer->addChild(special);
        cells.erase(tappedCell);
        specialPlaced = true;
    }
    const engine::Size size = levelData.getMapSize();
    const Column column{*this, static_cast<int>(size.height)};
    TagSet columns;
    for (const auto& entry : cells) columns.insert(entry.first / kTagStride);
    CellSet drops;
    for (int c : columns) {
        for (int row = 0; row < column.height; ++row) {
            const int tag = ColandRowChangeTag(row, c);
            const engine::Node* piece = pieceLayer->getChildByTag(tag);
            if (!piece || column.blocker(tag, piece)) continue;
            if (const int fall = column.fall(tag); fall > 0) drops[tag] = column.landing(tag, fall);
        }
    }
    // With nothing to fall no end-of-drop step runs (no ice grows), but a toy level still needs its toys
    // collected and its end-of-turn test, or a last move that drops nothing would leave it open for good.
    if (drops.empty() && pendingDrops == 0 && is_ToyModel()) collectToys();
    for (const auto& [tag, rows] : drops) {
        engine::Node* piece = pieceLayer->getChildByTag(tag);
        const int landing = tag + rows;
        piece->runAction(engine::Sequence::create(engine::CallFunc::create([this] { ++pendingDrops; }),
                                                  engine::MoveTo::create(0.15f, TagConverPoint(landing)),
                                                  engine::CallFunc::create([this, piece, landing] {
                                                      piece->setTag(landing);
                                                      if (--pendingDrops == 0) endOfDrop();
                                                  })));
    }
}

void PageRun::CreateSquare() {
    const engine::Size size = levelData.getMapSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    const std::vector<int> colours = validPieceTypes();
    const Column column{*this, height};
    for (int c = 0; c < width; ++c) {
        for (int row = 0; row < height; ++row) {
            const int tag = ColandRowChangeTag(row, c);
            if (const engine::Node* piece = pieceLayer->getChildByTag(tag)) {
                if (column.blocker(tag, piece)) break;
                continue;
            }
            if (levelData.hole[row][c]) continue;

            const int drawn = static_cast<int>(vv_rand() % 6 + 1);
            int code = colours.empty() ? drawn : colours[static_cast<std::size_t>(drawn) % colours.size()];
            const char* picture = pictureName("p10-0%d.png", code);
            bool counter = false;
            if (StepLimitSquare::_isStepLimitMode && StepLimitSquare::_overPlusmStep > kFreshStepAbove) {
                if (isCreateStepLimitBomb()) {
                    StepLimitSquare::_overPlusmStep = StepLimitSquare::_newStep;
                    counter = true;
                } else {
                    counter = vv_rand() % 100 < kStepChancePercent;
                }
                if (counter) picture = pictureName("p11-0%d-01.png1", code);
            }
            if (is_ToyModel() && toysOnBoard == 0) {
                if (const int toy = CreateToy()) {
                    ++toysOnBoard;
                    code = toy;
                    picture = pictureName("p9-0%d.png", toy - 3);
                    counter = false;  // a toy carries no step counter
                }
            }
            VVSprite* piece = VVSprite::create(picture);
            pieceLayer->addChild(piece, 0, tag);
            piece->setUserData(code);
            if (counter) addStepCounter(piece);
            const engine::Vec2 centre = TagConverPoint(tag);
            piece->setPosition(centre.x, vv_vsHeight());
            piece->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, centre),
                                                      engine::CallFunc::create([this] {
                                                          bombGroup.clear();
                                                          visitedSet.clear();
                                                          combinationLeftovers.clear();
                                                      })));
        }
    }
}

bool PageRun::isCreateStepLimitBomb() {
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int c = 0; static_cast<float>(c) < size.width; ++c) {
            const engine::Node* piece = pieceLayer->getChildByTag(ColandRowChangeTag(row, c));
            if (piece && isColour(codeOf(piece)) && piece->getChildByTag(kStepCounterTag)) return false;
        }
    }
    return true;
}
