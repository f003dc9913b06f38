// Obstacles and toys on small fixture levels played through the real tap path: what a cleared group
// hits around it (wood, ice, colour walls, locks, bubbles, nut walls and their nuts), a nut wall hit by
// an area or a prop and when its nut falls, ice growth after the drop against the generator's own
// draws, the toys collected at the bottom and the toys the refill brings, one at a time.
// Every test fixes the generator's seed. A turn is played until input reopens, then given one more
// second so that flights to the goal icons and the end-of-turn test have run.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/core/VVRand.h"
#include "page_run_fixture.h"

namespace {

using page_run_test::LevelScreen;

const std::string kLevels = PROJECT_TEST_DATA_DIR "/game/obstacles/tiled/";
constexpr int kCodeWood = 12, kCodeIce = 13, kCodeLock = 14, kCodeNutWall = 21, kCodeColourWalls = 37;

int tagAt(int row, int column) {
    return PageRun::ColandRowChangeTag(row, column);
}
int codeOf(const engine::Node* node) {
    return static_cast<int>(node->getUserData());
}
bool isToy(int code) {
    return code >= 8 && code <= 11;
}
// Code of the sprite of a layer in that cell, -1 for none.
int codeIn(const engine::Layer* layer, int tag) {
    const engine::Node* sprite = layer->getChildByTag(tag);
    return sprite ? codeOf(sprite) : -1;
}
// The sprites of one code that stand in a cell of the board (leaving sprites do not).
std::set<int> cellsWithCode(const engine::Layer* layer, int code) {
    std::set<int> cells;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getTag() != PageRun::kLeavingTag && codeOf(child) == code) cells.insert(child->getTag());
    }
    return cells;
}
int toysStanding(const PageRun* page) {
    int toys = 0;
    for (engine::Node* child : page->pieceLayer->getChildren()) {
        if (child->getTag() != PageRun::kLeavingTag && isToy(codeOf(child))) ++toys;
    }
    return toys;
}

class Obstacles : public LevelScreen {
protected:
    PageRun* play(const std::string& file, std::uint32_t seed) {
        PageData::getInstance()->movesUsed = PageData::getInstance()->score = 0;
        PageRun* page = open(kLevels + file, seed);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        stage(1);
        EXPECT_TRUE(untilInputOpen(page)) << file;
        return page;
    }
    // One turn from a tap to a still board.
    void turn(const PageRun* page, int tag) {
        ASSERT_TRUE(playTurn(page, tag)) << "tap on " << tag;
        run(60);
    }
    static int moves() { return PageData::getInstance()->movesUsed; }
};

// A nut wall beside the tapped group loses its highest nut per hit and goes on the hit after its last
// nut; with no nut at all the first hit takes it. Each turn the pair at the bottom of column 1 touches
// the wall once.
struct NutWallCase {
    const char* file;
    int nuts;
};

class NutWallHits : public Obstacles, public testing::WithParamInterface<NutWallCase> {};

TEST_P(NutWallHits, LosesOneNutPerHitAndGoesOnTheHitAfterTheLast) {
    const NutWallCase& param = GetParam();
    PageRun* page = play(param.file, 1);
    ASSERT_NE(page, nullptr);
    const int wallCell = tagAt(7, 0), tapped = tagAt(7, 1);
    const engine::RefPtr<engine::Node> wall(page->pieceLayer->getChildByTag(wallCell));
    ASSERT_EQ(codeOf(wall.get()), kCodeNutWall);
    ASSERT_EQ(static_cast<int>(wall->getChildren().size()), param.nuts);

    for (int hit = 1; hit <= param.nuts; ++hit) {
        turn(page, tapped);
        const int left = param.nuts - hit;
        EXPECT_EQ(moves(), hit);
        EXPECT_EQ(page->pieceLayer->getChildByTag(wallCell), wall.get()) << "hit " << hit;
        EXPECT_EQ(page->nutWallHits[wallCell], left);
        EXPECT_EQ(static_cast<int>(wall->getChildren().size()), left) << "hit " << hit;
        EXPECT_EQ(wall->getChildByTag(left + 1), nullptr) << "the highest nut goes first";
        if (left > 0) {
            EXPECT_NE(wall->getChildByTag(left), nullptr);
        }
        EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeNutWall), 1);
    }
    tapCell(page, tapped);  // the last hit meets the goal: the level ends, input stays closed
    run(120);
    EXPECT_EQ(moves(), param.nuts + 1);
    EXPECT_EQ(wall->getParent(), nullptr) << "cleared on hit " << param.nuts + 1;
    EXPECT_EQ(codeIn(page->pieceLayer, wallCell), 5) << "the piece above it fell into its cell";
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeNutWall), 0);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Won);
}

