// One turn of the level screen on small fixture boards, through the real touch path: which taps count,
// what a group clears and leaves, how pieces fall (through holes, held up by blockers), what the refill
// makes, the step-limit counter, the cue marks, the dead-board test and the shuffle, goal flights and
// the end of a level. Boards are written as real level files from a picture (board_file.h).
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "board_screen.h"
#include "engine/render/SpriteFrameCache.h"
#include "page_run_fixture.h"

namespace {

using board_file::Board;
using page_run_test::audio;
using page_run_test::codeAt;
using page_run_test::played;
using page_run_test::tagOf;

// Piece-layer codes of the cells on the board (leaving sprites excluded).
std::map<int, int> pieceCodes(const PageRun* page) {
    // The tag is the key, so two sprites left on one cell would show up as a single entry. Leaving
    // sprites share one tag that stands for no cell, and direct children that are not sprites have
    // no piece code, so both are skipped.
    std::map<int, int> codes;
    for (engine::Node* child : page->pieceLayer->getChildren()) {
        if (child->getTag() != PageRun::kLeavingTag && dynamic_cast<engine::Sprite*>(child))
            codes[child->getTag()] = static_cast<int>(child->getUserData());
    }
    return codes;
}

using Turn = page_run_test::BoardScreen;

TEST_F(Turn, APairClearsCountsAMoveAndTheColumnsCloseUp) {
    // The only group is the pair of 3s at the bottom left. A piece type count of 4 goes with
    // refills of code 4, which makes the top row predictable.
    Board board{.cells = {"121", "212", "331"}, .pieceTypes = {4}};
    PageRun* page = start(board);
    ASSERT_TRUE(playTurn(page, tagOf(2, 0)));
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
    // Each cleared piece is worth 100, so the pair gives 200.
    EXPECT_EQ(PageData::getInstance()->score, 200);
    EXPECT_EQ(played("connect_3.wav"), 2);
    const std::map<int, int> expected = {
        {tagOf(0, 0), 4}, {tagOf(1, 0), 1}, {tagOf(2, 0), 2},  // column 0 fell one row, refilled blue
        {tagOf(0, 1), 4}, {tagOf(1, 1), 2}, {tagOf(2, 1), 1},  // column 1 the same
        {tagOf(0, 2), 1}, {tagOf(1, 2), 2}, {tagOf(2, 2), 1}};
    EXPECT_EQ(pieceCodes(page), expected);
    // The codes only prove that the tags were updated. Comparing positions also proves that each
    // sprite has reached the place its tag stands for.
    for (const auto& [tag, code] : expected) {
        const engine::Node* piece = page->pieceLayer->getChildByTag(tag);
        EXPECT_EQ(piece->getPosition(), page->TagConverPoint(tag)) << tag;
    }
}

TEST_F(Turn, TapsThatFindNoGroupCountNothingAndLeaveInputOpen) {
    // The two 3s in the last column touch, but the upper one is locked. Neither can start a group:
    // the locked one refuses the tap and the free one has no other partner.
    Board board{.cells = {"12W", "213", "WW3"}, .covers = {"   ", "  L", "   "}};
    PageRun* page = start(board);
    const auto before = pieceCodes(page);
    // In order: a lone piece, an obstacle, the locked 3, the free 3 below it, a cell in row 5 of a
    // three-row board, and a tag that is no cell at all.
    for (int tag : {tagOf(0, 0), tagOf(0, 2), tagOf(1, 2), tagOf(2, 2), 5 * 20 + 1, -1}) {
        tapCell(page, tag);
        // A turn reopens input after about 36 frames, so after 60 the open flag alone would not
        // reveal a tap that was wrongly accepted. The move count, score and unchanged board
        // checked after the loop do that.
        run(60);
        EXPECT_TRUE(page->inputOpen) << tag;
    }
    EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
    EXPECT_EQ(PageData::getInstance()->score, 0);
    EXPECT_EQ(pieceCodes(page), before);
}

TEST_F(Turn, TheSpecialPieceOfAGroupStandsInTheTappedCell) {
    struct Case {
        std::string bottomRow;
        int column;  // tapped, in the bottom row
        std::vector<int> specials;
    } cases[] = {
        {"3333", 1, {}},                         // four: nothing
        {"33333", 4, {22, 23}},                  // five: a line bomb, its direction one random bit
        {"3333333", 0, {24}},                    // seven: sudoku bomb
        {"333333333", 8, {27}},                  // nine: the red colour bomb
    };
    for (const Case& c : cases) {
        // The two rows above alternate 1 5 1 5 and 4 2 4 2, so nothing matches sideways or
        // downwards and the bottom row is the only group, whatever its width.
        std::string top(c.bottomRow.size(), '1'), middle;
        for (std::size_t i = 0; i < c.bottomRow.size(); ++i) middle += i % 2 ? '2' : '4';
        for (std::size_t i = 1; i < top.size(); i += 2) top[i] = '5';
        Board board{.cells = {top, middle, c.bottomRow}, .pieceTypes = {6}};
        PageRun* page = start(board);
        ASSERT_TRUE(playTurn(page, tagOf(2, c.column))) << c.bottomRow;
        const int tapped = codeAt(page, tagOf(2, c.column));
        if (c.specials.empty()) {
            // Without a special, the middle piece drops into the tapped cell. That row has 4 in
            // even columns and 2 in odd ones, so column 1 gives 4 - 2 = 2.
            EXPECT_EQ(tapped, 4 + (c.column % 2 ? -2 : 0)) << "the piece above fell in";
        } else {
            EXPECT_THAT(c.specials, testing::Contains(tapped)) << c.bottomRow;
            // The special fills the bottom cell, so the middle piece above it has nowhere to fall
            // and must still be in row 1.
            EXPECT_EQ(codeAt(page, tagOf(1, c.column)), c.column % 2 ? 2 : 4) << "held up by the special";
        }
        EXPECT_EQ(PageData::getInstance()->score, 100 * static_cast<int>(c.bottomRow.size()));
        // PageData is a single shared instance, so without this reset the next case would add its
        // score to this one and miss its exact expected value.
        PageData::getInstance()->score = 0;
        PageData::getInstance()->movesUsed = 0;
    }
}

TEST_F(Turn, PiecesFallThroughHolesAndLandOnTheFirstFreeCells) {
    // Column 0: a hole in row 2; rows 5 and 6 are the red pair that is tapped.
    Board board{.cells = {"12", "21", " 2", "41", "52", "31", "32", "61", "12"}, .pieceTypes = {6}};
    PageRun* page = start(board);
    ASSERT_TRUE(playTurn(page, tagOf(5, 0)));
    // With rows 5 and 6 empty, the column closes up from the bottom: 5 goes from row 4 to 6, 4
    // from row 3 to 5, 2 from row 1 to 4 and 1 from row 0 to 3. The last two pass the hole.
    EXPECT_EQ(codeAt(page, tagOf(5, 0)), 4);
    EXPECT_EQ(codeAt(page, tagOf(6, 0)), 5);
    EXPECT_EQ(codeAt(page, tagOf(3, 0)), 1);
    EXPECT_EQ(codeAt(page, tagOf(4, 0)), 2);
    EXPECT_EQ(codeAt(page, tagOf(7, 0)), 6);
    EXPECT_EQ(codeAt(page, tagOf(8, 0)), 1);
    // Four pieces fill rows 3 to 6, which leaves rows 0 and 1 for new pieces of code 6. The hole
    // in row 2 must not receive one.
    EXPECT_EQ(codeAt(page, tagOf(0, 0)), 6);
    EXPECT_EQ(codeAt(page, tagOf(1, 0)), 6);
    EXPECT_EQ(page->pieceLayer->getChildByTag(tagOf(2, 0)), nullptr);
}

TEST_F(Turn, ABlockerHoldsUpItsColumnAndTheCellsBelowStayEmpty) {
    struct Case {
        const char* name;
        std::vector<std::string> cells, covers;
    } cases[] = {
        {"locked piece", {"14", "25", "35", "36"}, {"  ", "L ", "  ", "  "}},  // a pair is left: no shuffle
        {"wall of another colour", {"14", "A5", "35", "36"}, {}},
    };
    for (const Case& c : cases) {
        // In both cases the 3s in rows 2 and 3 of column 0 are cleared, and the piece in row 1
        // cannot move. The 1 above it stays too, and no refill reaches the two empty cells
        // beneath.
        Board board{.cells = c.cells, .covers = c.covers, .pieceTypes = {6}};
        PageRun* page = start(board);
        ASSERT_TRUE(playTurn(page, tagOf(2, 0))) << c.name;
        EXPECT_EQ(codeAt(page, tagOf(0, 0)), 1) << c.name;
        EXPECT_NE(page->pieceLayer->getChildByTag(tagOf(1, 0)), nullptr) << c.name;
        EXPECT_EQ(page->pieceLayer->getChildByTag(tagOf(2, 0)), nullptr) << c.name;
        EXPECT_EQ(page->pieceLayer->getChildByTag(tagOf(3, 0)), nullptr) << c.name;
        EXPECT_EQ(codeAt(page, tagOf(0, 1)), 4) << c.name << ": the next column is untouched";
    }
}

TEST_F(Turn, TheTouchIsTheLiftedFingerAndOnlyCountsWhenItWentDownWithInputOpen) {
    Board board{.cells = {"121", "212", "331"}, .pieceTypes = {4}};
    PageRun* page = start(board);
    // The page is captured by reference because it is replaced further down; the same lambda then
    // converts points for the new page.
    auto point = [&page](int tag) { return page->boardLayer->convertToWorldSpace(page->TagConverPoint(tag)); };

    page->inputOpen = false;  // down while closed, up after it opened: refused entirely
    headless_->touchDown(point(tagOf(2, 0)));
    run(1);
    page->inputOpen = true;
    headless_->touchUp(point(tagOf(2, 0)));
    run(60);
    EXPECT_EQ(PageData::getInstance()->movesUsed, 0);

    headless_->touchDown(point(tagOf(0, 0)));  // down on a lone piece, lifted over the pair
    headless_->touchMove(point(tagOf(2, 1)));
    headless_->touchUp(point(tagOf(2, 1)));
    ASSERT_TRUE(untilInputOpen(page));
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);

