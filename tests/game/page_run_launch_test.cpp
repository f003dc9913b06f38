// Opening a level directly (the desktop game and the level tool): the guide of the opened level stays
// pending (only the prop guides, which are not built, are marked as seen), a record without a current level
// opens level 1, and with playOn an ended level leads on by itself: a lost one opens again after the pause, a
// won one once the victory popup's next button has been pressed (a level file opens again; the record's
// current level has gone on to the next number). With the map, the desktop game opens on the map and an ended
// level goes back to it: after the next button the avatar walks on to the next level.
#include "Classes/PageMap.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/PageSelectProp.h"
#include "board_file.h"
#include "page_run_fixture.h"

namespace {

using board_file::Board;

class Launch : public page_run_test::LevelScreen {
protected:
    static PageMap* runningMap() { return page_run_test::runningPage<PageMap>(); }
    static PageRun* running() { return page_run_test::runningPage<PageRun>(); }
    // Frames until the victory popup's next button shows; the button, or null when it never does.
    engine::Node* untilNextButton(PageRun* page) {
        engine::Node* next = nullptr;
        const bool shown = headless_->runUntil(
            [&] {
                engine::Node* popup = page->getChildByTag(PageRun::kPopupTag);
                next = popup ? popup->getChildByTag(8) : nullptr;
                return next && next->isVisible();
            },
            1500);
        return shown ? next : nullptr;
    }
    void tapNode(engine::Node* node) {
        headless_->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    TempDirectory dir_;
};

TEST_F(Launch, AnEndedLevelLeadsOnAfterThePause) {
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
        launch.playOn = true;
        headless_ = std::make_unique<engine::HeadlessApplication>();
        ASSERT_TRUE(headless_->run(launch, 1));
        EXPECT_EQ(PageData::getInstance()->currentLevel, 1);
        EXPECT_EQ(PageData::getInstance()->guidePending[0], 1);  // level 1's guide is for the game to show
        PageRun* first = running();
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(untilInputOpen(first));
        tapCell(first, PageRun::ColandRowChangeTag(2, 0));
        ASSERT_TRUE(
            headless_->runUntil([first] { return first->outcome != PageRun::Outcome::Playing; }, 120));
        EXPECT_EQ(first->outcome, c.outcome);
        unsigned ended = headless_->getFramesRun();
        if (c.outcome == PageRun::Outcome::Won) {
            // The level stays through the bonus and the popup until a leaving button is pressed.
            engine::Node* next = untilNextButton(first);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(running(), first);
            tapNode(next);
            ASSERT_TRUE(
                headless_->runUntil([first] { return first->outcome == PageRun::Outcome::Left; }, 10));
            EXPECT_EQ(PageData::getInstance()->currentLevel, 2);
            ended = headless_->getFramesRun();
            ASSERT_TRUE(headless_->runUntil([&] { return running() != first; }, 60));
        } else {
            ASSERT_TRUE(headless_->runUntil([&] { return running() != first; }, 400));
            const float waited = static_cast<float>(headless_->getFramesRun() - ended) / 60;
            EXPECT_NEAR(waited, PageRunLaunch::kNextLevelSeconds, 0.6f);
        }
        EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(&launch);
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    }
}

TEST_F(Launch, WithTheMapTheGameOpensOnItAndAnEndedLevelComesBackToIt) {
    PageData* data = PageData::getInstance();
    data->currentLevel = 0;
    {
        PageRunLaunch launch(0);
        launch.playOn = launch.withMap = true;
        headless_ = std::make_unique<engine::HeadlessApplication>();
        ASSERT_TRUE(headless_->run(launch, 1));
        EXPECT_NE(runningMap(), nullptr);
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(&launch);
    }
    struct Case {
        const char* name;
        int moves;
        int avatarLands;  // the level the avatar walks to, 0 for none
    } cases[] = {{"won", 5, 2}, {"lost", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board{.cells = {"121", "212", "331"},
                    .properties = {{"Move", c.moves}, {"RedSquareTag", c.moves == 1 ? 9 : 2}},
                    .pieceTypes = {4}};
        data->currentLevel = 1;
        data->mapArrival = data->arriveBack;
        vv_setNewestSceneForMenu(nullptr);  // as at a launch: the first button pressed names the scene
        PageRunLaunch launch(0, board_file::write(dir_.path().string(), c.name, board));
        launch.playOn = launch.withMap = true;
        headless_ = std::make_unique<engine::HeadlessApplication>();
        ASSERT_TRUE(headless_->run(launch, 1));
        PageRun* first = running();
        ASSERT_NE(first, nullptr) << "a level file opens first";
        ASSERT_TRUE(untilInputOpen(first));
        tapCell(first, PageRun::ColandRowChangeTag(2, 0));
        if (c.avatarLands) {
            engine::Node* next = untilNextButton(first);
            ASSERT_NE(next, nullptr);
            tapNode(next);
        }
        ASSERT_TRUE(headless_->runUntil([&] { return runningMap() != nullptr; }, 600));
        PageMap* map = runningMap();
        EXPECT_EQ(data->mapArrival, c.avatarLands ? data->arriveNext : data->arriveBack);
        engine::Node* content = map->scrollView->getContainer();
        engine::Node* toy = content->getChildByTag(PageMap::kAvatarTag);
        ASSERT_NE(toy, nullptr);
        const float lift = PageMap::kAvatarLift * toy->getContentSize().height;
        EXPECT_EQ(toy->getPosition(), content->getChildByTag(1)->getPosition() + engine::Vec2(0, lift));
        if (c.avatarLands) {
            headless_->runFrames(static_cast<unsigned>(PageMap::kNextJumpSeconds * 60) + 2);
            EXPECT_EQ(toy->getPosition(),
                      content->getChildByTag(c.avatarLands)->getPosition() + engine::Vec2(0, lift));
            PageSelectProp* selection = nullptr;
            ASSERT_TRUE(headless_->runUntil(
                [&] {
                    for (engine::Node* child : map->getChildren()) {
                        if ((selection = dynamic_cast<PageSelectProp*>(child))) return true;
                    }
                    return false;
                },
                60))
                << "the next level is offered";
            selection->start();
            ASSERT_TRUE(headless_->runUntil([&] { return running() != nullptr; }, 60))
                << "the next level opens";
            EXPECT_EQ(data->currentLevel, c.avatarLands);
            EXPECT_EQ(data->mapArrival, data->arriveBack);
        }
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(&launch);
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    }
}

}  // namespace