INSTANTIATE_TEST_SUITE_P(Nuts, NutWallHits,
                         testing::Values(NutWallCase{"nutwall_3.tmx", 3}, NutWallCase{"nutwall_0.tmx", 0}),
                         [](const auto& entry) { return "Nuts" + std::to_string(entry.param.nuts); });

TEST_F(Obstacles, NutWallBesideTwoCellsOfOneGroupLosesTwoNuts) {
    PageRun* page = play("nutwall_twice.tmx", 1);
    ASSERT_NE(page, nullptr);
    const int wallCell = tagAt(2, 0);
    engine::Node* wall = page->pieceLayer->getChildByTag(wallCell);
    turn(page, tagAt(2, 1));
    EXPECT_EQ(page->pieceLayer->getChildByTag(wallCell), wall);
    EXPECT_EQ(page->nutWallHits[wallCell], 1);
    EXPECT_EQ(wall->getChildren().size(), 1u);
    EXPECT_NE(wall->getChildByTag(1), nullptr);
}

// A hit from an area or a prop: the nut falls when the prop's sweep reaches the wall (the wall stands
// at the bottom of column 0, so the column sweep counts one filled cell), and only props 1-3 mark the
// hit. The fourth hit of a three-nut wall reports it for clearing.
struct AreaHitCase {
    int prop;
    float delay;
    bool propHit;
};

class NutWallAreaHit : public Obstacles, public testing::WithParamInterface<AreaHitCase> {};

TEST_P(NutWallAreaHit, NutFallsAfterThePropsDelay) {
    const AreaHitCase& param = GetParam();
    PageRun* page = play("nutwall_3.tmx", 1);
    ASSERT_NE(page, nullptr);
    const int wallCell = tagAt(7, 0);
    engine::Node* wall = page->pieceLayer->getChildByTag(wallCell);
    const engine::RefPtr<engine::Node> nut(wall->getChildByTag(3));
    ASSERT_NE(nut.get(), nullptr);

    page->activeProp = param.prop;
    EXPECT_EQ(page->NutWall(kCodeNutWall, wall), 0);
    EXPECT_EQ(page->propHit, param.propHit);
    EXPECT_EQ(page->nutWallHits[wallCell], 2);
    const unsigned start = framesRun();
    ASSERT_TRUE(headless_->runUntil([&] { return nut->getParent() == nullptr; }, 200));
    const int expected = static_cast<int>(std::lround(param.delay * 60));
    EXPECT_NEAR(static_cast<int>(framesRun() - start), expected, 2) << "prop " << param.prop;

    page->activeProp = 0;
    EXPECT_EQ(page->NutWall(kCodeNutWall, wall), 0);
    EXPECT_EQ(page->NutWall(kCodeNutWall, wall), 0);
    EXPECT_EQ(page->NutWall(kCodeNutWall, wall), 1);
    EXPECT_EQ(page->NutWall(kCodeNutWall, wall), 1) << "a wall without nuts stays clearable";
    EXPECT_EQ(page->nutWallHits[wallCell], 0);
}