    // The previous step used up the red pair, so a fresh board is needed for the cancelled touch
    // to have a group to clear.
    board.cells = {"121", "212", "331"};
    page = start(board);
    PageData::getInstance()->movesUsed = 0;
    headless_->touchDown(point(tagOf(0, 0)));  // a cancelled touch acts as a lift at its last point
    headless_->touchMove(point(tagOf(2, 0)));
    headless_->touchCancel();
    ASSERT_TRUE(untilInputOpen(page));
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
}

TEST_F(Turn, InputStaysClosedForTheWholeTurnAndReopensAtSixTenths) {
    Board board{.cells = {"121", "212", "331"}, .pieceTypes = {4}};
    PageRun* page = start(board);
    tapCell(page, tagOf(2, 0));
    // Counting starts once the tap has been delivered, so frames spent on the tap itself are not
    // part of the measured time.
    const unsigned tapped = framesRun();
    EXPECT_FALSE(page->inputOpen);
    ASSERT_TRUE(untilInputOpen(page));
    // 36 frames at 60 per second are the 0.6 seconds of the turn; the tolerance allows for two
    // frames of rounding either way.
    EXPECT_NEAR(static_cast<int>(framesRun() - tapped), 36, 2);
}

TEST_F(Turn, StepLimitCounterCountsDownFlashesRedAndWarnsOnce) {
    Board board{.cells = {"a1b", "212", "331"}, .pieceTypes = {4}, .newStep = 9, .overPlusmStep = 3};
    PageRun* page = start(board);
    ASSERT_TRUE(StepLimitSquare::_isStepLimitMode);
    EXPECT_EQ(page->getStepLimitSquaer(), (PageRun::TagSet{tagOf(0, 0), tagOf(0, 2)}));
    ASSERT_TRUE(playTurn(page, tagOf(2, 0)));
    EXPECT_EQ(StepLimitSquare::_overPlusmStep, 2);
    EXPECT_EQ(played("step_warning.wav"), 1);
    // The cells are asked for again because the turn moved one of them: the left step-limit piece
    // fell from row 0 to row 1. Child tag 1 is the counter on the piece.
    for (int tag : page->getStepLimitSquaer()) {
        engine::Node* counter = page->pieceLayer->getChildByTag(tag)->getChildByTag(1);
        EXPECT_GT(counter->getNumberOfRunningActions(), 0u);
    }
    // The two moves that take the counter to 1 and 0: the second flashes without the sound.
    audio().calls.clear();
    StepLimitSquare::_overPlusmStep = 1;
    const auto codes = pieceCodes(page);
    // The first turn refilled the tops of columns 0 and 1 with code 4, so a pair of 4s is there to
    // tap. Searching for it avoids fixing its cells here.
    for (const auto& [tag, code] : codes) {
        if (code != 4) continue;
        page->clearedGroup.clear();
        // The arguments are tag, column and row, with the tag being row * 20 + column. The search
        // leaves its results in the page's own sets, so both are emptied again before the real tap
        // runs its own search.
        page->CheckFourSides(tag, tag % 20, tag / 20);
        page->visitedSet.clear();
        const bool pair = page->clearedGroup.size() > 1;
        page->clearedGroup.clear();
        if (pair) {
            tapCell(page, tag);  // the level is lost at 0: input stays closed
            run(60);
            // The codes are a snapshot from before the tap and no longer describe the board, so
            // the search must stop here. Had no pair been found, the counter would still be 1 and
            // the check below would fail.
            break;
        }
    }
    EXPECT_EQ(StepLimitSquare::_overPlusmStep, 0);
    EXPECT_EQ(played("step_warning.wav"), 0);
}

