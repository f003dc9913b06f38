// The level map on the real resources, through real touches on the headless backend: what a record
// shows (open and locked levels, stars, the avatar), drags against taps on level buttons, locked
// levels, the four arrivals, the scroll position kept across a visit to a level, decorations, menu
// buttons, and records out of range.
#include <cmath>
#include <limits>

#include "Classes/PageHelp.h"
#include "Classes/PageMap.h"
#include "Classes/PageSelectProp.h"
#include "engine/scene/Sprite.h"
#include "page_run_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Finds what the map shows through its node tree: level buttons by their tag, which is the level
// number, and stars, banner and popup by z-order or type. Most tests write the shared PageData
// first and then call openMap(), because the map is built from the record as it stands at that
// moment.
class MapScreen : public page_run_test::LevelScreen {
protected:
    // The map of the record as it stands, on stage for one frame.
    PageMap* openMap() {
        scene_ = PageMap::createScene();
        vv_setNewestSceneForMenu(scene_.get());  // as the scene functions do when they put it on
        stage(1);
        return map();
    }
    static PageMap* map() { return page_run_test::runningPage<PageMap>(); }
    static PageRun* level() { return page_run_test::runningPage<PageRun>(); }
    // The booster selection a level tap opens over the map, or null.
    static PageSelectProp* selection(PageMap* page) {
        // Looks at the page's direct children only. The popup lies over the map, so the map stays
        // the running page while a level is being offered.
        for (Node* child : page->getChildren()) {
            if (auto* popup = dynamic_cast<PageSelectProp*>(child)) return popup;
        }
        return nullptr;
    }
    static Node* content(PageMap* page) { return page->scrollView->getContainer(); }
    static VVMenu* button(PageMap* page, int level) {
        // Null if there is no child with that tag or it is not a VVMenu.
        return dynamic_cast<VVMenu*>(content(page)->getChildByTag(level));
    }
    static Node* avatar(PageMap* page) { return content(page)->getChildByTag(PageMap::kAvatarTag); }
    // Where a node of the content is on the screen.
    static Vec2 onScreen(PageMap* page, Node* node) {
        // A node's position is measured in its parent, so the container does the conversion; the
        // result follows the scroll offset and has to be asked for again after each scroll.
        return content(page)->convertToWorldSpace(node->getPosition());
    }
    // The stars shown under a level's button.
    static int stars(PageMap* page, int level) {
        // Stars carry no level number, so they are counted by z-order, type and a distance below
        // 60 from the middle of the level's star bar. The count is right only while the stars of
        // neighbouring levels are farther away than that. The avatar is left out by its tag.
        const Vec2 bar = button(page, level)->getPosition() - Vec2(0, PageMap::kStarBarBelow);
        int count = 0;
        for (Node* child : content(page)->getChildren()) {
            if (child->getLocalZOrder() == PageMap::kStarZ && child->getTag() != PageMap::kAvatarTag &&
                dynamic_cast<VVSprite*>(child) && child->getPosition().distance(bar) < 60)
                ++count;
        }
        return count;
    }
    // Scrolls so that the level's button is at mid-screen height.
    void showLevel(PageMap* page, int level) {
        // The offset moves the content, so the button appears at its own height plus the offset.
        // On a screen 1280 high, a button at 3000 needs 640 - 3000 = -2360.
        page->scrollView->setInnerContentOffset(
            Vec2(0, vv_vsHeight() / 2 - button(page, level)->getPosition().y), false, false);
    }
    // The avatar stands above the middle of the button by a share of its own height, so the
    // expected place depends on the size of its picture.
    static Vec2 expectedStand(Node* levelButton, Node* toy) {
        return levelButton->getPosition() + Vec2(0, PageMap::kAvatarLift * toy->getContentSize().height);
    }
};

// [SECTION] What the record shows