INSTANTIATE_TEST_SUITE_P(Props, NutWallAreaHit,
                         testing::Values(AreaHitCase{0, 0.0f, false}, AreaHitCase{1, 1.5f, true},
                                         AreaHitCase{2, 0.15f, true}, AreaHitCase{3, 0.6f, true},
                                         AreaHitCase{4, 0.0f, false}),
                         [](const auto& entry) { return "Prop" + std::to_string(entry.param.prop); });

// One group of 3s with wood, ice and the red wall above it, the blue wall and a bubbled 5 below it, and
// a bubble over one of its own cells.
TEST_F(Obstacles, GroupHitsWoodIceItsOwnWallAndItsBubblesOnly) {
    PageRun* page = play("hits.tmx", 1);
    ASSERT_NE(page, nullptr);
    struct Expectation {
        const char* what;
        engine::Layer* layer;
        int cell;
        bool stays;
    };
    const std::vector<Expectation> table = {
        {"wood above", page->pieceLayer, tagAt(1, 1), false},
        {"ice above", page->pieceLayer, tagAt(1, 2), false},
        {"red wall above", page->pieceLayer, tagAt(1, 3), false},
        {"blue wall below", page->pieceLayer, tagAt(3, 1), true},
        {"bubble over a group cell", page->coverLayer, tagAt(2, 2), false},
        {"bubble over the 5 below", page->coverLayer, tagAt(3, 2), true},
    };
    std::vector<engine::RefPtr<engine::Node>> sprites;
    for (const Expectation& entry : table) {
        sprites.emplace_back(entry.layer->getChildByTag(entry.cell));
        ASSERT_NE(sprites.back().get(), nullptr) << entry.what;
    }

    turn(page, tagAt(2, 1));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Expectation& entry = table[i];
        if (entry.stays) {
            EXPECT_EQ(entry.layer->getChildByTag(entry.cell), sprites[i].get()) << entry.what;
        } else {
            EXPECT_EQ(sprites[i]->getParent(), nullptr) << entry.what;
        }
    }
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeWood), 1);
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeIce), 1);
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeColourWalls), 2);
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(7), 2);
    EXPECT_EQ(PageData::getInstance()->score, 700) << "three pieces, three obstacles and the bubble";
    EXPECT_EQ(moves(), 1);
    EXPECT_TRUE(cellsWithCode(page->pieceLayer, kCodeIce).empty()) << "the turn broke ice: none grows";
}

// The lock over the 3 at (3,1) stays beside a group of 2s, goes beside a group of 3s (the piece stays),
// and then the freed 3 joins the 3 above it.
TEST_F(Obstacles, LockGoesOnlyBesideItsColourThenThePieceIsFree) {
    PageRun* page = play("locks.tmx", 1);
    ASSERT_NE(page, nullptr);
    const int lockedCell = tagAt(3, 1);
    const engine::RefPtr<engine::Node> lock(page->coverLayer->getChildByTag(lockedCell));
    const engine::RefPtr<engine::Node> piece(page->pieceLayer->getChildByTag(lockedCell));
    ASSERT_EQ(codeOf(lock.get()), kCodeLock);

    turn(page, tagAt(2, 1));
    EXPECT_EQ(moves(), 0) << "the 3 above the lock has no open link";

    turn(page, tagAt(3, 0));
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(page->coverLayer->getChildByTag(lockedCell), lock.get()) << "a group of 2s leaves it";
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeLock), 2);

    turn(page, tagAt(3, 3));
    EXPECT_EQ(moves(), 2);
    EXPECT_EQ(lock->getParent(), nullptr) << "a group of 3s takes it";
    EXPECT_EQ(page->coverLayer->getChildByTag(lockedCell), nullptr);
    EXPECT_EQ(page->pieceLayer->getChildByTag(lockedCell), piece.get()) << "the piece under it stays";
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(kCodeLock), 1);

    turn(page, lockedCell);
    EXPECT_EQ(moves(), 3);
    EXPECT_EQ(piece->getParent(), nullptr) << "the freed piece was cleared with the 3 above it";
}