TEST_F(Turn, CueMarksTellTheSpecialPieceOfEachGroup) {
    Board board{.cells = {"333333333", "121212121", "444441212", "555555512"}, .pieceTypes = {6}};
    PageRun* page = start(board);
    page->CuePiece();
    // Gives an empty string for a piece without a mark, and "?" for a mark that shows none of the
    // 18 expected frames, so a missing mark and a wrong one fail differently.
    auto mark = [page](int tag) -> std::string {
        const engine::Node* cue = page->pieceLayer->getChildByTag(tag)->getChildByTag(2);
        if (!cue) return "";
        for (int colour = 1; colour <= 6; ++colour)
            for (int kind = 1; kind <= 3; ++kind) {
                char name[32];
                std::snprintf(name, sizeof name, "p10-0%d-0%d.png1", colour, kind);
                auto* sprite = dynamic_cast<const engine::Sprite*>(cue);
                // The built name carries one extra character at the end, which is cut off for the
                // frame lookup but kept in the returned text. The expected strings below therefore
                // end in it as well.
                if (sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                        std::string(name, std::strlen(name) - 1))))
                    return name;
            }
        return "?";
    };
    EXPECT_EQ(mark(tagOf(0, 4)), "p10-03-03.png1");  // nine reds
    EXPECT_EQ(mark(tagOf(3, 0)), "p10-05-02.png1");  // seven greens
    EXPECT_EQ(mark(tagOf(2, 2)), "p10-04-01.png1");  // five blues
    EXPECT_EQ(mark(tagOf(1, 0)), "");                // lone pieces
    page->CuePiece();                                // redrawn, not doubled
    int marks = 0;
    // The piece has already been marked once by the first call, so a second call that did not
    // remove the old child with tag 2 would give 2 here.
    for (engine::Node* child : page->pieceLayer->getChildByTag(tagOf(0, 0))->getChildren()) marks += child->getTag() == 2;
    EXPECT_EQ(marks, 1);
}

