// Opening a level directly (the level tool and the tests): the guide of the opened level stays pending
// for the game to show, a record without a current level opens level 1, and an ended level goes on as in
// the game: a lost one pushes the defeat screen, a won one leads through its popup's next button and the
// tips screen to the map, where the next level's booster selection opens and its start leads into it.
#include "Classes/PageMap.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/PageSelectProp.h"
#include "board_file.h"
#include "page_run_fixture.h"

namespace {

using board_file::Board;

class Launch : public page_run_test::LevelScreen {
protected:
    PageRun* running() const {
        auto* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<PageRun*>(scene->getChildren().front())
                                                      : nullptr;
    }
    TempDirectory dir_;
};

TEST_F(Launch, AnEndedLevelGoesOnThroughTheGame) {
    struct Case {
        const char* name;
        int moves;
        PageRun::Outcome outcome;
    } cases[] = {{"won", 5, PageRun::Outcome::Won}, {"lost", 1, PageRun::Outcome::Lost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board{.cells = {"121", "212", "331"},
                    .properties = {{"Move", c.moves}, {"RedSquareTag", c.moves == 1 ? 9 : 2}},
                    .pieceTypes = {4}};
        PageData::getInstance()->guidePending.fill(1);
        PageData::getInstance()->currentLevel = 0;
        PageRunLaunch launch(0, board_file::write(dir_.path().string(), c.name, board));
        headless_ = std::make_unique<engine::HeadlessApplication>();
        ASSERT_TRUE(headless_->run(launch, 1));
        EXPECT_EQ(PageData::getInstance()->currentLevel, 1);
        EXPECT_EQ(PageData::getInstance()->guidePending[0], 1);  // level 1's guide is for the game to show
        engine::RefPtr<PageRun> first(running());
        ASSERT_NE(first.get(), nullptr);
        ASSERT_TRUE(untilInputOpen(first.get()));
        tapCell(first.get(), PageRun::ColandRowChangeTag(2, 0));
        ASSERT_TRUE(headless_->runUntil([&] { return first->outcome != PageRun::Outcome::Playing; }, 120));
        EXPECT_EQ(first->outcome, c.outcome);
        if (c.outcome == PageRun::Outcome::Won) {
            // The level stays through the bonus and the popup until a leaving button is pressed.
            engine::Node* next = nullptr;
            ASSERT_TRUE(headless_->runUntil(
                [&] {
                    engine::Node* popup = first->getChildByTag(PageRun::kPopupTag);
                    next = popup ? popup->getChildByTag(8) : nullptr;
                    return next && next->isVisible();
                },
                1200));
            EXPECT_EQ(running(), first.get());
            headless_->tap(next->getParent()->convertToWorldSpace(next->getPosition()));
            ASSERT_TRUE(headless_->runUntil([&] { return first->outcome == PageRun::Outcome::Left; }, 10));
            EXPECT_EQ(PageData::getInstance()->currentLevel, 2);
            EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
            ASSERT_TRUE(headless_->runUntil([] { return vv_sceneGetSceneStackString() == "PageTips"; }, 10));
            // The map: the avatar jumps on to level 2 (2.5 s), whose booster selection opens; its start
            // leads through the tips screen into level 2.
            PageSelectProp* selection = nullptr;
            ASSERT_TRUE(headless_->runUntil(
                [&] {
                    PageMap* map = page_run_test::runningPage<PageMap>();
                    if (!map) return false;
                    for (engine::Node* child : map->getChildren()) {
                        if ((selection = dynamic_cast<PageSelectProp*>(child))) return true;
                    }
                    return false;
                },
                300));
            selection->start();
            ASSERT_TRUE(headless_->runUntil([&] { return running() && running() != first.get(); }, 120));
            EXPECT_EQ(running()->levelData.fileName, std::string("tiled/TiledMap2.tmx"));
        } else {
            ASSERT_TRUE(headless_->runUntil(
                [] { return vv_sceneGetSceneStackString() == "PageRun,PageDefeat"; }, 120));
            EXPECT_EQ(PageData::getInstance()->defeatReason, "Move");
        }
        engine::Director::getInstance()->popToRootScene();
        headless_->runFrames(1);
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    }
}

}  // namespace
