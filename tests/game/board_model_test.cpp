// The board model of the level screen on real level files (tests/data/game/levelstart, on the game's
// tile set) and the built art: cell tags and points both ways, the board frame and its layers, every
// kind of thing the first fill places (layer, tag, code, picture, visibility, children), hole cells,
// and what the fill leaves out of an inconsistent file.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "engine/render/SpriteFrameCache.h"
#include "page_run_fixture.h"

namespace {

using engine::Vec2;
using page_run_test::boxes;
using page_run_test::LevelScreen;

class BoardModel : public LevelScreen {
protected:
    // True when sprite shows the sprite frame of that name.
    static bool shows(const engine::Node* node, const std::string& name) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    }
};

TEST_F(BoardModel, TagsAndPointsOnAFullBoard) {
    PageRun* page = open("full9.tmx");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PageRun::ColandRowChangeTag(8, 8), 168);
    EXPECT_EQ(page->TagConverPoint(0), Vec2(40, 680));
    EXPECT_EQ(page->TagConverPoint(168), Vec2(680, 40));
    EXPECT_EQ(page->PointConverTag({679.9f, 0.1f}), 168);
    EXPECT_EQ(page->PointConverTag({0, 720}), 0);
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const Vec2 centre = page->TagConverPoint(tag);
            for (Vec2 shift : {Vec2(0, 0), Vec2(-39.9f, 39.9f), Vec2(39.9f, -39.9f)}) {
                EXPECT_EQ(page->PointConverTag(centre + shift), tag) << row << "," << column;
            }
        }
    }
}