TEST_F(MapScreen, AFreshGameOpensOnlyLevel1WithoutStarsTheAvatarOnIt) {
    PageMap* page = openMap();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildren().size(), 1u);
    EXPECT_EQ(dynamic_cast<VVScene*>(engine::Director::getInstance()->getRunningScene())->getSceneName(),
              "PageMap");
    for (int level = 1; level <= PageData::kLevelCount; ++level) {
        VVMenu* lv = button(page, level);
        ASSERT_NE(lv, nullptr) << level;
        EXPECT_EQ(lv->getItem()->isEnabled(), level == 1) << level;
        // The picture names have two digits: level 7 is p24-07.png1 and level 12 is p24-12.png1.
        EXPECT_EQ(lv->getPosition(), vv_gateGetPositionOfPng1InScreen((level < 10 ? "p24-0" : "p24-") +
                                                                      std::to_string(level) + ".png1"));
        EXPECT_EQ(stars(page, level), 0) << level;
    }
    Node* toy = avatar(page);
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->getPosition(), expectedStand(button(page, 1), toy));
    // Offset 0 is the bottom of the map, where level 1 is. Scrolling towards higher levels makes
    // the offset negative.
    EXPECT_EQ(page->scrollView->getInnerContentOffset(), Vec2(0, 0));
    EXPECT_EQ(page->scrollView->getInnerContentSize(), engine::Size(720, 6010));
    EXPECT_FALSE(page->scrollView->bounceable);
    // The streamed front() is evaluated only if the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(page_run_test::boxes().empty()) << page_run_test::boxes().front();
}

TEST_F(MapScreen, StarsFollowTheBestScoreAgainstTheTarget) {
    // Levels 1-5 have the target score 11000, levels 6-10 12000.
    struct Case {
        // Entry i belongs to level i + 1. 3630 is exactly 33 percent of 11000 and gives the first
        // star, 3629 none; 10999 is one short of the target and stays at two. The sixth entry,
        // 12000, meets the target of level 6 exactly. Two thousand million is close to the top of
        // an int, so scaling it up in int arithmetic would overflow.
        int best, stars;
    } cases[] = {{0, 0}, {3629, 0}, {3630, 1}, {7300, 2}, {10999, 2}, {12000, 3}, {2000000000, 3}, {-50, 0}};
    PageData* data = PageData::getInstance();
    for (int i = 0; i < 8; ++i) {
        data->levelOpen[static_cast<std::size_t>(i)] = 1;
        data->bestScore[static_cast<std::size_t>(i)] = cases[i].best;
    }
    PageMap* page = openMap();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(stars(page, i + 1), cases[i].stars)
            << "best score " << cases[i].best << " on level " << i + 1;
        EXPECT_TRUE(button(page, i + 1)->getItem()->isEnabled());
    }
    // Level 9 was not opened above, so the loop over eight levels must not have unlocked its
    // neighbour.
    EXPECT_FALSE(button(page, 9)->getItem()->isEnabled());
}

// [SECTION] Touches

TEST_F(MapScreen, ADragScrollsTheMapAndAShortTapOnAnOpenLevelOpensIt) {
    PageMap* page = openMap();
    const Vec2 start = page->scrollView->getInnerContentOffset();
    // At the bottom of the map a finger going up is held at the edge; going down shows what is above.
    headless_->touchDown({360, 500});
    // Ten moves of 20 units with a frame after each, 200 units in all, so the map sees a moving
    // finger and not one jump.
    for (int step = 1; step <= 10; ++step) {
        headless_->touchMove({360, 500 + 20.0f * step});
        run(1);
    }
    headless_->touchUp({360, 700});
    run(30);
    EXPECT_EQ(page->scrollView->getInnerContentOffset(), start) << "the bottom of the map: held at the edge";
    headless_->touchDown({360, 700});
    for (int step = 1; step <= 10; ++step) {
        headless_->touchMove({360, 700 - 20.0f * step});
        run(1);
    }
    headless_->touchUp({360, 500});
    // Read before another frame runs, so it holds the effect of the drag alone; the glide after
    // the release is measured against it below. Of the 200 units moved, 150 are asked for, which
    // leaves room for a late start of the scrolling.
    const float dragged = page->scrollView->getInnerContentOffset().y;
    EXPECT_LT(dragged, -150) << "the content went down: the map further up shows";
    run(120);
    EXPECT_LT(page->scrollView->getInnerContentOffset().y, dragged) << "and glided on";

    // A drag that begins on level 1's button is handed to the map after 60 units: no level opens.
    page->scrollView->setInnerContentOffset(Vec2(0, 0), false, false);
    const Vec2 level1 = onScreen(page, button(page, 1));
    headless_->touchDown(level1);
    // Eight moves of 12 units reach 96. The fifth arrives at 60, so the later ones are past the
    // point where the button gives up the touch.
    for (int step = 1; step <= 8; ++step) {
        headless_->touchMove(level1 - Vec2(0, 12.0f * step));
        run(1);
    }
    headless_->touchUp(level1 - Vec2(0, 96));
    run(2);
    EXPECT_EQ(map(), page);
    EXPECT_LT(page->scrollView->getInnerContentOffset().y, 0);

    page->scrollView->setInnerContentOffset(Vec2(0, 0), false, false);
    // Lets any rest of the movement end before the button's place on the screen is worked out for
    // the tap.
    run(30);
    headless_->tap(onScreen(page, button(page, 1)));
    run(2);
    ASSERT_NE(selection(page), nullptr) << "level 1 offered";
    EXPECT_EQ(PageData::getInstance()->currentLevel, 1);
    EXPECT_EQ(PageData::getInstance()->afterTips, 2);
}

