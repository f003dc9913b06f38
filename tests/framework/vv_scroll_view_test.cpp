// VVScrollView and VVPageView through real touches on the headless injector: the start threshold and
// the hand-over from a button, the glide and its end, bounce and the clamped map, the pinch within
// its limits, page snapping and swipes, the page list, and clipping in real pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/vv.h"
#include "widget_fixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60;

engine::Sprite* box(Size size, engine::Color3B colour) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(Vec2(), size));
    sprite->setColor(colour);
    return sprite;
}

class ScrollView : public widget_test::WidgetScreen {
protected:
    // A full-screen view over content 720 wide and `height` tall, showing the top of the content, on a
    // running scene.
    VVScrollView* stageView(float height, VVScrollView::Direction direction = VVScrollView::VERTICAL) {
        VVScrollView* view = VVScrollView::create(Size(WIDTH, HEIGHT));
        view->setDirection(direction);
        view->setInnerContentSize(Size(WIDTH, height));
        scene = VVScene::create();
        scene->addChild(view);
        show(scene);
        vv_setNewestSceneForMenu(scene);
        return view;
    }
    // A finger drag in straight steps of `step` from `from`, released after the last one when asked.
    void drag(Vec2 from, Vec2 step, int steps, bool release = true) {
        Vec2 at = from;
        touches.touchDown(at);
        for (int i = 0; i < steps; ++i) {
            at += step;
            touches.touchMove(at);
            touches.runFrames(1);
        }
        if (release) touches.touchUp(at);
    }

    engine::HeadlessApplication touches{kFrame};
    VVScene* scene = nullptr;
};

// [SECTION] Drag threshold and the hand-over from buttons

TEST_F(ScrollView, ADragPastTheThresholdMovesTheContentAndItsFirstStepMovesNothing) {
    VVScrollView* view = stageView(3 * HEIGHT + 10);
    const Vec2 top = view->getInnerContentOffset();
    EXPECT_EQ(top, Vec2(0, -(2 * HEIGHT + 10))) << "the top of the content shows";
    touches.touchDown({300, 600});
    touches.touchMove({300, 606});  // 6 points on a 160 dpi screen at one pixel per point: below 7
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getInnerContentOffset(), top);
    touches.touchMove({300, 608});  // 8 points from where it began: the drag starts, nothing moves
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getInnerContentOffset(), top);
    touches.touchMove({300, 628});
    EXPECT_EQ(view->getInnerContentOffset(), top + Vec2(0, 20)) << "the content follows the finger";
    touches.touchMove({340, 648});
    EXPECT_EQ(view->getInnerContentOffset(), top + Vec2(0, 40)) << "a vertical view keeps only y";
    touches.touchCancel();
}

TEST_F(ScrollView, TheThresholdIsMeasuredInInchesOnTheScreen) {
    VVScrollView* view = stageView(3 * HEIGHT);
    director_->getView()->setScreenDpi(320);  // twice as dense: 7/160 inch is now 14 pixels
    touches.touchDown({300, 600});
    touches.touchMove({300, 590});
    EXPECT_FALSE(view->isTouchMoved());
    touches.touchMove({300, 585});
    EXPECT_TRUE(view->isTouchMoved());
    touches.touchCancel();
}

TEST_F(ScrollView, AShortTapPressesAButtonAndADragOfMoreThan60UnitsGoesToTheView) {
    VVScrollView* view = stageView(3 * HEIGHT);
    VVMenu* button = VVMenu::createWithNode(box({100, 100}, {255, 0, 0}), nullptr, nullptr);
    int fired = 0;
    button->setMenuCallback([&](VVMenu*) { ++fired; });
    button->setPosition(360, 2 * HEIGHT + 640);  // on screen, in the middle
    view->addChild(button, 3, 7);
    EXPECT_EQ(view->getContainer()->getChildByTag(7), button) << "children go to the container";
    const Vec2 top = view->getInnerContentOffset();

    touches.tap({365, 645});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(view->getInnerContentOffset(), top);

    // 50 units: the button keeps the touch and the content stays; the release on the button fires.
    drag({360, 640}, {0, -10}, 5);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(view->getInnerContentOffset(), top);

    // 90 units: handed over at 70 (past 60); the view moves with the rest and the button does not fire.
    drag({360, 640}, {0, -10}, 9, false);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_LT(view->getInnerContentOffset().y, top.y);
    touches.touchUp({360, 550});
    EXPECT_EQ(fired, 2);
    touches.runFrames(120);
}

