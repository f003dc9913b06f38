// The level start of the level screen on fixture levels and the 150 built levels: the first fill's
// random draws for fixed seeds (their order, their formula and the opening animation's draw after
// them), the level-5 tutorial bombs, the opening animations' landing times, the goal presentation and
// when input opens, the moves and time counters, the pre-level bombs on a board with too few cells for
// them, and the refusal of a level the game cannot start.
// Times are frames of HeadlessApplication (1/60 s); a landing may fall one frame late, where the
// action clock's float steps cross a boundary just after it: tolerance one frame.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/View.h"
#include "engine/render/FrameCapture.h"
#include "framework/core/VVRand.h"
#include "engine/render/SpriteFrameCache.h"
#include "page_run_fixture.h"

namespace {

using engine::Vec2;
using page_run_test::boxes;
using page_run_test::LevelScreen;

// Piece-layer codes by cell tag.
std::map<int, int> pieceCodes(const PageRun* page) {
    // Read right after open() this gives the filled board; the map holds one code per tag, so two
    // sprites sharing a tag would shrink it, which the size checks on 81 cells rely on.
    std::map<int, int> codes;
    for (engine::Node* child : page->pieceLayer->getChildren())
        codes[child->getTag()] = static_cast<int>(child->getUserData());
    return codes;
}

// Positions come out of float action steps, so homes are compared with a 0.01 tolerance on each
// axis instead of exactly.
bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

// A seed whose draw after `before` draws has this lowest bit.
std::uint32_t seedWithBit(unsigned bit, int before) {
    // Tries seeds from 1 upwards with a generator of its own, so the shared one behind vv_rand()
    // is left alone. With before = 81 it throws away 81 draws and looks at the 82nd, which on a
    // full 9 x 9 board is the one choosing the opening animation: 0 drop-in, 1 slide-in.
    for (std::uint32_t seed = 1;; ++seed) {
        VVRand reference;
        reference.seed(seed);
        for (int i = 0; i < before; ++i) reference.rand();
        if ((reference.rand() & 1u) == bit) return seed;
    }
}

class LevelStart : public LevelScreen {
protected:
    // Runs frame by frame up to lastFrame and gives, per cell tag of the piece layer, the first frame at
    // which its sprite stood at its cell's centre after having been away.
    std::map<int, unsigned> landings(PageRun* page, unsigned lastFrame) {
        // A sprite counts as landed only after a frame in which it was seen off its centre.
        // Without the away set, a piece still standing at home before its animation moved it would
        // be recorded at once. Only the first return is kept, so later movement does not change
        // the result.
        std::map<int, unsigned> landed;
        std::set<int> away;
        stage(1);
        // lastFrame is a frame number and not a number of further frames: the frame already run by
        // stage(1) counts towards it.
        while (framesRun() < lastFrame) {
            run(1);
            for (engine::Node* sprite : page->pieceLayer->getChildren()) {
                const int tag = sprite->getTag();
                const bool home = near(sprite->getPosition(), page->TagConverPoint(tag));
                if (!home) away.insert(tag);
                if (home && away.contains(tag) && !landed.contains(tag)) landed[tag] = framesRun();
            }
        }
        return landed;
    }
    // Gives false for a null node or one that is not a sprite, so a missing piece fails the
    // expectation instead of crashing the test.
    static bool shows(const engine::Node* node, const std::string& name) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    }
};

