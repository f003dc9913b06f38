// The top bar on the level map through real frames: its three figures, gold counted one unit a frame,
// the lives tick (a life every 100 seconds, saved; "full" at five), the timer going on after a restart,
// the lives item opening the shop only below five lives, and records whose lives are out of range.
#include "Classes/PageLifeShop.h"
#include "economy_fixture.h"

namespace {

using namespace economy_test;

class TopBar : public EconomyScreen {};

TEST_F(TopBar, AFreshGameShowsItsFiguresAndFullLives) {
    PageBuy* top = openMap();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getLocalZOrder(), PageBuy::kBarZ);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), "10");
    EXPECT_EQ(figure(top, PageBuy::kLivesItem), "5/5");
    EXPECT_EQ(countdown(top), "full");
    EXPECT_EQ(figure(top, PageBuy::kDiamondsItem), "50");
    for (int i = 0; i < PageBuy::kItems; ++i) {
        EXPECT_EQ(top->item(i)->getLocalZOrder(), PageBuy::kItemZ);
        // Each item is placed where its picture was drawn, across the top of the screen.
        EXPECT_GT(centreOnScreen(top->item(i)).y, vv_vsHeight() - 120) << i;
    }
    run(seconds(5));
    EXPECT_EQ(countdown(top), "full") << "no tick at five lives";
    EXPECT_TRUE(page_run_test::boxes().empty()) << page_run_test::boxes().front();
}

TEST_F(TopBar, GoldCountsOneUnitAFrameUpAndDownDiamondsShowAtOnce) {
    PageBuy* top = openMap();
    PageData* data = PageData::getInstance();
    data->gold += 108;
    data->diamonds = 7;
    run(1);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), "11");
    EXPECT_EQ(figure(top, PageBuy::kDiamondsItem), "7");
    run(106);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), "117");
    run(1);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), "118");
    run(10);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), "118") << "it stops at the record's gold";
    data->gold = 115;
    run(2);
    EXPECT_EQ(figure(top, PageBuy::kGoldItem), "116");
}

// The lives item after a number of one-second ticks, from a record's lives and timer.
TEST_F(TopBar, LivesComeBackOneEvery100SecondsAndEachIsSaved) {
    struct Case {
        int lives, timer;
        std::string before;
        unsigned ticks;
        int livesAfter, timerAfter;
        std::string countAfter, countdownAfter;
    } cases[] = {
        {4, 99, "00:01", 1, 5, 0, "5/5", "full"},
        {3, 40, "01:00", 59, 3, 99, "3/5", "00:01"},
        {3, 40, "01:00", 60, 4, 0, "4/5", "00:00"},  // the 60th tick shows 00:00 and gives the life
        {3, 40, "01:00", 61, 4, 1, "4/5", "01:39"},
        {2, 0, "01:40", 100, 3, 0, "3/5", "00:00"},
        {3, 0, "01:40", 200, 5, 0, "5/5", "full"},
        {4, 100, "00:00", 1, 5, 0, "5/5", "full"},  // a saved timer at its end gives the life at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives, timer " + std::to_string(c.timer) + ", " +
                     std::to_string(c.ticks) + " ticks");
        PageData* data = PageData::getInstance();
        data->reset();
        data->lives = c.lives;
        data->lifeTimer = c.timer;
        PageBuy* top = openMap();
        EXPECT_EQ(countdown(top), c.before);
        run(seconds(static_cast<float>(c.ticks)));
        EXPECT_EQ(data->lives, c.livesAfter);
        EXPECT_EQ(data->lifeTimer, c.timerAfter);
        EXPECT_EQ(figure(top, PageBuy::kLivesItem), c.countAfter);
        EXPECT_EQ(countdown(top), c.countdownAfter);
        run(1);
        if (c.livesAfter != c.lives) {
            EXPECT_EQ(storedRecord().lives(), c.livesAfter) << "the life is saved";
        }
    }
}

