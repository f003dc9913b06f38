// Groups and what they leave and hit (PageRun.h): the flood fill that finds the tapped group through
// edge neighbours, the special piece a group's size earns, the combination code of a bomb group, and
// the obstacles, locks and bubbles a cleared group hits around it.
//
// The board is read from the piece and cover layers by cell tag; a missing sprite is an empty cell, a
// hole or a tag off the board, so a step past an edge simply finds nothing. The fill is recursive, its
// depth bounded by the board's 81 cells. Nut walls lose their nuts here at once (with the particle).
#include "Classes/CellCode.h"
#include "Classes/PageRun.h"
#include "engine/action/InstantActions.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

constexpr int kLineGroup = 5, kSudokuGroup = 7, kColourGroup = 9;

void stepToward(PageRun& page, int tag, int neighbour) {
    const engine::Node* from = page.pieceLayer->getChildByTag(tag);
    const engine::Node* to = page.pieceLayer->getChildByTag(neighbour);
    if (!from || !to) return;
    const int code = codeOf(from);
    if (code != codeOf(to) || !isColour(code)) return;
    if (page.hasLock(tag) || page.hasLock(neighbour)) return;
    page.clearedGroup.emplace(tag, code);
    page.CheckFourSides(neighbour, neighbour % PageRun::kTagStride, neighbour / PageRun::kTagStride);
}

// Takes one nut off the nut wall in tag; its particle appears in the piece layer on the wall's next step.
void takeNut(PageRun& page, engine::Node* wall, int tag) {
    int& hits = page.nutWallHits[tag];
    wall->runAction(engine::CallFunc::create([&page, tag] { page.nutBurst(tag); }));
    wall->removeChildByTag(hits);
    --hits;
}

void judgeNeighbour(PageRun& page, int tag, int neighbour, bool skipHidden) {
    const engine::Node* own = page.pieceLayer->getChildByTag(tag);
    engine::Node* other = page.pieceLayer->getChildByTag(neighbour);
    if (!own || !other) return;
    if (skipHidden && !other->isVisible()) return;
    const int colour = codeOf(own);
    const int code = codeOf(other);
    if (code == kWood || code == kIce || code == colour + kWallOffset) {
        page.nearObstacleSet.emplace(neighbour, code);
    } else if (code == kNutWall) {
        const auto hits = page.nutWallHits.find(neighbour);
        if (hits != page.nutWallHits.end() && hits->second >= 1) {
            takeNut(page, other, neighbour);
        } else {
            page.nearObstacleSet.emplace(neighbour, code);
        }
    }
    const engine::Node* cover = page.coverLayer->getChildByTag(neighbour);
    if (cover && cover->isVisible() && codeOf(cover) == kLock && code == colour) {
        page.nearObstacleSet.emplace(neighbour, kLock);
    }
}

}  // namespace

int PageRun::CheckFourSides(int tag, int row, int column) {
    if (!checkSet(tag)) return 0;
    visitedSet.insert(tag);
    checkUp(tag, row, column);
    checkDown(tag, row, column);
    checkLeft(tag, row, column);
    checkRight(tag, row, column);
    return 0;
}

void PageRun::checkUp(int tag, int row, int /*column*/) {
    if (row >= 1) stepToward(*this, tag, tag - 1);
}

void PageRun::checkDown(int tag, int row, int /*column*/) {
    if (static_cast<float>(row) < levelData.getMapSize().height) stepToward(*this, tag, tag + 1);
}

void PageRun::checkLeft(int tag, int /*row*/, int column) {
    if (column >= 1) stepToward(*this, tag, tag - kTagStride);
}

void PageRun::checkRight(int tag, int /*row*/, int column) {
    if (static_cast<float>(column) < levelData.getMapSize().width) stepToward(*this, tag, tag + kTagStride);
}

bool PageRun::checkSet(int tag) const {
    return visitedSet.find(tag) == visitedSet.end();
}

int PageRun::BombType(CellSet group) {
    std::erase_if(group, [](const auto& entry) { return !isColour(entry.second); });
    const std::size_t size = group.size();
    if (size < kLineGroup) return 0;
    if (size < kSudokuGroup) return kVerticalBomb + static_cast<int>(vv_rand() & 1u);
    if (size < kColourGroup) return kSudokuBomb;
    return kColourBombOffset + group.begin()->second;
}

int PageRun::BombStatusNumber() const {
    if (bombGroup.empty()) return 0;
    int high = 0, low = 0;
    for (const auto& [tag, code] : bombGroup) {
        if (code >= high) {
            low = high;
            high = code;
        } else if (code > low) {
            low = code;
        }
    }
    if (isLine(low) && isLine(high)) return 31;
    if (isLine(low) && high == kSudokuBomb) return 32;
    if (low == kSudokuBomb && high == kSudokuBomb) return 33;
    if (isColourBomb(low) && isColourBomb(high)) return 34;
    if (isLine(low) && isColourBomb(high)) return 35;
    if (low == kSudokuBomb && isColourBomb(high)) return 36;
    return bombGroup.begin()->second;
}

void PageRun::JudgeNearSquare() {
    const engine::Size size = levelData.getMapSize();
    for (const auto& [tag, code] : clearedGroup) {
        const int row = tag % kTagStride, column = tag / kTagStride;
        if (row >= 1) JudgeUp(tag);
        if (static_cast<float>(row) < size.height) JudgeDown(tag);
        if (static_cast<float>(column) < size.width) JudgeLeft(tag);
        if (column >= 1) JudgeRight(tag);
        JudgeAbove(tag);
    }
}

void PageRun::JudgeUp(int tag) {
    judgeNeighbour(*this, tag, tag - 1, false);
}

void PageRun::JudgeDown(int tag) {
    judgeNeighbour(*this, tag, tag + 1, false);
}

void PageRun::JudgeLeft(int tag) {
    judgeNeighbour(*this, tag, tag + kTagStride, true);
}

void PageRun::JudgeRight(int tag) {
    judgeNeighbour(*this, tag, tag - kTagStride, true);
}

void PageRun::JudgeAbove(int tag) {
    const engine::Node* cover = coverLayer->getChildByTag(tag);
    if (pieceLayer->getChildByTag(tag) && cover && codeOf(cover) == kBubble) {
        coverPopSet.emplace(tag, kBubble);
    }
}