// Replays the fill with a second generator on the same seed, in step with the level's own. One
// draw too many, too few or in another order shifts all later values and shows up in a cell or in
// the final comparison.
TEST_F(LevelStart, FirstFillDrawsInRowOrderThenTheAnimationDraw) {
    struct Case {
        const char* file;
        std::vector<int> candidates;
        bool fromPieceTypes;  // index = ((a mod 6) + 1) mod n; otherwise a second draw mod n
    } cases[] = {
        {"colours_256.tmx", {2, 5, 6}, true},
        {"colours_1456.tmx", {1, 4, 5, 6}, true},
        {"no_types.tmx", {1, 2, 3, 4, 5, 6, 3}, false},  // goal 3 drawn twice as often
        {"every_layer.tmx", {1, 3, 5}, true},
    };
    // The two formulas weigh colours differently. For three piece types (a mod 6) + 1 runs over 1
    // to 6 and mod 3 hits each index twice; for four types mod 4 gives 1, 2, 3, 0, 1, 2, so
    // indexes 1 and 2, colours 4 and 5, come twice as often as 1 and 6.
    for (const Case& c : cases) {
        for (std::uint32_t seed : {1u, 2u, 4242u}) {
            SCOPED_TRACE(testing::Message() << c.file << ", seed " << seed);
            PageRun* page = open(c.file, seed);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->candidateColours(), c.candidates);
            VVRand reference;
            reference.seed(seed);
            const std::map<int, int> codes = pieceCodes(page);
            int drawn = 0;
            // The loops must go row by row, columns inside, because that is the order in which the
            // level uses up its random numbers.
            for (int row = 0; row < MapArray::kMaxSide; ++row) {
                for (int column = 0; column < MapArray::kMaxSide; ++column) {
                    // A cell without a random piece takes no draw, so skipping it must come before
                    // reference.rand().
                    if (!page->levelData.normal[row][column]) continue;
                    // This number is drawn in both modes. Without piece types its value is unused
                    // and the index comes from a second draw, so such a cell costs two numbers.
                    const std::uint32_t a = reference.rand();
                    const std::size_t n = c.candidates.size();
                    const std::size_t index = c.fromPieceTypes ? (a % 6 + 1) % n : reference.rand() % n;
                    EXPECT_EQ(codes.at(PageRun::ColandRowChangeTag(row, column)), c.candidates[index])
                        << "row " << row << ", column " << column;
                    ++drawn;
                }
            }
            // Guards against a pass on a level where the loops found no cell to check.
            EXPECT_GT(drawn, 0);
            reference.rand();  // the opening animation's choice
            // Both generators are now asked for the next number; they agree only if the level
            // start made exactly the replayed draws, the animation's included.
            EXPECT_EQ(vv_rand(), reference.rand()) << "the level start drew another number";
        }
    }
}

TEST_F(LevelStart, FirstBoardOfAFixedSeed) {
    // Seed 7 on the piece types 2, 5, 6 (row by row): recorded once; changes only with the draws.
    PageRun* page = open("colours_256.tmx", 7);
    ASSERT_NE(page, nullptr);
    // A fixed list beside the replayed formula: it also fails if the generator itself changes,
    // which a comparison of two VVRand sequences could not notice.
    std::vector<int> rows;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            rows.push_back(
                static_cast<int>(page->pieceLayer->getChildByTag(row + 20 * column)->getUserData()));
    }
    // Three cells per row, so row 0 is 2, 2, 5. By the formula for three types a 2 is index 0,
    // from a draw whose remainder mod 6 is 2 or 5, and a 5 is index 1, from remainder 0 or 3.
    EXPECT_THAT(rows, testing::ElementsAre(2, 2, 5, 5, 5, 2, 2, 5, 6));
}

TEST_F(LevelStart, LevelFiveWithItsGuidePendingGetsTwoTouchingBombs) {
    PageData* data = PageData::getInstance();
    // Row 3, columns 2 and 3, which makes the tags 3 + 20 * 2 = 43 and 3 + 20 * 3 = 63: side by
    // side, so the two bombs form one group.
    const int sudoku = PageRun::ColandRowChangeTag(3, 2), line = PageRun::ColandRowChangeTag(3, 3);
    struct Run {
        std::map<int, int> codes;
        std::uint32_t next;
        bool sudokuShown, lineShown;
    };
    // Starts one level on the same map and seed and copies out what is compared later, so the
    // three runs can be set against each other after their pages have been replaced.
    auto start = [&](int level, bool pending) {
        data->currentLevel = level;
        // The flags are indexed from 0, so level 5 uses entry 4.
        data->guidePending[static_cast<std::size_t>(level - 1)] = pending;
        PageRun* page = open("full9.tmx", 99);
        // Braces evaluate from left to right: the board is read first, then one number is drawn to
        // show where the generator stands after the level start.
        Run result{pieceCodes(page), vv_rand(), shows(page->pieceLayer->getChildByTag(sudoku), "p9-14.png1"),
                   shows(page->pieceLayer->getChildByTag(line), "p9-13.png1")};
        return result;
    };
    // Each of the two plain runs lacks one condition: replay is level 5 with its guide done, other
    // has a pending guide but is level 4. Both must be met for the bombs to appear.
    const Run tutorial = start(5, true), replay = start(5, false), other = start(4, true);
    EXPECT_EQ(tutorial.codes.at(sudoku), 24);
    EXPECT_EQ(tutorial.codes.at(line), 23);
    EXPECT_TRUE(tutorial.sudokuShown);
    EXPECT_TRUE(tutorial.lineShown);
    for (const Run* plain : {&replay, &other}) {
        EXPECT_THAT(plain->codes.at(sudoku), testing::AllOf(testing::Ge(1), testing::Le(3)));
        EXPECT_THAT(plain->codes.at(line), testing::AllOf(testing::Ge(1), testing::Le(3)));
        EXPECT_FALSE(plain->sudokuShown);
    }
    // The draws are made all the same: every other cell and the generator agree.
    for (auto [tag, code] : replay.codes) {
        if (tag != sudoku && tag != line) {
            EXPECT_EQ(tutorial.codes.at(tag), code) << tag;
        }
    }
    EXPECT_EQ(tutorial.codes.size(), 81u);
    // Equal next numbers show that the bombs replace pieces already drawn; skipping the two draws
    // would have shifted the generator.
    EXPECT_EQ(tutorial.next, replay.next);
    EXPECT_EQ(other.codes, replay.codes);
}