TEST_F(Turn, DeadBoardTest) {
    struct Case {
        const char* name;
        std::vector<std::string> cells, covers;
        bool alive;
    } cases[] = {
        {"checkerboard", {"12", "21"}, {}, false},
        {"one pair", {"11", "23"}, {}, true},
        {"a pair through a lock", {"11", "23"}, {"L ", "  "}, false},
        {"obstacles only and one piece", {"WI", "1N"}, {}, false},
    };
    for (const Case& c : cases) {
        Board board{.cells = c.cells, .covers = c.covers};
        PageRun* page = open(board_file::write(dir_.path().string(), "dead", board), 3);
        stage(2);
        EXPECT_EQ(page->checkBoardIsCanDelete(), c.alive) << c.name;
        // The test looks for groups with the same set that a tap uses, so it must leave nothing
        // behind, whether or not it found a pair.
        EXPECT_TRUE(page->clearedGroup.empty()) << c.name;
    }
}

TEST_F(Turn, TheShuffleKeepsTheColoursAndTheStepLimitCellsAndReopensInput) {
    // No two free neighbours match, yet there are two free 1s and two free 2s, so a rearrangement
    // can produce a pair.
    Board board{.cells = {"12c", "21W", "3 4"}, .covers = {"  L", "   ", "   "}, .newStep = 9, .overPlusmStep = 9};
    PageRun* page = start(board);
    auto colours = [page] {
        std::vector<int> all;
        for (const auto& [tag, code] : pieceCodes(page))
            if (code >= 1 && code <= 6) all.push_back(code);
        // Sorting drops the positions, so the comparison holds for any arrangement of the same
        // colours. The range 1 to 6 leaves out the obstacle, whose code is 12.
        std::ranges::sort(all);
        return all;
    };
    const std::vector<int> before = colours();
    const auto stepCells = page->getStepLimitSquaer();
    page->UpsetBoard();
    EXPECT_FALSE(page->inputOpen);
    ASSERT_TRUE(untilInputOpen(page, 120));
    EXPECT_EQ(colours(), before);
    EXPECT_EQ(page->getStepLimitSquaer(), stepCells);
    EXPECT_EQ(codeAt(page, tagOf(1, 2)), 12) << "obstacles stay";
    EXPECT_NE(page->coverLayer->getChildByTag(tagOf(0, 2)), nullptr) << "the lock stays";
    EXPECT_GE(page->shuffleCount, 1);
}

