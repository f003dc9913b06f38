// The board's keyboard cursor and hover highlight on a level screen drawn from a picture: the cursor
// starts on the centre cell, stops at the edges and taps through the real touch path (a move counted, the
// group gone); the hover shows the group a tap would clear, nothing for a lone piece, off the board or
// while input is closed, and leaves the board's working sets as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/BoardPointer.h"
#include "board_screen.h"

namespace {

using page_run_test::BoardScreen;
using page_run_test::codeAt;
using page_run_test::tagOf;

const board_file::Board kBoard{.cells = {"1123", "1456", "2345", "3456"}, .pieceTypes = {4}};

class BoardPointer : public BoardScreen {
protected:
    engine::Vec2 worldOf(PageRun* page, int tag) {
        return page->boardLayer->convertToWorldSpace(page->TagConverPoint(tag));
    }
};

TEST_F(BoardPointer, CursorMovesWithinTheBoardAndTapsItsCell) {
    PageRun* page = start(kBoard);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(boardpointer::runningLevelScreen(), page);
    EXPECT_EQ(boardpointer::cursorCell(*page), -1);
    boardpointer::pressCursor(*page);  // hidden: no finger goes down
    boardpointer::moveCursor(*page, 0, 0);
    EXPECT_EQ(boardpointer::cursorCell(*page), tagOf(2, 2));
    boardpointer::moveCursor(*page, 5, -7);  // stops at the top-right corner
    EXPECT_EQ(boardpointer::cursorCell(*page), tagOf(0, 3));
    for (int i = 0; i < 4; ++i) boardpointer::moveCursor(*page, -1, 0);
    EXPECT_EQ(boardpointer::cursorCell(*page), tagOf(0, 0));

    // Down on press, up on release: the three 1s at the top left go and one move counts.
    boardpointer::pressCursor(*page);
    run(1);
    EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
    boardpointer::releaseCursor(*page);
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
    EXPECT_FALSE(page->inputOpen);
    boardpointer::releaseCursor(*page);  // a second lift taps nothing
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
    ASSERT_TRUE(untilInputOpen(page));
}

TEST_F(BoardPointer, HoverShowsTheGroupATapWouldClearOnlyWhileInputIsOpen) {
    PageRun* page = start(kBoard);
    ASSERT_NE(page, nullptr);
    const std::vector<int> group{tagOf(0, 0), tagOf(1, 0), tagOf(0, 1)};
    std::vector<int> sorted = group;
    std::sort(sorted.begin(), sorted.end());
    page->visitedSet = {999};  // the working sets are left as found
    boardpointer::pointAt(*page, worldOf(page, tagOf(1, 0)));
    EXPECT_EQ(boardpointer::hoveredCells(*page), sorted);
    EXPECT_EQ(page->visitedSet, PageRun::TagSet{999});
    EXPECT_TRUE(page->clearedGroup.empty());
    page->visitedSet.clear();

    boardpointer::pointAt(*page, worldOf(page, tagOf(3, 3)));  // a lone piece
    EXPECT_TRUE(boardpointer::hoveredCells(*page).empty());
    boardpointer::pointAt(*page, engine::Vec2(-500, -500));  // off the board
    EXPECT_TRUE(boardpointer::hoveredCells(*page).empty());

    // Closed input hides the highlight at the next frame, even with the pointer still.
    boardpointer::pointAt(*page, worldOf(page, tagOf(0, 0)));
    EXPECT_EQ(boardpointer::hoveredCells(*page).size(), 3u);
    page->inputOpen = false;
    run(1);
    EXPECT_TRUE(boardpointer::hoveredCells(*page).empty());
    page->inputOpen = true;
    run(1);
    EXPECT_EQ(boardpointer::hoveredCells(*page).size(), 3u);
    boardpointer::pointAt(*page, std::nullopt);  // left the window
    EXPECT_TRUE(boardpointer::hoveredCells(*page).empty());
    EXPECT_EQ(codeAt(page, tagOf(0, 0)), 1);  // hovering changes nothing on the board
}

}  // namespace