// [SECTION] Glide, edges and bounce

TEST_F(ScrollView, AReleasedDragGlidesShrinking5PercentAFrameUntilAtMostOnePoint) {
    VVScrollView* view = stageView(3 * HEIGHT);
    view->bounceable = false;
    drag({300, 300}, {0, 10}, 1, false);  // starts the drag
    touches.touchMove({300, 340});        // the last step: 30 points up
    const float released = view->getInnerContentOffset().y;
    touches.touchUp({300, 340});
    std::vector<float> steps;
    float last = released;
    for (int frame = 0; frame < 200; ++frame) {
        touches.runFrames(1);
        const float now = view->getInnerContentOffset().y;
        if (now == last) break;
        steps.push_back(now - last);
        last = now;
    }
    ASSERT_GT(steps.size(), 10u);
    EXPECT_FLOAT_EQ(steps[0], 30);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i] / steps[i - 1], 0.95f, 1e-3f);
    EXPECT_GT(steps.back(), 1.0f);
    EXPECT_LE(steps.back() * 0.95f, 1.0f) << "it stops once the next step is at most one point";
    touches.runFrames(30);
    EXPECT_FLOAT_EQ(view->getInnerContentOffset().y, last) << "and stays";
}

TEST_F(ScrollView, WithoutBounceAFlingStopsExactlyAtTheEdge) {
    VVScrollView* view = stageView(2 * HEIGHT);
    view->bounceable = false;
    // Content top shows (offset -1280); the bottom is offset 0. Fling the content up, past offset 0.
    drag({300, 0}, {0, 45}, 30, false);
    EXPECT_EQ(view->getInnerContentOffset().y, 0) << "clamped while dragging";
    touches.touchUp({300, 1350});
    for (int frame = 0; frame < 60; ++frame) {
        touches.runFrames(1);
        EXPECT_EQ(view->getInnerContentOffset().y, 0) << "frame " << frame;
    }
}

TEST_F(ScrollView, WithBouncePastTheEdgeTheContentFollowsAt35PercentAndSpringsBackIn015s) {
    VVScrollView* view = stageView(2 * HEIGHT);
    const Vec2 top = view->getInnerContentOffset();  // at its upper bound: y = min offset
    drag({300, 600}, {0, -10}, 1, false);            // starts the drag, beyond the top edge from now on
    touches.touchMove({300, 580});
    EXPECT_NEAR(view->getInnerContentOffset().y, top.y - 10, 1e-3f) << "the first step starts inside";
    touches.touchMove({300, 560});
    EXPECT_NEAR(view->getInnerContentOffset().y, top.y - 10 - 7, 1e-3f) << "35 % of 20";
    touches.touchMove({300, 560});  // a still finger: the glide starts from a zero step
    touches.touchUp({300, 560});
    touches.runFrames(1);
    EXPECT_LT(view->getInnerContentOffset().y, top.y);
    touches.runFrames(10);  // 0.15 s and a frame for the move's end
    EXPECT_EQ(view->getInnerContentOffset(), top);
}

// [SECTION] Pinch

TEST_F(ScrollView, TwoFingersZoomWithinTheLimitsAroundTheirMidpointAndAThirdIsRefused) {
    VVScrollView* view = stageView(3 * HEIGHT, VVScrollView::BOTH);
    view->minScale = 0.5f;
    view->maxScale = 2.0f;
    int zooms = 0;
    view->zoomCallback = [&](VVScrollView*) { ++zooms; };
    const Vec2 mid(360, 640);
    const Vec2 heldInContent = view->getContainer()->convertToNodeSpace(mid);
    touches.touchDown(1, mid - Vec2(100, 0));
    touches.touchDown(2, mid + Vec2(100, 0));
    EXPECT_FALSE(view->isDragging());
    touches.touchDown(3, {100, 100});
    touches.touchMove(3, {100, 300});
    touches.touchMove(2, mid + Vec2(200, 0));  // distance 300 of 200
    EXPECT_NEAR(view->getZoomScale(), 1.5f, 1e-4f);
    touches.touchMove(1, mid - Vec2(200, 0));  // 400 of 200
    EXPECT_NEAR(view->getZoomScale(), 2.0f, 1e-4f);
    touches.touchMove(1, mid - Vec2(500, 0));  // 700 of 200: held at the maximum
    EXPECT_NEAR(view->getZoomScale(), 2.0f, 1e-4f);
    const Vec2 heldNow = view->getContainer()->convertToWorldSpace(heldInContent);
    EXPECT_NEAR(heldNow.x, mid.x, 0.01f) << "the point under the fingers stays put";
    EXPECT_NEAR(heldNow.y, mid.y, 0.01f);
    touches.touchMove(1, mid - Vec2(0, 0));
    touches.touchMove(2, mid + Vec2(10, 0));  // 10 of 200
    EXPECT_NEAR(view->getZoomScale(), 0.5f, 1e-4f);
    EXPECT_GE(zooms, 3);
    touches.touchCancel();
    EXPECT_EQ(view->getZoomScale(), 0.5f);
}