TEST_F(LevelStart, DropInLandsRowByRow) {
    // Bit 0 on the 82nd draw selects the drop-in.
    PageRun* page = open("full9.tmx", seedWithBit(0, 81));
    ASSERT_NE(page, nullptr);
    engine::Node* top = page->pieceLayer->getChildByTag(0);
    const Vec2 home = top->getPosition();
    stage(1);
    // stage(1) has already run one frame, hence the minus one to stand at 1 s.
    run(frameAfter(1.0) - 1);
    EXPECT_FALSE(top->isVisible());
    EXPECT_GT(top->getPositionY(), home.y + 900);  // on its way up, 1000 of 1500 after 1 s
    EXPECT_EQ(top->getPositionX(), home.x);

    // The first page is a second into its opening, so the landings are taken from a new page with
    // the same seed and thus the same animation.
    PageRun* fresh = open("full9.tmx", seedWithBit(0, 81));
    // The last row lands at 2.5 + 0.18 * 8 = 3.94 s and its squash takes another 0.5 + 0.3 s,
    // which gives 4.74 s.
    const std::map<int, unsigned> landed = landings(fresh, frameAfter(4.74) + 2);
    ASSERT_EQ(landed.size(), 81u);
    for (auto [tag, frame] : landed) {
        // 1.5 s up, 1 s down and 0.18 s more for each row; tag % 20 is the row. Tag 43 is row 3,
        // so it is due at 2.5 + 0.54 = 3.04 s.
        const double expected = 1.5 + 1.0 + 0.18 * (tag % 20);
        EXPECT_THAT(frame,
                    testing::AllOf(testing::Ge(frameAfter(expected)), testing::Le(frameAfter(expected) + 1)))
            << "tag " << tag;
    }
    EXPECT_THAT(landed.at(0), testing::AllOf(testing::Ge(frameAfter(2.5)), testing::Le(frameAfter(2.5) + 1)));
    EXPECT_THAT(landed.at(8),
                testing::AllOf(testing::Ge(frameAfter(3.94)), testing::Le(frameAfter(3.94) + 1)));
    // After the squash (0.7 in 0.5 s, back in 0.3 s) the whole board stands still by 4.74 s.
    for (engine::Node* sprite : fresh->pieceLayer->getChildren()) {
        EXPECT_TRUE(sprite->isVisible());
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_TRUE(near(sprite->getPosition(), fresh->TagConverPoint(sprite->getTag())));
    }
    // Checks that the animations have really ended, since a piece could also pass through its
    // resting place and scale while still moving.
    EXPECT_EQ(fresh->pieceLayer->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelStart, SquashAfterTheLanding) {
    PageRun* page = open("full9.tmx", seedWithBit(0, 81));
    engine::Node* top = page->pieceLayer->getChildByTag(0);
    // Tag 0 is in row 0 and lands at 2.5 s, so its squash is deepest at 3 s. The way back covers
    // 0.3 in 0.3 s, about 0.017 a frame, so the tolerance of 0.02 leaves room for roughly one
    // frame.
    stage(frameAfter(2.5 + 0.5) + 1);
    EXPECT_NEAR(top->getScaleX(), 0.7f, 0.02f);
    run(frameAfter(0.3));
    EXPECT_FLOAT_EQ(top->getScaleX(), 1.0f);
}

TEST_F(LevelStart, SlideInBringsOddRowsFromTheLeftAndEvenRowsFromTheRight) {
    PageRun* page = open("full9.tmx", seedWithBit(1, 81));
    ASSERT_NE(page, nullptr);
    // Column 4 is the middle of the nine, so both sprites are equally far from the left and right
    // edges.
    engine::Node* even = page->pieceLayer->getChildByTag(20 * 4);     // row 0
    engine::Node* odd = page->pieceLayer->getChildByTag(20 * 4 + 1);  // row 1
    const Vec2 evenHome = even->getPosition(), oddHome = odd->getPosition();
    stage(1);
    run(frameAfter(0.4) - 1);
    // At 0.4 s both rows are still away, on opposite sides, and the unchanged height below shows
    // that the slide is purely horizontal.
    EXPECT_LT(odd->getPositionX(), oddHome.x - 1000);
    EXPECT_GT(even->getPositionX(), evenHome.x + 300);
    EXPECT_EQ(odd->getPositionY(), oddHome.y);

    PageRun* fresh = open("full9.tmx", seedWithBit(1, 81));
    // Even rows land last, at 2.5 s, and the 0.8 s squash brings the end to 3.3 s.
    const std::map<int, unsigned> landed = landings(fresh, frameAfter(3.3) + 2);
    ASSERT_EQ(landed.size(), 81u);
    for (auto [tag, frame] : landed) {
        // 20 * column is even, so the tag is odd exactly when the row is: tag 81 is row 1, column
        // 4, and lands at 1.5 s.
        const double expected = tag % 2 == 1 ? 1.5 : 2.5;
        EXPECT_THAT(frame,
                    testing::AllOf(testing::Ge(frameAfter(expected)), testing::Le(frameAfter(expected) + 1)))
            << "tag " << tag;
    }
    for (engine::Node* sprite : fresh->pieceLayer->getChildren()) EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(fresh->pieceLayer->getNumberOfRunningActions(), 0u);
    // The page itself is checked as well as the piece layer, so no sequence of the opening is left
    // running on it.
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelStart, CoversComeInWithTheirPieces) {
    for (unsigned bit : {0u, 1u}) {
        SCOPED_TRACE(bit ? "slide-in" : "drop-in");
        // This map has 43 cells with random pieces, so the 44th draw picks the animation; both
        // kinds are tried.
        PageRun* page = open("every_layer.tmx", seedWithBit(bit, 43));  // 43 random pieces first
        ASSERT_NE(page, nullptr);
        // Tag 21 is row 1, column 1, a cell with both a lock and a piece.
        engine::Node* lock = page->coverLayer->getChildByTag(21);
        engine::Node* piece = page->pieceLayer->getChildByTag(21);
        stage(1);
        for (double seconds : {0.2, 1.0, 1.6, 2.6}) {
            // The times count from the level start, so the frames already run are taken off. They
            // must rise, because the unsigned difference would otherwise wrap round to a huge
            // number of frames.
            run(frameAfter(seconds) - framesRun());
            // Exact equality, unlike near(): a lock must move in step with its piece in every
            // sampled frame, or it would visibly slip off it.
            EXPECT_EQ(lock->getPosition(), piece->getPosition()) << seconds;
            EXPECT_EQ(lock->isVisible(), piece->isVisible()) << seconds;
            EXPECT_EQ(lock->getScaleX(), piece->getScaleX()) << seconds;
        }
        run(frameAfter(4.74) - framesRun() + 1);
        EXPECT_TRUE(lock->isVisible());
        EXPECT_TRUE(near(lock->getPosition(), page->TagConverPoint(21)));
    }
}

TEST_F(LevelStart, GoalPresentationThenInputOpens) {
    PageRun* page = open("every_layer.tmx");  // goals 3: 10, 8: 1, 12: 1, 21: 1
    ASSERT_NE(page, nullptr);
    stage(frameAfter(0.7) + 1);
    // The reference keeps the layer alive after the screen removes it, so its parent can still be
    // read at the end.
    engine::RefPtr<engine::Node> goalLayer;
    for (engine::Node* child : page->hudLayer->getChildren()) {
        // The layer carries no tag of its own, so it is found by its height 6 together with the
        // invalid tag. Height alone would not do: the goal icons that later rest on the HUD have
        // it too, with tags 6 to 9.
        if (child->getLocalZOrder() == 6 && child->getTag() == engine::Node::INVALID_TAG) goalLayer = child;
    }
    ASSERT_TRUE(goalLayer);
    engine::Node* board = goalLayer->getChildren().back();
    EXPECT_TRUE(shows(board, "p6-01.png1"));
    EXPECT_TRUE(near(board->getPosition(), vv_gateGetPositionOfPng1InScreen("p6-01.png1")));
    // Children are placed in the board's own coordinates, where its middle is half its content
    // size.
    const Vec2 centre(board->getContentSize().width / 2, board->getContentSize().height / 2);
    const int types[] = {3, 8, 12, 21};
    // Sorted, these are -120, -40, 40 and 120: four icons 80 apart around the middle, the first
    // goal just right of it.
    const float offsets[] = {40, -40, 120, -120};
    const char* numbers[] = {"10", "1", "1", "1"};
    for (int i = 1; i <= 4; ++i) {
        engine::Node* icon = board->getChildByTag(i);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getUserData(), types[i - 1]);
        EXPECT_TRUE(shows(icon, PageRun::getGoalname(types[i - 1])));
        EXPECT_EQ(icon->getPosition(), centre + Vec2(offsets[i - 1], 0));
        EXPECT_EQ(dynamic_cast<engine::Label*>(icon->getChildByTag(1))->getString(), numbers[i - 1]);
    }
    // Input opens when the presentation has ended (3.7 s) and the opening's last row has landed: the
    // drop-in of this eight-row board lands it at 3.76 s, the slide-in at 2.5 s.
    const engine::Node* first = page->pieceLayer->getChildren().front();
    // The seed is not chosen here, so the animation is recognised by its movement: at 0.7 s a
    // dropping piece is above its cell, while a sliding one keeps its height. This must be read
    // before the pieces land.
    const bool dropIn = first->getPosition().y > page->TagConverPoint(first->getTag()).y + 1;
    // The later of the two ends counts. Row 7 of the drop-in lands at 2.5 + 1.26 = 3.76 s, after
    // the presentation; the slide-in is home long before 3.7 s.
    const double opens = dropIn ? 2.5 + 0.18 * 7 : 3.7;
    // Stops two frames early with input still closed, then runs three, so the opening is pinned to
    // a window of three frames.
    run(frameAfter(opens) - framesRun() - 2);
    EXPECT_FALSE(page->inputOpen);
    run(3);
    EXPECT_TRUE(page->inputOpen);
    EXPECT_EQ(goalLayer->getParent(), nullptr);
    const Vec2 panel = page->hudLayer->getChildByTag(3)->getPosition();
    for (int i = 1; i <= 4; ++i) {
        // Icon i arrives on the HUD under tag i + 5, which leaves tag 3 to the counter panel.
        engine::Node* icon = page->hudLayer->getChildByTag(i + 5);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getLocalZOrder(), 6);
        EXPECT_FLOAT_EQ(icon->getScaleX(), 0.72f);
        // The icons rest in a row that starts 0.44 of the screen width left of the panel, 60
        // apart: the third stands 120 right of the first.
        const Vec2 rest = panel - Vec2(0.44f * vv_dsWidth(), 0) + Vec2(60.0f * static_cast<float>(i - 1), 0);
        EXPECT_TRUE(near(icon->getPosition(), rest)) << i;
        EXPECT_TRUE(near(page->goalIconPositions[i - 1], rest));
    }
    EXPECT_EQ(page->shownGoalQuantities[0], 10);
    EXPECT_EQ(page->remainingGoals.goals, page->levelData.goals);
}

