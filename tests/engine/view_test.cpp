// The view: the no-border visible area for common phone and desktop frames, frame/design point mapping,
// the other policies, the director's sizes taken from its view, and a frame with no area.
#include "engine/director/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using engine::View;

// The expected numbers follow from the larger of width / 720 and height / 1280 as the scale, the
// frame divided by it as the visible size, and half of what is cut off as the origin.
struct NoBorderCase {
    const char* name;
    Size frame;
    float scale;
    Size visibleSize;
    Vec2 visibleOrigin;
};

// GoogleTest finds this by its name and argument types and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const NoBorderCase& c, std::ostream* os) {
    *os << c.name;
}

class NoBorder : public ::testing::TestWithParam<NoBorderCase> {
protected:
    // The test hands its view to the director, so the director is dropped before the next case.
    void TearDown() override { Director::resetInstance(); }
};

// The tolerance allows for table values rounded to two decimals, such as 426.67.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST_P(NoBorder, CoversTheFrameAndCutsTheOverflowEvenly) {
    const NoBorderCase& c = GetParam();
    View* view = View::create("test", c.frame);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    EXPECT_NEAR(view->getScaleX(), c.scale, 1e-4f);
    // One scale for both axes: the design is cut, never stretched.
    EXPECT_EQ(view->getScaleX(), view->getScaleY());
    EXPECT_NEAR(view->getVisibleSize().width, c.visibleSize.width, 0.01f);
    EXPECT_NEAR(view->getVisibleSize().height, c.visibleSize.height, 0.01f);
    expectNear(view->getVisibleOrigin(), c.visibleOrigin);

    // The frame's top-left pixel is the visible area's top-left corner; its bottom-right the other one.
    expectNear(view->frameToDesign({0, 0}), {c.visibleOrigin.x, c.visibleOrigin.y + c.visibleSize.height});
    // Frame y grows downwards and design y upwards, so the bottom of the frame maps to the lower
    // edge of the visible area, origin.y.
    expectNear(view->frameToDesign({c.frame.width, c.frame.height}),
               {c.visibleOrigin.x + c.visibleSize.width, c.visibleOrigin.y});
    // As both sides lose the same amount, the design's centre falls on the frame's centre for
    // every frame shape.
    Vec2 centre = view->designToFrame({360, 640});
    expectNear(centre, {c.frame.width / 2, c.frame.height / 2});

    Director* director = Director::getInstance();
    director->setView(view);
    // The window size stays the whole design area even where part of it is cut off; only the
    // visible size and origin follow the frame.
    EXPECT_EQ(director->getWinSize(), (Size{720, 1280}));
    EXPECT_EQ(director->getVisibleSize(), view->getVisibleSize());
    EXPECT_EQ(director->getVisibleOrigin(), view->getVisibleOrigin());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, NoBorder,
    ::testing::Values(NoBorderCase{"Design720x1280", {720, 1280}, 1, {720, 1280}, {0, 0}},
                      NoBorderCase{"Phone1080x1920", {1080, 1920}, 1.5f, {720, 1280}, {0, 0}},
                      NoBorderCase{"Tablet768x1024", {768, 1024}, 768.0f / 720, {720, 960}, {0, 160}},
                      NoBorderCase{"Landscape1280x720", {1280, 720}, 1280.0f / 720, {720, 405}, {0, 437.5f}},
                      NoBorderCase{"Phone480x800", {480, 800}, 480.0f / 720, {720, 1200}, {0, 40}},
                      NoBorderCase{
                          "Narrow1000x3000", {1000, 3000}, 3000.0f / 1280, {426.67f, 1280}, {146.67f, 0}}),
    [](const ::testing::TestParamInfo<NoBorderCase>& param) { return param.param.name; });

TEST(View, OtherPoliciesShowTheWholeDesignArea) {
    View* view = View::create("test", {768, 1024});
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
    // ShowAll takes the smaller of 1.067 and 0.8. The design is then 720 * 0.8 = 576 pixels wide,
    // which leaves (768 - 576) / 2 = 96 on each side.
    EXPECT_NEAR(view->getScaleX(), 0.8f, 1e-5f);
    EXPECT_EQ(view->getVisibleSize(), (Size{720, 1280}));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2());
    expectNear(view->getViewportRect().origin, {96, 0});  // letterboxed left and right

    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
    // ExactFit scales each axis on its own, so the two scales differ and nothing is cut or left
    // over.
    EXPECT_NEAR(view->getScaleX(), 768.0f / 720, 1e-5f);
    EXPECT_NEAR(view->getScaleY(), 0.8f, 1e-5f);
    EXPECT_EQ(view->getVisibleSize(), (Size{720, 1280}));
    // The view was not given to a director, so the pool is drained here to release what the test
    // left in it.
    engine::AutoreleasePool::current().drain();
}

TEST(View, DirectorFallsBackToTheDefaultDesignSizeWithoutAView) {
    // Starts from a director without a view, whatever ran before.
    Director::resetInstance();
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getView(), nullptr);
    EXPECT_EQ(director->getWinSize(), (Size{720, 1280}));
    EXPECT_EQ(director->getVisibleSize(), (Size{720, 1280}));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2());

    View* view = View::create("test", {1080, 1920});
    // A size other than the default 720 x 1280, so the scene can only have it from the view.
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
    director->setView(view);
    EXPECT_EQ(engine::Scene::create()->getContentSize(), (Size{640, 960})) << "scenes take the design size";
    Director::resetInstance();
}

TEST(View, ScissorRectangleIsReportedInFramePixels) {
    View* view = View::create("test", {1080, 1920});
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    int changes = 0;
    view->setScissorListener([&](const View&) { ++changes; });
    view->setScissorEnabled(true);
    view->setScissorInPoints(100, 200, 300, 400);
    // Enabling the scissor and setting its rectangle notify the listener once each.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(view->isScissorEnabled());
    // The scale is 1080 / 720 = 1.5, so 100, 200, 300, 400 become 150, 300, 450, 600.
    EXPECT_EQ(view->getScissorRectInPixels(), (engine::Rect{150, 300, 450, 600}));
    engine::AutoreleasePool::current().drain();
}

// A minimised window reports a frame of no area; the view used to take it and then divide by a zero scale.
TEST(View, AFrameWithNoAreaKeepsThePreviousFrame) {
    View* view = View::create("test", {1080, 1920});
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    // Zero and negative sizes are both turned down, and the sizes derived from the frame stay as
    // they were.
    view->setFrameSize({0, 0});
    view->setFrameSize({-5, 100});
    EXPECT_EQ(view->getFrameSize(), (Size{1080, 1920}));
    EXPECT_EQ(view->getVisibleSize(), (Size{720, 1280}));
    Vec2 point = view->frameToDesign({540, 960});
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));

    // Here no earlier frame exists to fall back on, so the test asks only for finite numbers, not
    // for particular ones.
    View* empty = View::create("empty", {0, 0});
    empty->setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    EXPECT_TRUE(std::isfinite(empty->getVisibleSize().width));
    EXPECT_TRUE(std::isfinite(empty->frameToDesign({1, 1}).y));
    engine::AutoreleasePool::current().drain();
}

}  // namespace
