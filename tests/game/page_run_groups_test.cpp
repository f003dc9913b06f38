// Groups on small boards laid out by hand on a 9 x 9 level screen (the fixture level's first fill is
// taken off and the pieces placed through EstablishSquare, shown as after the opening): the flood fill
// through edge neighbours, what stops it, the special piece a group's size earns, the combination code
// of a bomb group, and the obstacles, nuts, locks and bubbles a cleared group hits.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "page_run_fixture.h"

namespace {

using page_run_test::LevelScreen;
using CellSet = PageRun::CellSet;

int tagAt(int row, int column) {
    return PageRun::ColandRowChangeTag(row, column);
}

class Groups : public LevelScreen {
protected:
    void SetUp() override {
        LevelScreen::SetUp();
        page_ = open("full9.tmx");
        ASSERT_NE(page_, nullptr);
        page_->pieceLayer->removeAllChildren();
        page_->coverLayer->removeAllChildren();
        page_->nutWallHits.clear();
    }

    // Lays out the piece layer from rows of characters: '.' empty, '1'-'6' colours, 'W' wood, 'I' ice,
    // 'R' red wall (17), 'B' blue wall (18), 'V' vertical bomb (22).
    void lay(const std::vector<std::string>& rows) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
                const char c = rows[row][column];
                const int code = c >= '1' && c <= '6' ? c - '0'
                                 : c == 'W'           ? 12
                                 : c == 'I'           ? 13
                                 : c == 'R'           ? 17
                                 : c == 'B'           ? 18
                                 : c == 'V'           ? 22
                                                      : 0;
                if (code) piece(code, row, column);
            }
        }
    }
    engine::Node* place(engine::Layer* layer, int code, int row, int column) {
        VVSprite* sprite = VVSprite::create("p9-01.png1");
        page_->EstablishSquare(layer, sprite, code, row, column);
        sprite->setVisible(true);
        return sprite;
    }
    engine::Node* piece(int code, int row, int column) { return place(page_->pieceLayer, code, row, column); }
    engine::Node* cover(int code, int row, int column) { return place(page_->coverLayer, code, row, column); }
    engine::Node* nutWall(int nuts, int row, int column) {
        engine::Node* wall = piece(21, row, column);
        for (int n = 1; n <= nuts; ++n) wall->addChild(VVSprite::create("p9-09-01.png1"), 0, n);
        page_->nutWallHits[tagAt(row, column)] = nuts;
        return wall;
    }
    // The group of the cell, as a tap finds it.
    CellSet groupOf(int tag) {
        page_->clearedGroup.clear();
        page_->CheckFourSides(tag, tag % 20, tag / 20);
        page_->visitedSet.clear();
        return page_->clearedGroup;
    }
    static CellSet cells(std::initializer_list<int> tags, int code) {
        CellSet set;
        for (int tag : tags) set.emplace(tag, code);
        return set;
    }

    PageRun* page_ = nullptr;
};

TEST_F(Groups, FloodFillFollowsOpenEdgeLinksOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int tapped;
        CellSet group;
    } cases[] = {
        {"lone piece", {"3.", ".3"}, tagAt(0, 0), {}},
        {"L shape of five",
         {"3..", "3..", "333", "..4"},
         tagAt(0, 0),
         cells({tagAt(0, 0), tagAt(1, 0), tagAt(2, 0), tagAt(2, 1), tagAt(2, 2)}, 3)},
        {"other colours and obstacles stop it",
         {"33W33", "4I4.3", "33333"},
         tagAt(2, 0),
         cells({tagAt(2, 0), tagAt(2, 1), tagAt(2, 2), tagAt(2, 3), tagAt(2, 4), tagAt(1, 4), tagAt(0, 4),
                tagAt(0, 3)},
               3)},
        {"the same board from the top left",
         {"33W33", "4I4.3", "33333"},
         tagAt(0, 0),
         cells({tagAt(0, 0), tagAt(0, 1)}, 3)},
        {"an empty cell stops it", {"5.5"}, tagAt(0, 0), {}},
        {"specials never group", {"VV"}, tagAt(0, 0), {}},
        {"along the last row and column",
         {"........1", "........1", "........1", "........1", "........1", "........1", "........1",
          "........1", "11111111."},
         tagAt(0, 8),
         cells({tagAt(0, 8), tagAt(1, 8), tagAt(2, 8), tagAt(3, 8), tagAt(4, 8), tagAt(5, 8), tagAt(6, 8),
                tagAt(7, 8)},
               1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_->pieceLayer->removeAllChildren();
        lay(c.rows);
        EXPECT_EQ(groupOf(c.tapped), c.group);
        EXPECT_TRUE(page_->visitedSet.empty());
    }
}

TEST_F(Groups, ACheckerboardHasNoGroup) {
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column) piece((row + column) % 2 ? 2 : 4, row, column);
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column) EXPECT_EQ(groupOf(tagAt(row, column)), CellSet{});
}