TEST_F(LevelStart, TouchesCountOnlyOnceInputIsOpenAndOnTheBoard) {
    PageRun* page = open("colours_256.tmx");
    // Tag 2 + 20 * 1 = 22. A cell other than the top left is needed, because tappedCell stays 0
    // when a touch is refused and 0 is also that corner's tag.
    const int cell = PageRun::ColandRowChangeTag(2, 1);
    stage(frameAfter(1.0));
    const Vec2 onScreen = page->boardLayer->convertToWorldSpace(page->TagConverPoint(cell));
    headless_->tap(onScreen);
    EXPECT_EQ(page->tappedCell, 0);
    run(frameAfter(3.0));
    ASSERT_TRUE(page->inputOpen);
    // The refused tap comes before the accepted one, while tappedCell is still 0; afterwards it
    // would hold 22 and prove nothing.
    headless_->tap(page->boardLayer->convertToWorldSpace({-10, 10}));  // off the board: refused
    EXPECT_EQ(page->tappedCell, 0);
    headless_->tap(onScreen);
    EXPECT_EQ(page->tappedCell, cell);
}

TEST_F(LevelStart, MovesAndTimeCounters) {
    PageRun* moves = open("colours_256.tmx");
    stage(2);
    PageData::getInstance()->movesUsed = 3;
    // The count is changed from outside, so a frame must run before the label follows: three moves
    // used leave 7.
    run(1);
    EXPECT_EQ(dynamic_cast<engine::Label*>(moves->hudLayer->getChildByTag(3)->getChildByTag(1))->getString(),
              "7");

    PageData::getInstance()->movesUsed = 0;
    PageRun* timed = open("colours_1456.tmx");  // 90 s
    auto* counter = dynamic_cast<engine::Label*>(timed->hudLayer->getChildByTag(3)->getChildByTag(1));
    EXPECT_TRUE(shows(timed->hudLayer->getChildByTag(3), "p6-03-01.png1"));
    EXPECT_EQ(counter->getString(), "01:30");
    EXPECT_EQ(PageData::getInstance()->timeLimit, 90);
    // The first second is counted 2 s after the start. Two frames before that nothing is used;
    // three frames later it is 1 and the label has gone from 01:30 to 01:29. The next second
    // follows 1 s on.
    stage(frameAfter(2.0) - 2);
    EXPECT_EQ(PageData::getInstance()->secondsUsed, 0);
    run(3);
    EXPECT_EQ(PageData::getInstance()->secondsUsed, 1);
    EXPECT_EQ(counter->getString(), "01:29");
    run(frameAfter(1.0) - 1);
    EXPECT_EQ(counter->getString(), "01:28");
}