TEST_F(ScrollView, AnAnimatedZoomTweensToItsScale) {
    VVScrollView* view = stageView(3 * HEIGHT, VVScrollView::BOTH);
    view->maxScale = 3.0f;
    view->setZoomScale(2.0f, true);
    touches.runFrames(4);
    EXPECT_GT(view->getZoomScale(), 1.0f);
    EXPECT_LT(view->getZoomScale(), 2.0f);
    touches.runFrames(8);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
}

// [SECTION] Paging

TEST_F(ScrollView, PagingSnapsARelocationToTheNearestChild) {
    VVScrollView* view = stageView(3 * HEIGHT + 0);
    view->paging = true;
    for (int i = 0; i < 3; ++i) view->addChild(engine::Layer::create());  // three pages of one screen
    struct Case {
        float offset, snapped;
    };
    for (Case c : {Case{-700, -1280}, Case{-600, 0}, Case{-2000, -2560}, Case{-1900, -1280}}) {
        view->setInnerContentOffset(Vec2(0, c.offset), false, false);
        view->relocateContainer(false);
        EXPECT_EQ(view->getInnerContentOffset().y, c.snapped) << c.offset;
    }
}

class PageView : public ScrollView {
protected:
    VVPageView* stagePages(int count) {
        VVPageView* pages = VVPageView::create(Size(WIDTH, HEIGHT));
        pages->appendPage(count);
        pages->pageChangedCallback = [this](VVPageView*, int i) { changed.push_back(i); };
        pages->pageWillChangeCallback = [this](VVPageView*, int i) { willChange.push_back(i); };
        scene = VVScene::create();
        scene->addChild(pages);
        show(scene);
        return pages;
    }
    // A swipe whose content moves `way` points left: 8 points past the threshold first.
    void swipe(float way) {
        touches.touchDown({500, 640});
        touches.touchMove({492, 640});
        touches.touchMove({492 - way, 640});
        touches.touchUp({492 - way, 640});
        touches.runFrames(40);
    }
    std::vector<int> changed, willChange;
};