TEST_F(Groups, ALockClosesEveryLinkOfItsCell) {
    lay({"33", "3."});
    cover(14, 0, 1);
    EXPECT_EQ(groupOf(tagAt(0, 1)), CellSet{});
    EXPECT_EQ(groupOf(tagAt(0, 0)), cells({tagAt(0, 0), tagAt(1, 0)}, 3));
    cover(14, 1, 0);
    EXPECT_EQ(groupOf(tagAt(0, 0)), CellSet{});  // the only links left are closed
    page_->coverLayer->removeAllChildren();
    cover(7, 1, 0);  // a bubble does not close links
    EXPECT_EQ(groupOf(tagAt(0, 0)), cells({tagAt(0, 0), tagAt(0, 1), tagAt(1, 0)}, 3));
}

TEST_F(Groups, SpecialPieceBySize) {
    const auto groupOfSize = [](int size, int code) {
        CellSet group;
        for (int i = 0; i < size; ++i) group.emplace(tagAt(i % 9, i / 9), code);
        return group;
    };
    struct Case {
        int size, colour, special;
    } cases[] = {{0, 3, 0},  {1, 3, 0},  {2, 3, 0},   {4, 3, 0},  {7, 3, 24},
                 {8, 3, 24}, {9, 5, 29}, {12, 1, 25}, {81, 6, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(page_->BombType(groupOfSize(c.size, c.colour)), c.special) << c.size;

    // 5 and 6: one random bit chooses the vertical (0) or horizontal (1) bomb; both turn up.
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        for (int size : {5, 6}) {
            vv_randSeed(seed);
            const int expected = 22 + static_cast<int>(vv_rand() & 1u);
            vv_randSeed(seed);
            EXPECT_EQ(page_->BombType(groupOfSize(size, 2)), expected) << seed;
            seen.insert(expected);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{22, 23}));

    // Entries that are no colour are not counted: 8 colours and a wood make a sudoku bomb, not a
    // colour bomb; a colour bomb takes the colour of the first colour entry.
    CellSet mixed = groupOfSize(8, 4);
    mixed.emplace(tagAt(0, 5), 12);
    EXPECT_EQ(page_->BombType(mixed), 24);
    CellSet nine{{0, 14}};
    for (int row = 0; row < 9; ++row) nine.emplace(tagAt(row, 1), 5);
    EXPECT_EQ(page_->BombType(nine), 29);
}

TEST_F(Groups, CombinationCodeOfTheTwoHighestSpecials) {
    struct Case {
        std::vector<int> codes;  // in tag order
        int combination;
    } cases[] = {
        {{22, 22, 24}, 32}, {{24, 24, 26}, 36},
        {{23, 23}, 31},     {{22, 26, 27}, 34},
        {{27, 22, 26}, 34}, {{22, 23}, 31},
        {{24, 23}, 32},     {{24, 24}, 33},
        {{25, 30}, 34},     {{23, 25}, 35},
        {{30, 22}, 35},     {{24, 25}, 36},
        {{24}, 24},         {{}, 0},
    };
    for (const Case& c : cases) {
        page_->bombGroup.clear();
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            page_->bombGroup.emplace(static_cast<int>(i), c.codes[i]);
        EXPECT_EQ(page_->BombStatusNumber(), c.combination) << testing::PrintToString(c.codes);
    }
}

TEST_F(Groups, ObstaclesBesideTheGroupAreHitOnce) {
    lay({"W3R", "33I", "BB."});
    page_->clearedGroup = groupOf(tagAt(1, 0));
    ASSERT_EQ(page_->clearedGroup.size(), 3u);
    page_->JudgeNearSquare();
    // The wood (touched twice, one entry), the red wall and the ice; neither blue wall.
    EXPECT_EQ(page_->nearObstacleSet, (CellSet{{tagAt(0, 0), 12}, {tagAt(0, 2), 17}, {tagAt(1, 2), 13}}));
    EXPECT_TRUE(page_->coverPopSet.empty());
}

TEST_F(Groups, LocksOfTheGroupsColourAndBubblesOverIt) {
    lay({"33.", "343", "3.."});
    cover(14, 0, 1);  // locked red piece beside the group
    cover(14, 1, 1);  // locked blue piece beside the group
    engine::Node* hiddenLock = cover(14, 1, 2);
    hiddenLock->setVisible(false);  // a lock that is not shown is not hit
    cover(7, 2, 0);                 // bubble over a group cell
    page_->clearedGroup = groupOf(tagAt(0, 0));
    ASSERT_EQ(page_->clearedGroup, cells({tagAt(0, 0), tagAt(1, 0), tagAt(2, 0)}, 3));
    page_->JudgeNearSquare();
    EXPECT_EQ(page_->nearObstacleSet, (CellSet{{tagAt(0, 1), 14}}));
    EXPECT_EQ(page_->coverPopSet, (CellSet{{tagAt(2, 0), 7}}));

    page_->nearObstacleSet.clear();
    page_->clearedGroup = cells({tagAt(0, 2)}, 3);  // beside the hidden lock on a red piece, below
    piece(3, 0, 2);
    page_->JudgeNearSquare();
    EXPECT_EQ(page_->nearObstacleSet, (CellSet{{tagAt(0, 1), 14}}));  // the shown lock to its left only
}

TEST_F(Groups, HiddenSideNeighboursAreNotHitHiddenUpperAndLowerOnesAre) {
    lay({".W.", "W3W", ".W."});
    for (int tag : {tagAt(0, 1), tagAt(1, 0), tagAt(1, 2), tagAt(2, 1)})
        page_->pieceLayer->getChildByTag(tag)->setVisible(false);
    page_->clearedGroup = cells({tagAt(1, 1)}, 3);
    page_->JudgeNearSquare();
    EXPECT_EQ(page_->nearObstacleSet, (CellSet{{tagAt(0, 1), 12}, {tagAt(2, 1), 12}}));
}

TEST_F(Groups, EachTouchTakesOneNutThenTheWallIsHit) {
    lay({"333", "..3", "333"});
    engine::Node* wall = nutWall(2, 1, 1);
    engine::Node* stout = nutWall(3, 1, 0);
    // (1, 1) is touched by three group cells: above, below and to its right; (1, 0) by one, above it.
    page_->clearedGroup = cells({tagAt(0, 0), tagAt(0, 1), tagAt(2, 1), tagAt(1, 2)}, 3);
    page_->JudgeNearSquare();
    EXPECT_EQ(wall->getChildrenCount(), 0u);
    EXPECT_EQ(page_->nutWallHits.at(tagAt(1, 1)), 0);
    EXPECT_EQ(page_->nearObstacleSet, (CellSet{{tagAt(1, 1), 21}}));  // the third touch
    EXPECT_EQ(stout->getChildrenCount(), 2u);
    EXPECT_EQ(stout->getChildByTag(3), nullptr);  // the highest nut goes first
    EXPECT_EQ(page_->nutWallHits.at(tagAt(1, 0)), 2);

    // Each nut taken puts one particle at its wall's cell into the piece layer.
    stage(2);
    std::vector<engine::Vec2> particles;
    for (engine::Node* child : page_->pieceLayer->getChildren())
        if (dynamic_cast<VVParticle*>(child)) particles.push_back(child->getPosition());
    EXPECT_THAT(particles, testing::UnorderedElementsAre(page_->TagConverPoint(tagAt(1, 1)),
                                                         page_->TagConverPoint(tagAt(1, 1)),
                                                         page_->TagConverPoint(tagAt(1, 0))));
}

// Tags left of column 0 or above row 0 name no cell, yet a node added without a tag (a particle, say)
// carries tag -1, the cell "above" the top left one: the edge guards keep it out of groups and hits.
TEST_F(Groups, NothingPastTheTopOrLeftEdgeIsExamined) {
    lay({"3", "3"});
    VVSprite* stray = VVSprite::create("p9-01.png1");
    stray->setUserData(3);
    page_->pieceLayer->addChild(stray);
    ASSERT_EQ(stray->getTag(), engine::Node::INVALID_TAG);
    EXPECT_EQ(groupOf(tagAt(0, 0)), cells({tagAt(0, 0), tagAt(1, 0)}, 3));
    stray->setUserData(12);
    page_->clearedGroup = cells({tagAt(0, 0), tagAt(1, 0)}, 3);
    page_->JudgeNearSquare();
    EXPECT_TRUE(page_->nearObstacleSet.empty());
}

}  // namespace