// Ice growth after the drop, against the generator's own draws: the landing board is the board after
// the turn without the cells the refill filled, with the new ice counted as the piece it replaced.
// Candidates are taken from the bottom row up and from the right, each with a chance of 15 in 100.
int expectedIce(PageRun* page, const std::set<int>& refilled, int newIce, std::uint32_t seed) {
    VVRand reference;
    reference.seed(seed);
    const engine::Size size = page->levelData.getMapSize();
    for (int row = static_cast<int>(size.height) - 1; row >= 0; --row) {
        for (int column = static_cast<int>(size.width) - 1; column >= 0; --column) {
            const int tag = tagAt(row, column);
            if (refilled.contains(tag) || !page->cellLayer->getChildByTag(tag)) continue;
            if (page->coverLayer->getChildByTag(tag)) continue;
            const int code = tag == newIce ? 1 : codeIn(page->pieceLayer, tag);
            if (code < 1 || code > 6) continue;
            if (reference.rand() % 100 < 15) return tag;
        }
    }
    return -1;
}

struct IceCase {
    const char* name;
    int tapped;
    bool breaksIce;
    std::set<int> refilled;
};

class IceGrowth : public Obstacles, public testing::WithParamInterface<IceCase> {};

TEST_P(IceGrowth, AtMostOneIceAfterTheDropUnlessTheTurnBrokeIce) {
    const IceCase& param = GetParam();
    const int oldIce = tagAt(3, 0);
    int grown = 0, missed = 0;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PageRun* page = play("ice.tmx", seed);
        ASSERT_NE(page, nullptr);
        vv_randSeed(seed);  // the draws after the tap are the ice draws
        turn(page, param.tapped);
        ASSERT_EQ(moves(), 1);
        std::set<int> ice = cellsWithCode(page->pieceLayer, kCodeIce);
        EXPECT_EQ(ice.contains(oldIce), !param.breaksIce);
        if (!param.breaksIce) ice.erase(oldIce);
        ASSERT_LE(ice.size(), 1u) << "at most one new ice";
        const int newIce = ice.empty() ? -1 : *ice.begin();
        const int expected = expectedIce(page, param.refilled, newIce, seed);
        EXPECT_EQ(newIce, param.breaksIce ? -1 : expected);
        ++(expected >= 0 ? grown : missed);
    }
    EXPECT_GT(grown, 0) << "the seeds must include draws that take a cell";
    if (!param.breaksIce) {
        EXPECT_GT(missed, 0) << "and draws that miss every candidate";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, IceGrowth,
    testing::Values(IceCase{"BreaksIce", tagAt(3, 1), true, {tagAt(0, 0), tagAt(0, 1), tagAt(1, 1)}},
                    IceCase{"AwayFromIce", tagAt(3, 3), false, {tagAt(0, 3), tagAt(1, 3), tagAt(0, 4)}}),
    [](const auto& entry) { return std::string(entry.param.name); });

// Toy one stacked on toy two at the bottom of column 1 leave together, each counted for its goal; the
// locked toy two at the bottom of column 0 stays; toy three, which has no goal, still leaves the count.
TEST_F(Obstacles, BottomToysLeaveTogetherExceptALockedOne) {
    PageRun* page = play("toys.tmx", 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->toysOnBoard, 4);
    const engine::RefPtr<engine::Node> locked(page->pieceLayer->getChildByTag(tagAt(3, 0)));
    const engine::RefPtr<engine::Node> upper(page->pieceLayer->getChildByTag(tagAt(2, 1)));
    const engine::RefPtr<engine::Node> lower(page->pieceLayer->getChildByTag(tagAt(3, 1)));
    const engine::RefPtr<engine::Node> noGoal(page->pieceLayer->getChildByTag(tagAt(3, 3)));

    tapCell(page, tagAt(3, 2));
    ASSERT_TRUE(headless_->runUntil([&] { return lower->getTag() == PageRun::kLeavingTag; }, 60));
    EXPECT_EQ(upper->getTag(), PageRun::kLeavingTag) << "stacked toys are collected in one step";
    EXPECT_EQ(noGoal->getTag(), PageRun::kLeavingTag);
    EXPECT_EQ(locked->getTag(), tagAt(3, 0));
    ASSERT_TRUE(untilInputOpen(page));
    run(60);

    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(lower->getParent(), nullptr);
    EXPECT_EQ(noGoal->getParent(), nullptr);
    EXPECT_EQ(page->pieceLayer->getChildByTag(tagAt(3, 0)), locked.get());
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(8), 0);
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(9), 2);
    EXPECT_EQ(page->toysOnBoard, 1);
    EXPECT_EQ(toysStanding(page), 1);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
}