TEST_F(LevelStart, PreLevelBombsOnABoardWithTooFewPlainCells) {
    PageData* data = PageData::getInstance();
    // All three bombs are chosen, but the map has only two cells for them, so one must go back to
    // the player's stock.
    data->bombChosen = {1, 1, 1};
    data->bombCount = {2, 2, 2};
    PageRun* page = open("two_plain.tmx");  // plain unlocked cells: 0 and 42 only
    ASSERT_NE(page, nullptr);
    // The code under the lock is kept to show at the end that no bomb took that cell.
    const std::intptr_t locked = page->pieceLayer->getChildByTag(21)->getUserData();
    stage(frameAfter(3.7) + 2);
    // The presentation is over by now, but input stays shut while the launcher is still placing
    // bombs.
    EXPECT_FALSE(page->inputOpen);
    EXPECT_EQ(data->bombChosen, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(data->bombCount, (std::array<std::int32_t, 3>{2, 2, 3}));  // the third found no cell
    EXPECT_NE(page->pieceLayer->getChildByTag(PageRun::kBombLauncherTag), nullptr);
    run(frameAfter(0.5 + 1.7) + 2);
    EXPECT_TRUE(page->inputOpen);
    EXPECT_EQ(page->pieceLayer->getChildByTag(PageRun::kBombLauncherTag), nullptr);
    // Which bomb goes to which cell is random, so the codes are compared as a set. A sudoku bomb
    // (24) must be there, and the other is a line bomb of either direction, 22 or 23.
    const std::set<int> bombs = {static_cast<int>(page->pieceLayer->getChildByTag(0)->getUserData()),
                                 static_cast<int>(page->pieceLayer->getChildByTag(42)->getUserData())};
    EXPECT_TRUE(bombs.contains(24));
    EXPECT_TRUE(bombs.contains(22) || bombs.contains(23));
    EXPECT_EQ(page->pieceLayer->getChildByTag(21)->getUserData(), locked);
}

// The cells a pre-level bomb may take: a random piece at the start, no lock, not taken yet, and not a
// cell a pending guide needs (the prop guide cell in the prop levels, the two preset bombs of level 5).
TEST_F(LevelStart, PreLevelBombCellsAvoidLocksTakenCellsAndGuideCells) {
    struct Case {
        const char* file;
        int level;
        std::set<int> never;
    } cases[] = {
        {"every_layer.tmx",
         1,
         {0, 127, 21, 2, 22, 42, 62, 82, 3, 23, 43, 63, 83, 103}},  // holes, lock, things
        {"full9.tmx", 5, {43, 63}},                                 // level 5 with its guide pending
        {"full9.tmx", 8, {64}},                                     // a prop level with its guide pending
        {"full9.tmx", 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << ", level " << c.level);
        PageData::getInstance()->currentLevel = c.level;
        PageRun* page = open(c.file, 5);
        std::set<int> drawn;
        const PageRun::TagSet taken = {20};  // an earlier bomb's cell
        // With at most 81 cells, 1000 even draws would miss a wrongly allowed one with a chance of
        // about (80/81)^1000, a few in a million, so absence here is good evidence.
        for (int i = 0; i < 1000; ++i) drawn.insert(page->createStartBomb(taken));
        EXPECT_FALSE(drawn.contains(20));
        // -1 would mean that no cell was found, which must not happen while free cells remain.
        EXPECT_FALSE(drawn.contains(-1));
        for (int tag : c.never) EXPECT_FALSE(drawn.contains(tag)) << tag;
        for (int tag : drawn) EXPECT_TRUE(page->levelData.normal[tag % 20][tag / 20]) << tag;
        // The counter-check on the same map: outside the guide levels, cells 64 and 43 are drawn,
        // so it is the pending guide that rules them out and not the board.
        if (c.never.empty()) {
            EXPECT_TRUE(drawn.contains(64) && drawn.contains(43));
        }
    }
}

TEST_F(LevelStart, RefusedLevelReturnsToTheScreenBelow) {
    PageData* data = PageData::getInstance();
    // Bombs one and three are chosen and their counts stand one lower; the refusal must give back
    // exactly these, turning 2, 3, 2 into 3, 3, 3.
    data->bombChosen = {1, 0, 1};
    data->bombCount = {2, 3, 2};
    data->afterTips = 2;
    // Both this and afterTips start at values different from those expected after the return, so
    // leaving them untouched would fail.
    data->mapArrival = data->arriveNext;
    engine::RefPtr<VVScene> below = VVScene::create();
    below->setSceneName("Below");
    // The lower scene has to be running before the level is opened and pushed; it is what the
    // refused level returns to.
    scene_ = below;
    stage(2);
    PageRun* page = open("too_many_goals.tmx");
    ASSERT_NE(page, nullptr);
    // Refusal happens while the screen is being built: already before any frame of it runs there
    // is no piece layer, one message box was asked for and the bombs are back.
    EXPECT_TRUE(page->levelRefused);
    EXPECT_EQ(page->pieceLayer, nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(data->bombCount, (std::array<std::int32_t, 3>{3, 3, 3}));
    EXPECT_EQ(data->bombChosen, (std::array<std::uint8_t, 3>{0, 0, 0}));
    vv_scenePush(scene_.get());
    run(frameAfter(PageRun::kRefusalSeconds) + 2);
    EXPECT_EQ(vv_sceneGetRunning(), below.get());
    EXPECT_EQ(data->afterTips, 1);
    EXPECT_EQ(data->mapArrival, data->arriveBack);
    // A refused level costs no life.
    EXPECT_EQ(data->lives, 5);
}

TEST_F(LevelStart, RefusedLevelWithNothingBelowStaysOnItsNotice) {
    for (const char* file : {"too_many_goals.tmx", "/no/such/folder/TiledMap7.tmx"}) {
        SCOPED_TRACE(file);
        // The boxes add up across cases, so they are emptied before each to count just one.
        boxes().clear();
        PageRun* page = open(file);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->levelRefused);
        EXPECT_EQ(boxes().size(), 1u);
        // Waits half a second past the moment at which a level with a scene below would have left.
        stage(frameAfter(PageRun::kRefusalSeconds) + 30);
        EXPECT_EQ(vv_sceneGetRunning(), scene_.get());
        EXPECT_FALSE(engine::Director::getInstance()->isEnded());
        EXPECT_EQ(page->hudLayer->getChildrenCount(), 2u);  // background and notice
    }
}

// Real pixels of the offscreen renderer once the opening is over: frames with and without the piece
// layer (and the cell layer) differ exactly where the board has pieces (and cells).
TEST_F(LevelStart, DrawnBoardShowsEachPieceInItsCell) {
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer, nullptr);
    engine::attachRendererToView(*engine::Director::getInstance()->getView(), *renderer);
    PageRun* page = open("every_layer.tmx");
    // Waits for the later end of the two openings, when no piece is moving or squashed.
    stage(frameAfter(4.74) + 2);
    const engine::Image full = engine::captureFrame(*renderer);
    // Layers are hidden one after another and stay hidden, so each picture lacks one kind of thing
    // more than the last: first pieces and locks, then cells.
    page->pieceLayer->setVisible(false);
    page->coverLayer->setVisible(false);
    const engine::Image cellsOnly = engine::captureFrame(*renderer);
    page->cellLayer->setVisible(false);
    const engine::Image bare = engine::captureFrame(*renderer);
    ASSERT_FALSE(full.empty());
    auto pixel = [](const engine::Image& image, Vec2 point) {
        // Image rows count from the top and screen points from the bottom: height 0 is row 1279 of
        // the 1280.
        return image.pixelAt(static_cast<int>(point.x), 1279 - static_cast<int>(point.y));
    };
    auto same = [](engine::Color4B a, engine::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const int tag = PageRun::ColandRowChangeTag(row, column);
            // A point on the piece's body, beside its white mark.
            const Vec2 point =
                page->boardLayer->convertToWorldSpace(page->TagConverPoint(tag) + Vec2(-26, 0));
            // The sprite pointer becomes a flag: a cell can be on the board and still have no
            // piece, so pieces and holes are checked separately.
            const bool hole = page->holeCells.contains(tag), piece = page->pieceLayer->getChildByTag(tag);
            EXPECT_EQ(same(pixel(full, point), pixel(cellsOnly, point)), !piece);
            EXPECT_EQ(same(pixel(cellsOnly, point), pixel(bare, point)), hole);
        }
    }
}