TEST_F(PageView, ASwipeOfMoreThan70PointsTurnsThePageAndAShorterOneSpringsBack) {
    VVPageView* pages = stagePages(3);
    const float step = WIDTH * (1 + VVPageView::kDefaultMarginRatio);
    EXPECT_FLOAT_EQ(pages->getPageWidthWithMarginPixels(), step);
    EXPECT_FLOAT_EQ(pages->getTotalPagesWidth(), 3 * step - WIDTH * VVPageView::kDefaultMarginRatio);
    EXPECT_EQ(pages->getInnerContentSize().width, pages->getTotalPagesWidth());
    swipe(69);
    EXPECT_EQ(pages->getPageCurrent(), 0);
    EXPECT_EQ(pages->getInnerContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(changed.empty());
    swipe(71);
    EXPECT_EQ(pages->getPageCurrent(), 1);
    EXPECT_EQ(pages->getInnerContentOffset(), Vec2(-step, 0));
    EXPECT_EQ(willChange, std::vector<int>{1});
    EXPECT_EQ(changed, std::vector<int>{1});
    swipe(3 * step);  // past the last page: held at page 2
    EXPECT_EQ(pages->getPageCurrent(), 2);
    swipe(-step - 100);  // back, over more than one page width: two pages
    EXPECT_EQ(pages->getPageCurrent(), 0);
}

TEST_F(PageView, PagesKeepTheirIndexAsTagAndRemovingTheCurrentLastPageMakesThePreviousCurrent) {
    VVPageView* pages = stagePages(3);
    Node* second = pages->getPage(1);
    pages->insertPage(1);
    EXPECT_EQ(pages->getPageCount(), 4);
    EXPECT_EQ(pages->getPage(2), second);
    EXPECT_EQ(second->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(second->getPosition().x, pages->getPageX(2));
    pages->insertPage(9);
    pages->removePage(-1);
    EXPECT_EQ(pages->getPageCount(), 4);
    pages->setCurrentPage(3);
    EXPECT_EQ(changed, std::vector<int>{3});
    pages->removePage(3);
    EXPECT_EQ(pages->getPageCount(), 3);
    EXPECT_EQ(pages->getPageCurrent(), 2);
    EXPECT_EQ(pages->getInnerContentOffset().x, -pages->getPageX(2));
    pages->removePage(1);
    EXPECT_EQ(pages->getPage(1), second) << "the pages after it move down";
    EXPECT_EQ(pages->getPageCurrent(), 1);
    pages->moveToPage(0);
    touches.runFrames(40);
    EXPECT_EQ(pages->getPageCurrent(), 0);
    EXPECT_EQ(pages->getInnerContentOffset(), Vec2(0, 0));
}

TEST_F(PageView, TheIndicatorShowsOneSquarePerPageTheCurrentOneWhite) {
    VVPageView* pages = stagePages(3);
    pages->setCurrentPage(1);
    director_->mainLoop(0);
    const float y = HEIGHT * 0.125f;
    EXPECT_EQ(pixel(360, y), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(pixel(360 - 32, y), (engine::Color4B{150, 150, 150, 255}));
    EXPECT_EQ(pixel(360 + 32, y), (engine::Color4B{150, 150, 150, 255}));
    EXPECT_EQ(pixel(360 + 64, y), render_test::BACKGROUND);
}

// [SECTION] Clipping

TEST_F(ScrollView, DrawingIsCutToTheViewAndANestedClipToTheOverlap) {
    VVScrollView* view = VVScrollView::create(Size(400, 300));  // world 100..500 x 200..500
    view->setPosition(100, 200);
    view->setInnerContentSize(Size(800, 800));
    view->addChild(engine::LayerColor::create({0, 0, 255, 255}, 800, 800));
    scene = VVScene::create();
    scene->addChild(view);
    show(scene);
    EXPECT_EQ(pixel(150, 250), (engine::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixel(90, 250), render_test::BACKGROUND);
    EXPECT_EQ(pixel(150, 510), render_test::BACKGROUND);
    EXPECT_EQ(pixel(600, 300), render_test::BACKGROUND);

    // A clipping layer in the content whose rectangle reaches out of the view (world 300..700 x
    // 250..650 at offset (0, 0)) draws only where both rectangles overlap.
    VVLayerRect* inner = VVLayerRect::create(200, 50, 400, 400);
    inner->addChild(engine::LayerColor::create({255, 0, 0, 255}, 800, 800));
    view->addChild(inner, 5);
    view->setInnerContentOffset(Vec2(0, 0), false, false);
    director_->mainLoop(0);
    EXPECT_EQ(pixel(350, 300), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(250, 300), (engine::Color4B{0, 0, 255, 255})) << "inside the view, left of the layer";
    EXPECT_EQ(pixel(600, 300), render_test::BACKGROUND) << "inside the layer, right of the view";
    EXPECT_EQ(pixel(350, 520), render_test::BACKGROUND) << "inside the layer, above the view";
    EXPECT_EQ(VVScissorBox::getInstance()->getBoxCount(), 0u);
}

TEST_F(ScrollView, ContentFarOutsideTheViewIsNotDrawnAndStaysVisible) {
    VVScrollView* view = stageView(4 * HEIGHT);
    std::vector<Node*> boxes;
    for (float y : {3.5f * HEIGHT, 3.5f * HEIGHT - 640 - 90, 0.5f * HEIGHT}) {  // in view, near it, far
        engine::Sprite* sprite = box({100, 100}, {255, 0, 0});
        sprite->setPosition(360, y);
        view->addChild(sprite);
        boxes.push_back(sprite);
    }
    director_->mainLoop(0);
    const unsigned withFar = renderer_->getFrameStats().drawCalls;
    boxes[2]->setVisible(false);
    director_->mainLoop(0);
    EXPECT_EQ(renderer_->getFrameStats().drawCalls, withFar) << "the far box cost no draw";
    boxes[1]->setVisible(false);
    director_->mainLoop(0);
    EXPECT_LT(renderer_->getFrameStats().drawCalls, withFar) << "the box within the margin is drawn";
    boxes[1]->setVisible(true);
    boxes[2]->setVisible(true);
    director_->mainLoop(0);
    for (Node* node : boxes) EXPECT_TRUE(node->isVisible());
}

}  // namespace