TEST_F(Turn, APieceOfAnOpenGoalFliesAndTheGoalCountsAtOnce) {
    Board board{.cells = {"121", "212", "331"}, .properties = {{"Move", 5}, {"RedSquareTag", 3}}, .pieceTypes = {4}};
    PageRun* page = start(board);
    tapCell(page, tagOf(2, 0));
    // The goal of 3 less the two tapped pieces leaves 1. It is read before the turn is run to its
    // end, so the count cannot depend on the flights landing.
    EXPECT_EQ(page->remainingGoals.getGoalQuantityByType(3), 1);
    int flying = 0;
    for (engine::Node* child : page->pieceLayer->getChildren()) flying += child->getLocalZOrder() == 6;
    EXPECT_EQ(flying, 2);
    ASSERT_TRUE(untilInputOpen(page));
    run(30);
    // The displayed quantity is a separate value, checked only after further frames have given the
    // flights time to arrive. One piece is still owed, so the level goes on.
    EXPECT_EQ(page->shownGoalQuantities[0], 1);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
}

TEST_F(Turn, TheLevelEndsWonWhenTheGoalsAreMetAndLostWhenTheMovesRunOut) {
    // The goal equals the size of the pair, so one tap meets it with four moves to spare. In the
    // second board the single move clears two of nine, so the moves run out first.
    Board won{.cells = {"121", "212", "331"}, .properties = {{"Move", 5}, {"RedSquareTag", 2}}, .pieceTypes = {4}};
    PageRun* page = start(won);
    tapCell(page, tagOf(2, 0));
    run(120);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Won);
    EXPECT_FALSE(page->inputOpen);
    EXPECT_GE(played("goal.wav"), 1);

    Board lost{.cells = {"121", "212", "331"}, .properties = {{"Move", 1}, {"RedSquareTag", 9}}, .pieceTypes = {4}};
    PageData::getInstance()->movesUsed = 0;  // a new level starts with no move used
    page = start(lost);
    tapCell(page, tagOf(2, 0));
    run(120);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Lost);
    EXPECT_FALSE(page->inputOpen);
    EXPECT_EQ(played("warning_move.wav"), 1);
}

}  // namespace

namespace {

TEST_F(Turn, StepLimitPiecesThatRunOutLoseTheLevel) {
    // No goals or move limit are set, so the loss can only come from the counter going from 1 to
    // 0. There are two step-limit pieces, but the sound is expected once.
    Board board{.cells = {"a1b", "212", "331"}, .pieceTypes = {4}, .newStep = 9, .overPlusmStep = 1};
    PageRun* page = start(board);
    tapCell(page, tagOf(2, 0));
    run(120);
    EXPECT_EQ(StepLimitSquare::_overPlusmStep, 0);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Lost);
    EXPECT_FALSE(page->inputOpen);
    EXPECT_EQ(played("bomb_sudoku.mp3"), 1);
}

}  // namespace

namespace {

// Input reopens 0.6 s into the last move's turn, before that turn's end-of-turn test: a tap in between
// must not count a move beyond the limit.
TEST_F(Turn, NoTapCountsOnceTheMovesAreUsedUp) {
    Board board{.cells = {"1212", "2121", "3344"}, .properties = {{"Move", 1}, {"RedSquareTag", 2}, {"BludeSquareTag", 2}},
                .pieceTypes = {5}};
    PageRun* page = start(board);
    tapCell(page, tagOf(2, 0));
    ASSERT_TRUE(untilInputOpen(page, 60));
    // The pair of 4s lies in columns the first move did not touch, so it is still a valid group.
    // Only the used-up move limit can refuse this tap; if it counted, the move total would be 2.
    tapCell(page, tagOf(2, 2));
    run(120);
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Lost);
}

}  // namespace
