// Opening a level directly (the desktop game and the level tool): the guide of the opened level stays
// pending (only the prop guides, which are not built, are marked as seen), a record without a current level opens level 1, and with
// playOn an ended level leads on by itself: a lost one opens again after the pause, a won one once the
// victory popup's next button has been pressed (a level file opens again; the record's current level
// has gone on to the next number).
#include "Classes/PageRunLaunch.h"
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
        ASSERT_TRUE(headless_->runUntil([first] { return first->outcome != PageRun::Outcome::Playing; }, 120));
        EXPECT_EQ(first->outcome, c.outcome);
        unsigned ended = headless_->getFramesRun();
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
            EXPECT_EQ(running(), first);
            headless_->tap(next->getParent()->convertToWorldSpace(next->getPosition()));
            ASSERT_TRUE(headless_->runUntil([first] { return first->outcome == PageRun::Outcome::Left; }, 10));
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

}  // namespace