// The open, same-coloured group of a cell (edge neighbours, no lock on either side).
std::set<int> groupOf(PageRun* page, int tag) {
    const engine::Size size = page->levelData.getMapSize();
    const int code = codeIn(page->pieceLayer, tag);
    std::set<int> group;
    if (code < 1 || code > 6) return group;
    std::vector<int> open = {tag};
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        if (group.contains(cell) || codeIn(page->coverLayer, cell) == kCodeLock) continue;
        group.insert(cell);
        for (int next : {cell - 1, cell + 1, cell - 20, cell + 20}) {
            if (next >= 0 && next % 20 < size.height && next / 20 < size.width &&
                codeIn(page->pieceLayer, next) == code)
                open.push_back(next);
        }
    }
    return group;
}

// A cell to tap: groups that leave no special piece (2 to 4 cells) first, then the lowest cell in the
// column of the toy on the board, so that the toy comes down; -1 when no group is left.
int tappable(PageRun* page) {
    const engine::Size size = page->levelData.getMapSize();
    int toyColumn = -1, best = -1, bestRank = -1;
    for (engine::Node* child : page->pieceLayer->getChildren()) {
        if (child->getTag() != PageRun::kLeavingTag && isToy(codeOf(child))) toyColumn = child->getTag() / 20;
    }
    for (int column = 0; column < static_cast<int>(size.width); ++column) {
        for (int row = 0; row < static_cast<int>(size.height); ++row) {
            const int tag = tagAt(row, column);
            const std::size_t cells = groupOf(page, tag).size();
            if (cells < 2) continue;
            const int rank = (cells <= 4 ? 100 : 0) + (column == toyColumn ? 10 + row : 0);
            if (rank > bestRank) {
                best = tag;
                bestRank = rank;
            }
        }
    }
    return best;
}

// The refill of a toy level brings a toy only while none is on the board: after every turn the toys
// standing match the count, and there is never more than one.
TEST_F(Obstacles, RefillBringsOneToyAtATime) {
    PageRun* page = play("toy_refill.tmx", 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->toysOnBoard, 0);
    std::vector<engine::RefPtr<engine::Node>> toysMade;  // kept alive so that no address comes back
    for (int turns = 0; turns < 30 && page->outcome == PageRun::Outcome::Playing; ++turns) {
        const int tag = tappable(page);
        ASSERT_GE(tag, 0) << "turn " << turns;
        turn(page, tag);
        EXPECT_EQ(toysStanding(page), page->toysOnBoard) << "turn " << turns;
        EXPECT_LE(page->toysOnBoard, 1) << "turn " << turns;
        for (engine::Node* child : page->pieceLayer->getChildren()) {
            const bool known = std::any_of(toysMade.begin(), toysMade.end(),
                                           [child](const auto& toy) { return toy.get() == child; });
            if (isToy(codeOf(child)) && !known) toysMade.emplace_back(child);
        }
    }
    EXPECT_EQ(page->outcome, PageRun::Outcome::Won) << "two toys brought down";
    EXPECT_EQ(toysMade.size(), 2u);
}

}  // namespace