TEST_F(BoardModel, PointsOffTheBoardNameNoCell) {
    PageRun* page = open("every_layer.tmx");  // 7 columns, 8 rows
    ASSERT_NE(page, nullptr);
    struct Case {
        Vec2 point;
        int tag;
    } cases[] = {
        {{-50, 560}, 1},    // less than a cell left of the board: column 0 (truncation toward zero)
        {{560, 560}, 141},  // right of the board: column 7, which has no cell
        {{100, -1}, 28},    // below the board: row 8, which has no cell
        {{100, 641}, 20},   // just above the top row: row 0
        {{100, 715}, 20},   // less than a cell above: still row 0
        {{100, 730}, 19},   // further up: row -1 reads as row 19 of column 0
        {{100, 810}, 18},   // row -2: row 18 of column 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(page->PointConverTag(c.point), c.tag) << c.point.x << "," << c.point.y;
    for (int tag : {9, 18, 19, 28, 141, 180}) EXPECT_EQ(page->pieceLayer->getChildByTag(tag), nullptr) << tag;
    // Absurd points stay in int range and name no cell.
    for (Vec2 far : {Vec2(1e30f, 1e30f), Vec2(-1e30f, 5), Vec2(std::nanf(""), 5)}) {
        const int tag = page->PointConverTag(far);
        EXPECT_EQ(page->pieceLayer->getChildByTag(tag), nullptr);
    }
}

TEST_F(BoardModel, LayersOfANarrowBoard) {
    PageRun* page = open("every_layer.tmx");
    ASSERT_NE(page, nullptr);
    stage(3);
    const engine::Size board(7 * 80, 8 * 80);
    ASSERT_NE(page->hudLayer, nullptr);
    EXPECT_EQ(page->hudLayer->getParent(), page);
    EXPECT_EQ(page->boardFrame->getParent(), page->hudLayer);
    EXPECT_EQ(page->boardFrame->getLocalZOrder(), 5);
    EXPECT_EQ(page->boardFrame->getTag(), 2);
    EXPECT_EQ(page->boardFrame->getContentSize(), board);
    EXPECT_FALSE(page->boardFrame->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(page->boardFrame->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(page->boardFrame->getPosition(), vv_vsAt(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(page->boardFrame->getScaleX(), 1.0f);  // 560 wide: narrower than the screen, not shrunk
    EXPECT_EQ(page->boardLayer->getParent(), page->boardFrame);
    EXPECT_EQ(page->boardLayer->getTag(), 1);
    EXPECT_EQ(page->boardLayer->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(page->boardLayer->getPosition(), Vec2(0, board.height));
    EXPECT_EQ(page->boardLayer->getBoundingBox(), engine::Rect(Vec2(), board));
    int z = 0;
    for (engine::Layer* layer : {page->cellLayer, page->pieceLayer, page->coverLayer}) {
        EXPECT_EQ(layer->getParent(), page->boardLayer);
        EXPECT_EQ(layer->getLocalZOrder(), z++);
        EXPECT_EQ(layer->getContentSize(), board);
        EXPECT_EQ(layer->getPosition(), Vec2());
    }
    // The HUD: background, pause button, moves panel with its counter, score panel and label.
    EXPECT_EQ(page->hudLayer->getChildByTag(0)->getLocalZOrder(), 0);
    EXPECT_TRUE(shows(page->hudLayer->getChildByTag(0), "p1-01.png1"));
    EXPECT_EQ(page->hudLayer->getChildByTag(1)->getLocalZOrder(), 1);
    engine::Node* panel = page->hudLayer->getChildByTag(3);
    EXPECT_TRUE(shows(panel, "p6-03.png1"));
    auto* counter = dynamic_cast<engine::Label*>(panel->getChildByTag(1));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "20");
    EXPECT_TRUE(shows(page->hudLayer->getChildByTag(4), "p6-04.png1"));
    EXPECT_EQ(dynamic_cast<engine::Label*>(page->hudLayer->getChildByTag(5))->getString(), "0");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(BoardModel, AFullBoardIsShrunkHorizontally) {
    PageRun* page = open("full9.tmx");
    ASSERT_NE(page, nullptr);
    stage(3);
    EXPECT_FLOAT_EQ(page->boardFrame->getScaleX(), (vv_vsWidth() - 40) / 720);
    EXPECT_FLOAT_EQ(page->boardFrame->getScaleY(), 1.0f);
}

TEST_F(BoardModel, EveryLayerOfTheFirstFill) {
    PageRun* page = open("every_layer.tmx");
    ASSERT_NE(page, nullptr);
    StepLimitSquare::_overPlusmStep = 7;  // as the file set it
    struct Case {
        int row, column;
        engine::Layer* PageRun::*layer;
        int code;  // 0: a random piece of the piece types 1, 3, 5
        const char* picture;
    } cases[] = {
        {1, 1, &PageRun::pieceLayer, 0, nullptr},          {1, 1, &PageRun::coverLayer, 14, "p9-11.png1"},
        {1, 2, &PageRun::pieceLayer, 0, nullptr},          {1, 2, &PageRun::coverLayer, 7, "p9-04.png1"},
        {2, 0, &PageRun::pieceLayer, 12, "p9-03.png1"},    {2, 1, &PageRun::pieceLayer, 8, "p9-05.png1"},
        {2, 2, &PageRun::pieceLayer, 9, "p9-06.png1"},     {2, 3, &PageRun::pieceLayer, 10, "p9-07.png1"},
        {2, 4, &PageRun::pieceLayer, 11, "p9-08.png1"},    {3, 0, &PageRun::pieceLayer, 21, "p9-09.png1"},
        {3, 1, &PageRun::pieceLayer, 17, "p11-03.png1"},   {3, 2, &PageRun::pieceLayer, 5, "p10-05.png1"},
        {3, 3, &PageRun::pieceLayer, 4, "p11-04-01.png1"}, {3, 4, &PageRun::pieceLayer, 13, "p9-10.png1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        const int tag = PageRun::ColandRowChangeTag(c.row, c.column);
        engine::Node* sprite = (page->*c.layer)->getChildByTag(tag);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getPosition(), page->TagConverPoint(tag));
        EXPECT_FALSE(sprite->isVisible());
        if (c.code == 0) {
            const int code = static_cast<int>(sprite->getUserData());
            EXPECT_THAT(code, testing::AnyOf(1, 3, 5));
            EXPECT_TRUE(shows(sprite, "p10-0" + std::to_string(code) + ".png"));
        } else {
            EXPECT_EQ(sprite->getUserData(), c.code);
            EXPECT_TRUE(shows(sprite, c.picture));
        }
    }
    // Only the lock and the bubble lie in the cover layer; the no-piece cell (3, 5) starts empty.
    EXPECT_EQ(page->coverLayer->getChildrenCount(), 2u);
    EXPECT_EQ(page->pieceLayer->getChildByTag(PageRun::ColandRowChangeTag(3, 5)), nullptr);
    EXPECT_EQ(page->toysOnBoard, 4);

    // Countdown piece: its counter label shows the shared counter and follows it every frame.
    engine::Node* step = page->pieceLayer->getChildByTag(PageRun::ColandRowChangeTag(3, 3));
    auto* counter = dynamic_cast<engine::Label*>(step->getChildByTag(1));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "7");
    EXPECT_EQ(counter->getLocalZOrder(), 1);
    EXPECT_EQ(counter->getPosition(),
              Vec2(step->getContentSize().width / 2, step->getContentSize().height / 2 - 6));
    EXPECT_TRUE(counter->isScheduled("sprite_color_step"));
    // Nut wall: three nuts at their places on the plate, numbered from 1; the wall carries three hits.
    const int nutTag = PageRun::ColandRowChangeTag(3, 0);
    engine::Node* wall = page->pieceLayer->getChildByTag(nutTag);
    ASSERT_EQ(wall->getChildrenCount(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "p9-09-0" + std::to_string(n) + ".png1";
        EXPECT_TRUE(shows(wall->getChildByTag(n), name));
        EXPECT_EQ(wall->getChildByTag(n)->getPosition(), vv_positionOfPng1InPack(name));
    }
    EXPECT_EQ(page->nutWallHits, (std::map<int, int>{{nutTag, 3}}));

    // Cells: two visible pictures in every board cell, nothing in the holes, which are listed.
    int cells = 0;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const bool hole = (row == 0 && column == 0) || (row == 7 && column == 6);
            engine::Node* top = page->cellLayer->getChildByTag(tag);
            engine::Node* backing = page->cellLayer->getChildByTag(tag + 300);
            if (hole) {
                EXPECT_EQ(top, nullptr);
                EXPECT_EQ(backing, nullptr);
                EXPECT_EQ(page->pieceLayer->getChildByTag(tag), nullptr);
                continue;
            }
            ++cells;
            ASSERT_NE(top, nullptr);
            ASSERT_NE(backing, nullptr);
            EXPECT_TRUE(shows(top, "p9-01.png1"));
            EXPECT_TRUE(shows(backing, "p9-02.png1"));
            EXPECT_EQ(top->getLocalZOrder(), 1);
            EXPECT_EQ(backing->getLocalZOrder(), 0);
            EXPECT_TRUE(top->isVisible());
            EXPECT_EQ(top->getPosition(), page->TagConverPoint(tag));
            EXPECT_EQ(backing->getPosition(), page->TagConverPoint(tag));
        }
    }
    EXPECT_EQ(page->cellLayer->getChildrenCount(), 2u * static_cast<unsigned>(cells));
    EXPECT_EQ(page->holeCells,
              (std::map<int, Vec2>{{0, page->TagConverPoint(0)},
                                   {PageRun::ColandRowChangeTag(7, 6),
                                    page->TagConverPoint(PageRun::ColandRowChangeTag(7, 6))}}));
    EXPECT_TRUE(boxes().empty());

    stage(1);
    StepLimitSquare::_overPlusmStep = 2;
    run(1);
    EXPECT_EQ(counter->getString(), "2");
}

TEST_F(BoardModel, AnInconsistentFileGetsOneSpritePerLayerAndCellAndNothingInHoles) {
    PageRun* page = open("doubled.tmx");
    ASSERT_NE(page, nullptr);
    for (engine::Layer* layer : {page->cellLayer, page->pieceLayer, page->coverLayer}) {
        std::set<int> tags;
        for (engine::Node* child : layer->getChildren()) EXPECT_TRUE(tags.insert(child->getTag()).second);
    }
    const int hole = PageRun::ColandRowChangeTag(1, 1);
    EXPECT_EQ(page->pieceLayer->getChildByTag(hole), nullptr);
    EXPECT_EQ(page->cellLayer->getChildByTag(hole), nullptr);
    // The first thing in fill order stays: the toy before the wood, the bubble before the lock, the
    // preset piece before the countdown piece (which therefore brings no counter).
    EXPECT_EQ(page->pieceLayer->getChildByTag(0)->getUserData(), 8);
    EXPECT_EQ(page->toysOnBoard, 1);
    EXPECT_EQ(page->coverLayer->getChildByTag(20)->getUserData(), 7);
    engine::Node* preset = page->pieceLayer->getChildByTag(PageRun::ColandRowChangeTag(2, 2));
    EXPECT_EQ(preset->getUserData(), 2);
    EXPECT_EQ(preset->getChildByTag(1), nullptr);
    // "关卡格子有误:<file> 有 4 样东西在洞里或与别的东西同格,没有放": wood, lock, countdown piece, wood in
    // the hole.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_THAT(boxes()[0], testing::HasSubstr("doubled.tmx \xD3\xD0 4 \xD1\xF9"));
}

TEST_F(BoardModel, NutCountBeyondThePicturesIsCapped) {
    PageRun* page = open("too_many_nuts.tmx");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pieceLayer->getChildByTag(0)->getChildrenCount(), 9u);
    EXPECT_EQ(page->nutWallHits.at(0), 9);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_THAT(boxes()[0], testing::HasSubstr("spot_number=12"));
}

}  // namespace