TEST_F(MapScreen, ALockedLevelDoesNotOpenAndATapMovesTheAvatarToTheLevelTapped) {
    // Index 1 is level 2, so levels 1 and 2 are open and level 3 is still locked.
    PageData::getInstance()->levelOpen[1] = 1;
    PageMap* page = openMap();
    headless_->tap(onScreen(page, button(page, 3)));
    run(5);
    EXPECT_EQ(map(), page) << "level 3 is locked";
    // Still the 0 of a fresh game: a tap on a locked level must leave the record alone too.
    EXPECT_EQ(PageData::getInstance()->currentLevel, 0);
    headless_->tap(onScreen(page, button(page, 2)));
    run(2);
    EXPECT_NE(selection(page), nullptr);
    EXPECT_EQ(PageData::getInstance()->currentLevel, 2);
}

// [SECTION] Arrivals

TEST_F(MapScreen, EachArrivalDoesWhatTheRecordSays) {
    PageData* data = PageData::getInstance();
    struct Case {
        const char* name;
        int arrival, current, bestOfCurrent;
        int avatarFrom;    // the level the avatar stands on when the map opens
        bool overlay;      // the locked look on the current level's button while the avatar jumps
        bool opensLevel;   // the current level opens at the end of the arrival
        int arrivalAfter;  // mapArrival once the arrival is over
    } cases[] = {
        {"back", data->arriveBack, 7, 0, 7, false, false, data->arriveBack},
        {"replay", data->arriveReplay, 7, 5000, 7, false, true, data->arriveBack},
        {"next into a new level", data->arriveNext, 8, 0, 7, true, true, data->arriveBack},
        {"next into a level won before", data->arriveNext, 8, 500, 7, false, true, data->arriveBack},
        {"all levels done", data->arriveEnd, 151, 0, 150, false, false, data->arriveEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called for each case on top of gtest's own call. The record is filled in after it and
        // before openMap(), which reads it.
        SetUp();
        // With every level open, the overlay in the "next" cases depends on the best score alone:
        // 0 on level 8 means it is newly reached, 500 means it was won before.
        data->levelOpen.fill(1);
        data->currentLevel = c.current;
        data->mapArrival = c.arrival;
        // The case of all levels done has the current level at 151, one past the last, for which
        // there is no score entry.
        if (c.current <= PageData::kLevelCount)
            data->bestScore[static_cast<std::size_t>(c.current - 1)] = c.bestOfCurrent;
        PageMap* page = openMap();
        ASSERT_NE(page, nullptr);
        Node* toy = avatar(page);
        EXPECT_EQ(toy->getPosition(), expectedStand(button(page, c.avatarFrom), toy));
        EXPECT_EQ(content(page)->getChildByTag(PageMap::kOverlayTag) != nullptr, c.overlay);
        Node* banner = nullptr;
        for (Node* child : page->getChildren())
            if (child->getLocalZOrder() == PageMap::kBannerZ) banner = child;
        EXPECT_EQ(banner != nullptr, c.arrival == data->arriveEnd);
        if (banner) EXPECT_EQ(banner->getPosition(), vv_vsAt(0.5f, 1.0f));

        if (c.arrival == data->arriveNext) {
            headless_->tap(onScreen(page, button(page, 3)));  // taps wait while the avatar walks
            run(2);
            EXPECT_EQ(map(), page);
            // Two frames of the jump have already run after the tap, so they are taken off to
            // arrive at its end.
            run(static_cast<unsigned>(PageMap::kNextJumpSeconds * 60) - 2);
            EXPECT_EQ(toy->getPosition(), expectedStand(button(page, c.current), toy));
            EXPECT_EQ(content(page)->getChildByTag(PageMap::kOverlayTag), nullptr);
            bool sparkle = false;
            for (Node* child : content(page)->getChildren())
                sparkle |= dynamic_cast<VVParticle*>(child) != nullptr;
            EXPECT_EQ(sparkle, c.overlay) << "the level-reached sparkle bursts where the locked look was";
            // The avatar has landed, but the arrival is over only after the pause that follows.
            EXPECT_EQ(data->mapArrival, data->arriveNext);
        }
        if (banner) {
            // The banner starts at the middle of the top edge and must be at mid-screen after its
            // drop, with one frame to spare.
            run(static_cast<unsigned>(PageMap::kBannerDropSeconds * 60) + 1);
            EXPECT_EQ(banner->getPosition(), vv_vsAt(0.5f, 0.5f));
        }
        // Waits for both pauses added together, which is long enough for every case whichever of
        // the two applies to it.
        run(static_cast<unsigned>((PageMap::kArrivalPause + PageMap::kBannerStaySeconds) * 60) + 2);
        EXPECT_EQ(selection(page) != nullptr, c.opensLevel);
        if (c.opensLevel) EXPECT_EQ(data->currentLevel, c.current);
        if (c.opensLevel) EXPECT_EQ(data->afterTips, 2);
        EXPECT_EQ(data->mapArrival, c.arrivalAfter);
        if (banner) {
            // The removed banner may already be destroyed, so its old pointer is only compared
            // with the remaining children and not followed.
            bool still = false;
            for (Node* child : page->getChildren()) still |= child == banner;
            EXPECT_FALSE(still) << "the banner is gone";
        }
        // Empties the running scene so that this case's page does not live on into the next one.
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        TearDown();
    }
}

// [SECTION] Scroll position and leaving

TEST_F(MapScreen, AfterAVisitToALevelTheMapOpensWithTheAvatarAtMidScreenHeight) {
    PageData* data = PageData::getInstance();
    data->levelOpen.fill(1);
    // The avatar starts on level 40, so finding it at 90 later shows that the visit moved it.
    data->currentLevel = 40;
    PageMap* page = openMap();
    // The map is far taller than the screen, so level 90 has to be scrolled into view before a tap
    // can reach it.
    showLevel(page, 90);
    headless_->tap(onScreen(page, button(page, 90)));
    ASSERT_NE(selection(page), nullptr);
    selection(page)->start();  // through the tips screen (0.8 s) into the level
    // 120 frames are about two seconds, which covers the tips screen's 0.8.
    ASSERT_TRUE(headless_->runUntil([] { return level() != nullptr; }, 120));
    EXPECT_EQ(data->currentLevel, 90);
    page = openMap();
    ASSERT_NE(page, nullptr);
    // It is the avatar and not the button that is centred; the two differ by the avatar's lift.
    EXPECT_NEAR(onScreen(page, avatar(page)).y, vv_vsHeight() / 2, 0.5f);
    EXPECT_EQ(avatar(page)->getPosition(), expectedStand(button(page, 90), avatar(page)));
}

TEST_F(MapScreen, ARecordOutOfRangeShowsASaneMap) {
    PageData* data = PageData::getInstance();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Levels below 1 are shown as level 1 and levels above 150 as level 150. 77 stands for an
    // arrival value that is none of the known ones.
    struct Case {
        int current, arrival;
        float offsetY;
        int avatarOn;
    } cases[] = {{0, data->arriveNext, 0, 1},
                 {151, data->arriveNext, 1e9f, 150},
                 {-7, 77, nan, 1},
                 {9999, data->arriveReplay, -1e9f, 150},
                 {1, data->arriveNext, std::numeric_limits<float>::infinity(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        SetUp();
        data->currentLevel = c.current;
        data->mapArrival = c.arrival;
        // Not a number fails every comparison, so the range checks below would also catch one that
        // got through to the scroll view.
        data->mapOffsetX = nan;
        data->mapOffsetY = c.offsetY;
        // 9 is neither of the usual values 0 and 1, and -1 is below any score that earns a star.
        data->levelOpen.fill(9);
        data->bestScore.fill(-1);
        PageMap* page = openMap();
        ASSERT_NE(page, nullptr);
        const Vec2 offset = page->scrollView->getInnerContentOffset();
        EXPECT_EQ(offset.x, 0);
        EXPECT_GE(offset.y, page->scrollView->minContainerOffset().y);
        EXPECT_LE(offset.y, 0);
        Node* toy = avatar(page);
        EXPECT_EQ(toy->getPosition(), expectedStand(button(page, c.avatarOn), toy));
        EXPECT_EQ(stars(page, 5), 0);
        // 300 frames are about five seconds, enough to show that a strange arrival does not bring
        // the map down later on.
        run(300);
        EXPECT_TRUE(map() == page || level() != nullptr);
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        TearDown();
    }
    EXPECT_TRUE(page_run_test::boxes().empty()) << page_run_test::boxes().front();
}

// [SECTION] Decorations and menu buttons

TEST_F(MapScreen, DecorationsPulseDriftAndSwayAndTheMenuButtonsSlideIn) {
    PageMap* page = openMap();
    std::vector<VVSprite*> bases;
    // A decoration group is a layer in the content with exactly one child, its base sprite; the
    // moving parts are the children of that sprite.
    for (Node* child : content(page)->getChildren()) {
        if (dynamic_cast<VVLayer*>(child) && child->getChildrenCount() == 1)
            bases.push_back(dynamic_cast<VVSprite*>(child->getChildren().front()));
    }
    // Must stop the test if it fails, since the loop and the fixed indices below rely on twelve
    // groups in this order.
    ASSERT_EQ(bases.size(), 12u);
    for (std::size_t g = 0; g < bases.size(); ++g) {
        ASSERT_NE(bases[g], nullptr);
        EXPECT_EQ(static_cast<int>(bases[g]->getChildrenCount()), PageMap::kDecorationParts[g]) << g;
    }
    Node* sun = bases[4]->getChildren()[0];
    Node* butterfly = bases[5]->getChildren()[0];
    Node* tulip = bases[0]->getChildren()[1];
    const Vec2 home = butterfly->getPosition();
    // The extremes start from the values at rest, scale 1 and skew 0, so a part that never moves
    // fails the checks below. 240 frames are about four seconds.
    float lowest = 1, highest = 1, skewLow = 0, skewHigh = 0, farthest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        run(1);
        lowest = std::min(lowest, sun->getScaleX());
        highest = std::max(highest, sun->getScaleX());
        skewLow = std::min(skewLow, tulip->getSkewX());
        skewHigh = std::max(skewHigh, tulip->getSkewX());
        farthest = std::max(farthest, butterfly->getPosition().distance(home));
    }
    // The scale is sampled once a frame and the true peak may fall between two frames, hence the
    // tolerance.
    EXPECT_NEAR(highest, 1.12f, 0.01f);
    EXPECT_NEAR(lowest, 0.83f, 0.01f);
    // The anchor at the middle of the lower edge keeps the foot still while the upper part sways.
    EXPECT_EQ(tulip->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_LE(skewLow, -4.5f);
    EXPECT_GE(skewHigh, 4.5f);
    EXPECT_GT(farthest, 0);
    // The small excess over 6 allows for rounding in the distance.
    EXPECT_LE(farthest, 6.01f);

    for (int k = 0; k < PageMap::kMenuButtons; ++k) {
        // Tags count from 0 but the pictures from 1, so tag 3 goes with p21-04.png1.
        auto* menu = dynamic_cast<VVMenu*>(page->getChildByTag(k));
        ASSERT_NE(menu, nullptr) << k;
        const Vec2 layout = vv_gateGetPositionOfPng1InScreen("p21-0" + std::to_string(k + 1) + ".png1");
        // A button starts kMenuDrop below its place in the layout and rises by 278. The frames run
        // above give the slide time to end, so this is its resting height, while the scale is
        // still moving and can only be checked against a range.
        EXPECT_NEAR(menu->getPosition().y, layout.y - PageMap::kMenuDrop + 278, 0.01f) << k;
        EXPECT_GE(menu->getScaleX(), 0.72f);
        EXPECT_LE(menu->getScaleX(), 0.84f);
    }
    headless_->tap(page->getChildByTag(3)->getPosition());  // help
    EXPECT_TRUE(headless_->runUntil([] { return page_run_test::runningPage<PageHelp>() != nullptr; }, 60));
}

}  // namespace
