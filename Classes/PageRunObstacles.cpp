// Obstacles and toys (PageRun.h): a nut wall hit by an area or a prop, toy levels and their toys (the
// kind the refill makes next, the toys that reached the bottom, their flight to the goal icon), ice
// growth, and the end-of-drop step that runs both once the last falling piece of a drop has landed.
//
// The hits a tapped group deals to its neighbours are PageRunGroups.cpp's. The board is read from the
// layers by cell tag; a missing sprite is an empty cell. Depends on the clearing routine (goalStep), the
// drop (SquareDrop), the HUD (getSameGoalPosition) and the end-of-turn test. Engine thread only.
#include <algorithm>

#include "Classes/CellCode.h"
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

constexpr int kIceChance = 15;  // in 100, per candidate cell
constexpr float kHammerDelay = 1.5f, kRowSweepStep = 0.15f, kColumnSweepStart = 0.5f, kColumnSweepStep = 0.1f;
constexpr float kToyWait = 0.1f, kToyFlight = 0.45f, kIconPulse = 0.05f, kIconPulseScale = 1.1f;

}  // namespace

int PageRun::NutWall(int code, engine::Node* sprite) {
    if (!sprite || code != kNutWall) return 1;  // no nut wall: it enters like any other piece
    const int tag = sprite->getTag();
    const auto entry = nutWallHits.find(tag);
    const int nuts = entry == nutWallHits.end() ? 0 : entry->second;
    if (nuts < 1) return 1;

    // The nut falls when the prop's sweep reaches the wall.
    const int row = tag % kTagStride, column = tag / kTagStride;
    float delay = 0;
    if (activeProp == 1) {
        delay = kHammerDelay;
    } else if (activeProp == 2) {
        delay = static_cast<float>(column + 1) * kRowSweepStep;
    } else if (activeProp == 3) {
        int filled = 0;
        const int height = static_cast<int>(levelData.getMapSize().height);
        for (int below = height - 1; below >= row; --below) {
            const int cell = ColandRowChangeTag(below, column);
            const engine::Node* cover = coverLayer->getChildByTag(cell);
            if (pieceLayer->getChildByTag(cell) || (cover && codeOf(cover) != kBubble)) ++filled;
        }
        delay = kColumnSweepStart + kColumnSweepStep * static_cast<float>(filled);
    }
    if (activeProp >= 1 && activeProp <= 3) propHit = true;

    if (engine::Node* nut = sprite->getChildByTag(nuts)) {
        nut->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                engine::CallFunc::create([this, tag] { nutBurst(tag); }),
                                                engine::RemoveSelf::create()));
    }
    nutWallHits[tag] = nuts - 1;
    return 0;
}

int PageRun::is_ToyModel() const {
    for (int code = kToyOne; code <= kToyFour; ++code) {
        if (remainingGoals.is_sameType(code)) return 1;
    }
    return 0;
}

int PageRun::CreateToy() const {
    for (int code = kToyOne; code <= kToyFour; ++code) {
        if (remainingGoals.getGoalQuantityByType(code) > 0) return code;
    }
    return 0;
}

PageRun::CellSet PageRun::getLastRowToy() {
    CellSet toys;
    const engine::Size size = levelData.getMapSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    for (int column = 0; column < width; ++column) {
        // Row 0 included: a toy there with only holes or empty cells below it is at the bottom too.
        for (int row = height - 1; row >= 0; --row) {
            if (levelData.hole[row][column]) continue;
            const int tag = ColandRowChangeTag(row, column);
            const engine::Node* piece = pieceLayer->getChildByTag(tag);
            if (!piece) continue;
            const int code = codeOf(piece);
            if (!isToy(code)) break;
            if (hasLock(tag)) continue;
            toys.emplace(tag, code);
        }
    }
    return toys;
}

engine::FiniteTimeAction* PageRun::ToyAnimation(engine::Node* toy) {
    const int code = codeOf(toy);
    engine::Node* icon = getSameGoalPosition(code);
    // A toy without a goal icon still leaves the count, so the refill can bring the next one.
    auto leaves = [this] {
        if (toysOnBoard > 0) --toysOnBoard;
        if (toysFlying > 0) --toysFlying;
        JudgingVictoryOrDefeat();
    };
    if (!icon || !icon->getParent()) return engine::CallFunc::create(leaves);

    const engine::Vec2 target =
        pieceLayer->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    engine::ScaleBy* pulse = engine::ScaleBy::create(kIconPulse, kIconPulseScale);
    return engine::Sequence::create(engine::MoveTo::create(kToyFlight, target),
                                    engine::TargetedAction::create(icon, pulse),
                                    engine::CallFunc::create([this, code, leaves] {
                                        goalStep(code);
                                        leaves();
                                    }),
                                    engine::TargetedAction::create(icon, pulse->reverse()));
}

int PageRun::is_CreateIce(const CellSet& cells) const {
    if (!levelData.iceGrows) return 0;
    return std::none_of(cells.begin(), cells.end(), [](const auto& entry) { return entry.second == kIce; })
               ? 1
               : 0;
}

int PageRun::getIcePosition() {
    const engine::Size size = levelData.getMapSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    for (int row = height - 1; row >= 0; --row) {
        for (int column = width - 1; column >= 0; --column) {
            const int tag = ColandRowChangeTag(row, column);
            if (!cellLayer->getChildByTag(tag) || coverLayer->getChildByTag(tag)) continue;
            const engine::Node* piece = pieceLayer->getChildByTag(tag);
            if (!piece || !isColour(codeOf(piece))) continue;
            if (vv_rand() % 100 < kIceChance) return tag;
        }
    }
    return -1;
}

void PageRun::CreateIce(int tag) {
    if (engine::Node* piece = pieceLayer->getChildByTag(tag)) piece->removeFromParent();
    VVSprite* ice = VVSprite::create("p9-10.png1");
    ice->setPosition(TagConverPoint(tag));
    ice->setTag(tag);
    ice->setUserData(kIce);
    pieceLayer->addChild(ice);
}

void PageRun::endOfDrop() {
    // The turn reset empties clearedGroup only at 0.6 s; the drop lands at 0.15 s.
    if (is_CreateIce(clearedGroup)) {
        const int cell = getIcePosition();
        if (cell >= 0) CreateIce(cell);
    }
    if (is_ToyModel()) collectToys();
}

void PageRun::collectToys() {
    const CellSet toys = getLastRowToy();
    if (toys.empty()) {
        JudgingVictoryOrDefeat();
        return;
    }
    const std::size_t count = toys.size();
    std::size_t k = 0;
    for (const auto& [tag, code] : toys) {
        ++k;
        engine::Node* toy = pieceLayer->getChildByTag(tag);
        toy->setTag(kLeavingTag);
        ++toysFlying;
        // The last toy closes the columns up while the toys fly.
        auto closeUp = [this, k, count, toys] {
            if (k == count) SquareDrop(toys);
        };
        toy->runAction(engine::Sequence::create(
            engine::DelayTime::create(kToyWait),
            engine::Spawn::create(ToyAnimation(toy), engine::CallFunc::create(closeUp)),
            engine::RemoveSelf::create()));
    }
}