TEST_F(TopBar, TheSavedTimerGoesOnAfterARestart) {
    PageData* data = PageData::getInstance();
    data->lives = 2;
    data->lifeTimer = 0;
    PageBuy* top = openMap();
    run(seconds(170));
    EXPECT_EQ(data->lives, 3);
    EXPECT_EQ(data->lifeTimer, 70);
    data->saveNow();  // leaving the map saves the record as it stands
    // The next launch reads the store's file: the count goes on from 70.
    data->reset();
    data->load();
    EXPECT_EQ(data->lives, 3);
    EXPECT_EQ(data->lifeTimer, 70);
    top = openMap();
    EXPECT_EQ(countdown(top), "00:30");
    EXPECT_EQ(figure(top, PageBuy::kLivesItem), "3/5");
    run(seconds(30));
    EXPECT_EQ(figure(top, PageBuy::kLivesItem), "4/5");
}

TEST_F(TopBar, ALifeTakenWhileTheBarIsUpShowsAndStartsTheTimer) {
    PageBuy* top = openMap();
    PageData::getInstance()->takeLife();
    run(1);
    EXPECT_EQ(figure(top, PageBuy::kLivesItem), "4/5");
    EXPECT_EQ(countdown(top), "01:40");
    EXPECT_EQ(storedRecord().lives(), 4);
    run(seconds(1) + 1);
    EXPECT_EQ(countdown(top), "01:39");
    // Never below none.
    for (int i = 0; i < 7; ++i) PageData::getInstance()->takeLife();
    EXPECT_EQ(PageData::getInstance()->lives, 0);
    run(1);
    EXPECT_EQ(figure(top, PageBuy::kLivesItem), "0/5");
}

TEST_F(TopBar, TheLivesItemOpensTheShopOnlyBelowFiveLivesAndOnlyOnce) {
    PageBuy* top = openMap();
    pressItem(top, PageBuy::kLivesItem);
    EXPECT_EQ(panelOn<PageLifeShop>(top), nullptr) << "five lives: nothing";

    PageData::getInstance()->lives = 4;
    PageData::getInstance()->backScene.clear();
    top = openMap();
    pressItem(top, PageBuy::kLivesItem);
    pressItem(top, PageBuy::kLivesItem);
    int shops = 0;
    for (Node* child : top->getChildren()) {
        if (auto* shop = dynamic_cast<PageLifeShop*>(child);
            shop && shop->getChildByTag(PageLifeShop::kContentTag))
            ++shops;
    }
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(PageData::getInstance()->backScene, "PageMap");
}

TEST_F(TopBar, LivesAndTimerOutOfRangeInTheStoreAreBroughtIntoRange) {
    struct Case {
        int lives, timer, signCount, livesAfter, timerAfter, signCountAfter;
    } cases[] = {{9, 0, 0, 5, 0, 0}, {-3, 250, 12, 0, 100, 7}, {2, -8, -1, 2, 0, 0}};
    PageData* data = PageData::getInstance();
    for (const Case& c : cases) {
        data->lives = c.lives;
        data->lifeTimer = c.timer;
        data->signCount = c.signCount;
        data->saveNow();
        data->load();
        EXPECT_EQ(data->lives, c.livesAfter);
        EXPECT_EQ(data->lifeTimer, c.timerAfter);
        EXPECT_EQ(data->signCount, c.signCountAfter);
    }
}

TEST_F(TopBar, TheLevelScreenShowsTheBarToo) {
    ASSERT_NE(open("two_plain.tmx"), nullptr);
    stage(1);
    auto* level = page_run_test::runningPage<PageRun>();
    ASSERT_NE(level, nullptr);
    // In the HUD, under the prop bar's cover and shop, which take every touch while they show.
    PageBuy* top = panelOn<PageBuy>(level->hudLayer);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getLocalZOrder(), PageRun::kTopBarZ);
    EXPECT_EQ(figure(top, PageBuy::kDiamondsItem), "50");
}

}  // namespace