TEST_F(LevelStart, EveryBuiltLevelStartsWithASoundBoard) {
    PageData* data = PageData::getInstance();
    for (int level = 1; level <= PageData::kLevelCount; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        data->currentLevel = level;
        // The level number is the seed, so a failing level gives the same board on every run.
        vv_randSeed(static_cast<std::uint32_t>(level));
        scene_ = PageRun::createScene();
        auto* page = dynamic_cast<PageRun*>(scene_->getChildren().front());
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->levelRefused);
        const engine::Size size = page->levelData.getMapSize();
        for (engine::Layer* layer : {page->pieceLayer, page->coverLayer}) {
            // A new set for each layer: a lock and its piece may share a cell, but two sprites of
            // one layer may not.
            std::set<int> tags;
            for (engine::Node* child : layer->getChildren()) {
                const int tag = child->getTag();
                EXPECT_TRUE(tags.insert(tag).second) << "two sprites in cell " << tag;
                const int row = tag % 20, column = tag / 20;
                // These stop the test before a tag outside the map is used as an index into back.
                // Height counts rows and width columns.
                ASSERT_LT(static_cast<float>(row), size.height);
                ASSERT_LT(static_cast<float>(column), size.width);
                EXPECT_TRUE(page->levelData.back[row][column]) << "a sprite in the hole " << tag;
                EXPECT_NE(page->cellLayer->getChildByTag(tag), nullptr);
            }
        }
        EXPECT_EQ(page->remainingGoals.goals, page->levelData.goals);
        // No frames run in this loop, so the pool is drained by hand; otherwise the released
        // objects of all the levels would pile up until the end.
        engine::AutoreleasePool::current().drain();
    }
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
