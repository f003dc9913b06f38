// The scissor stack against the view's scissor state (each push cut to the box below, each pop
// restoring what was there), and VVLayerRect's clipping drawn offscreen: alone, nested, moved, scaled,
// by default and in a scene that slides in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/render_scene_fixture.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "framework/vv.h"

namespace {

using engine::Rect;

// A director with a 200 x 200 view and no renderer; the log goes to `logged`.
class ScissorStack : public ::testing::Test {
protected:
    // The director is given a view but no renderer, so these tests read the scissor state from the
    // view and draw nothing. The log sink holds a pointer to this fixture and must not outlive it.
    void SetUp() override {
        view = engine::View::create("test", engine::Size(200, 200));
        engine::Director::getInstance()->setView(view);
        vv_osSetLogSink([this](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
    }
    void TearDown() override {
        while (boxes->getBoxCount() > 0) boxes->popBox();
        // The boxes are popped before this, while the view they act on is still set. The sink goes
        // last, so that anything logged during the teardown still lands in a live vector.
        engine::Director::resetInstance();
        vv_osSetLogSink(nullptr);
    }
    void push(const Rect& r) { boxes->pushBox(r.origin.x, r.origin.y, r.size.width, r.size.height); }

    // One stack serves the whole process, so a box left on it would cut the boxes of the next
    // test; TearDown therefore empties it even after a failed check.
    VVScissorBox* boxes = VVScissorBox::getInstance();
    engine::View* view = nullptr;
    std::vector<std::string> logged;
};

TEST_F(ScissorStack, EachBoxIsCutToTheOneBelowAndPopsRestoreThePreviousState) {
    EXPECT_FALSE(view->isScissorEnabled());
    push({0, 0, 100, 100});
    EXPECT_TRUE(view->isScissorEnabled());
    EXPECT_EQ(view->getScissorRect(), Rect(0, 0, 100, 100));
    // The box reaches from (50, 50) to (150, 150); the one below ends at (100, 100), which leaves
    // 50 by 50.
    push({50, 50, 100, 100});
    EXPECT_EQ(view->getScissorRect(), Rect(50, 50, 50, 50));
    // Across, -20 to 180 is cut to 50 to 100 by the second box, where the first would have allowed
    // 0 to 100. Upwards, 60 to 80 fits already and stays.
    push({-20, 60, 200, 20});
    EXPECT_EQ(view->getScissorRect(), Rect(50, 60, 50, 20)) << "cut to the box below, not to the first";
    EXPECT_EQ(boxes->getBoxCount(), 3u);
    boxes->popBox();
    EXPECT_EQ(view->getScissorRect(), Rect(50, 50, 50, 50));
    boxes->popBox();
    EXPECT_EQ(view->getScissorRect(), Rect(0, 0, 100, 100));
    EXPECT_TRUE(view->isScissorEnabled());
    boxes->popBox();
    EXPECT_FALSE(view->isScissorEnabled()) << "it was off before the first push";
    EXPECT_EQ(boxes->getBoxCount(), 0u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(ScissorStack, CutsOnEachSideAndBoxesOutsideTheirParentBecomeEmpty) {
    // A box outside its parent keeps a size of 0 in that direction, never a negative one. For the
    // box at x = 150 the left edge stays at 150 while the right edge is cut to 100, so the width
    // is 0 and not -50.
    struct Case {
        Rect box, expected;
    } cases[] = {
        {{-10, -10, 50, 50}, {0, 0, 40, 40}},      // over the lower left corner
        {{90, 90, 50, 50}, {90, 90, 10, 10}},      // over the upper right corner
        {{20, 20, 10, 10}, {20, 20, 10, 10}},      // inside
        {{-30, -30, 200, 200}, {0, 0, 100, 100}},  // around
        {{150, 10, 20, 20}, {150, 10, 0, 20}},     // right of it
        {{-50, 10, 20, 20}, {0, 10, 0, 20}},       // left of it
        {{10, 150, 20, 20}, {10, 150, 20, 0}},     // above
        {{10, -50, 20, 20}, {10, 0, 20, 0}},       // below
    };
    push({0, 0, 100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.origin.x << "," << c.box.origin.y);
        push(c.box);
        EXPECT_EQ(view->getScissorRect(), c.expected);
        EXPECT_EQ(boxes->getTopBox(), c.expected);
        // This box is larger than the one below it, so what remains is the box below. Areas are
        // compared because the place of an empty box does not matter: 40 * 40 stays 1600, and 0
        // stays 0.
        push({0, 0, 100, 100});
        EXPECT_EQ(view->getScissorRect().size.width * view->getScissorRect().size.height,
                  c.expected.size.width * c.expected.size.height)
            << "a child of an empty box stays empty";
        // Two pops take off the child and the row's own box, leaving the 100 by 100 base for the
        // next row.
        boxes->popBox();
        boxes->popBox();
    }
}

TEST_F(ScissorStack, AClipAlreadyOnIsTheFirstBoxsParentAndComesBackAfterTheLastPop) {
    // This clip is set on the view directly and not through the stack, as other drawing code might
    // do.
    view->setScissorEnabled(true);
    view->setScissorInPoints(10, 10, 50, 50);
    push({0, 0, 100, 100});
    EXPECT_EQ(view->getScissorRect(), Rect(10, 10, 50, 50));
    // The outside clip ends at (60, 60) and still counts for the second box, so from (40, 40) only
    // 20 by 20 is left.
    push({40, 40, 100, 100});
    EXPECT_EQ(view->getScissorRect(), Rect(40, 40, 20, 20));
    boxes->popBox();
    boxes->popBox();
    EXPECT_TRUE(view->isScissorEnabled());
    EXPECT_EQ(view->getScissorRect(), Rect(10, 10, 50, 50));

    // The remembered state is refreshed at each push onto the empty stack.
    view->setScissorEnabled(false);
    // Had the old clip of (10, 10, 50, 50) been kept, this box would be cut to (10, 10, 20, 20)
    // instead of staying whole.
    push({0, 0, 30, 30});
    EXPECT_EQ(view->getScissorRect(), Rect(0, 0, 30, 30));
    boxes->popBox();
    EXPECT_FALSE(view->isScissorEnabled());
}

TEST_F(ScissorStack, APopWithoutAPushIsLoggedAndChangesNothing) {
    // A state with four different numbers is set first, so that a pop which wrongly wrote a
    // remembered or empty state back would be seen.
    view->setScissorEnabled(true);
    view->setScissorInPoints(1, 2, 3, 4);
    boxes->popBox();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("the stack is empty"), std::string::npos);
    EXPECT_TRUE(view->isScissorEnabled());
    EXPECT_EQ(view->getScissorRect(), Rect(1, 2, 3, 4));
}

TEST_F(ScissorStack, WithoutAViewTheBoxesAreOnlyKept) {
    // The cutting does not need the view: the second box still comes out as 50 by 50, and only
    // passing it on to the view falls away.
    engine::Director::getInstance()->setView(nullptr);
    push({0, 0, 100, 100});
    push({50, 50, 100, 100});
    EXPECT_EQ(boxes->getTopBox(), Rect(50, 50, 50, 50));
    boxes->popBox();
    boxes->popBox();
    EXPECT_EQ(boxes->getBoxCount(), 0u);
    EXPECT_FALSE(view->isScissorEnabled()) << "the detached view is left alone";
}

// VVLayerRect on the 160 x 120 offscreen frame, one design point per pixel.
class LayerRectRender : public render_test::SceneRenderTest {
protected:
    static constexpr engine::Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, GREEN{0, 255, 0, 255};

    // A sprite covering the whole frame in one colour.
    static engine::Sprite* fill(engine::Color3B colour) {
        // The sprite has no texture, so the texture rectangle gives it its size. With the anchor
        // in the lower left corner it starts at its position, and a scale grows or shrinks it from
        // that corner.
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setTextureRect(Rect(0, 0, WIDTH, HEIGHT));
        sprite->setColor(colour);
        sprite->setAnchorPoint({0, 0});
        return sprite;
    }
    // Runs a scene holding `node` for one frame.
    void show(engine::Node* node) {
        // The frame is drawn by mainLoop, with a time step of 0 so that nothing moves. The pixel
        // checks read that frame, so a later change to a node needs another mainLoop call before
        // it shows.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(node);
        director_->runWithScene(scene);
        director_->mainLoop(0);
    }
    ::testing::AssertionResult at(float x, float y, engine::Color4B colour) {
        // Points are given with y upwards, as in the scene, and frameY turns them into rows of the
        // frame.
        return render_test::pixelNear(lastFrame_, static_cast<int>(x), frameY(y), colour);
    }
};

TEST_F(LayerRectRender, ChildrenDrawOnlyInsideTheRectangleAndTheScissorIsOffAfterwards) {
    // The rectangle runs from 40 to 100 across and from 30 to 70 up, and the red sprite covers the
    // whole frame, so each red edge comes from the clip. The points tested lie a pixel or two off
    // the edges, where rounding cannot decide them.
    VVLayerRect* layer = VVLayerRect::create(40, 30, 60, 40);
    layer->addChild(fill({255, 0, 0}));
    show(layer);
    EXPECT_EQ(layer->getVisibleRect(), Rect(40, 30, 60, 40));
    EXPECT_TRUE(at(41, 31, RED));
    EXPECT_TRUE(at(98, 68, RED));
    EXPECT_TRUE(at(38, 50, render_test::BACKGROUND));
    EXPECT_TRUE(at(102, 50, render_test::BACKGROUND));
    EXPECT_TRUE(at(70, 28, render_test::BACKGROUND));
    EXPECT_TRUE(at(70, 72, render_test::BACKGROUND));
    // The clip must be gone from the view, the renderer and the stack alike, because one left on
    // would cut whatever is drawn next.
    EXPECT_FALSE(director_->getView()->isScissorEnabled());
    EXPECT_FALSE(renderer_->getScissor().has_value());
    EXPECT_EQ(VVScissorBox::getInstance()->getBoxCount(), 0u);
}

TEST_F(LayerRectRender, NestedLayersDrawOnlyWhereBothRectanglesOverlap) {
    // The outer box spans (20, 20) to (100, 80) and the inner one (60, 40) to (140, 100), so blue
    // may appear only from (60, 40) to (100, 80).
    VVLayerRect* outer = VVLayerRect::create(20, 20, 80, 60);
    outer->addChild(fill({255, 0, 0}));
    VVLayerRect* inner = VVLayerRect::create(60, 40, 80, 60);
    inner->addChild(fill({0, 0, 255}));
    outer->addChild(inner, 1);
    engine::Node* after = fill({0, 255, 0});  // drawn after the inner layer's pop, still inside the outer
    // A quarter of the frame is 40 by 30 from the lower left corner. The outer box leaves the part
    // from (20, 20) to (40, 30) of it, which is where the green point at (25, 25) lies.
    after->setScale(0.25f);
    outer->addChild(after, 2);
    show(outer);
    EXPECT_TRUE(at(70, 50, BLUE)) << "the overlap";
    EXPECT_TRUE(at(90, 70, BLUE));
    EXPECT_TRUE(at(50, 50, RED)) << "the outer layer only";
    EXPECT_TRUE(at(120, 50, render_test::BACKGROUND)) << "the inner layer only";
    EXPECT_TRUE(at(70, 90, render_test::BACKGROUND));
    EXPECT_TRUE(at(25, 25, GREEN)) << "the outer box is back after the inner pop";
    EXPECT_TRUE(at(45, 10, render_test::BACKGROUND));
}

TEST_F(LayerRectRender, TheRectangleFollowsTheLayersPositionAndScale) {
    VVLayerRect* layer = VVLayerRect::create(0, 0, 40, 40);
    engine::Node* child = fill({255, 0, 0});
    // Placed at (-100, -100) and four times as large, the child reaches far beyond the frame on
    // all sides, even once the layer is moved and shrunk. Its own edges therefore never pass for
    // those of the clip.
    child->setPosition(-100, -100);
    child->setScale(4);
    layer->addChild(child);
    layer->setPosition(50, 20);
    show(layer);
    EXPECT_TRUE(at(52, 22, RED));
    EXPECT_TRUE(at(88, 58, RED));
    EXPECT_TRUE(at(48, 30, render_test::BACKGROUND));
    EXPECT_TRUE(at(92, 30, render_test::BACKGROUND));

    // The layer is as large as the frame, so its centre is (80, 60) plus its position (50, 20).
    // The left edge of the box, 80 left of the centre, comes to 130 - 40 = 90, and the right edge,
    // 40 left of it, to 130 - 20 = 110.
    layer->setScale(
        0.5f);  // about the layer's centre, (130, 80) in the parent: the box is (90, 50)-(110, 70)
    director_->mainLoop(0);
    EXPECT_TRUE(at(91, 51, RED));
    EXPECT_TRUE(at(108, 68, RED));
    EXPECT_TRUE(at(88, 60, render_test::BACKGROUND));
    EXPECT_TRUE(at(112, 60, render_test::BACKGROUND));
    EXPECT_TRUE(at(100, 48, render_test::BACKGROUND));
    EXPECT_TRUE(at(100, 72, render_test::BACKGROUND));
}

TEST_F(LayerRectRender, TheDefaultRectangleIsFortyPerCentOfTheVisibleAreaAtThirtyPerCent) {
    VVLayerRect* layer = VVLayerRect::create();
    // For the 160 by 120 frame, 30 per cent gives the corner (48, 36) and 40 per cent the size 64
    // by 48, so the box ends at (112, 84).
    EXPECT_EQ(layer->getVisibleRect(), Rect(48, 36, 64, 48));
    layer->addChild(fill({255, 0, 0}));
    show(layer);
    EXPECT_TRUE(at(49, 37, RED));
    EXPECT_TRUE(at(110, 82, RED));
    EXPECT_TRUE(at(46, 60, render_test::BACKGROUND));
    EXPECT_TRUE(at(114, 60, render_test::BACKGROUND));
}

TEST_F(LayerRectRender, TheClipMovesWithASceneSlidingIn) {
    engine::Scene* below = engine::Scene::create();
    below->addChild(fill({0, 255, 0}));
    vv_scenePush(below);
    director_->mainLoop(0);
    VVScene* incoming = VVScene::create();
    VVLayerRect* layer = VVLayerRect::create(80, 30, 40, 40);
    layer->addChild(fill({255, 0, 0}));
    incoming->addChild(layer);
    vv_scenePushSlideInLeft(incoming, 1.0f);
    // This frame starts the slide without adding to its time. Were its 0.1 seconds counted, the
    // scene would be further along than half way after the loop, and the box would not begin at x
    // = 0.
    director_->mainLoop(0.1f);
    // Half way the incoming scene is 80 to the left: its box lies at (0, 30)-(40, 70).
    for (int i = 0; i < 4; ++i) director_->mainLoop(0.125f);
    EXPECT_TRUE(at(2, 32, RED));
    EXPECT_TRUE(at(38, 68, RED));
    // The incoming scene covers the frame up to x = 80 and has nothing outside its box, so the
    // background shows here; the outgoing scene has been pushed to the right of that.
    EXPECT_TRUE(at(42, 50, render_test::BACKGROUND));
    EXPECT_TRUE(at(20, 72, render_test::BACKGROUND));
    EXPECT_TRUE(at(100, 50, GREEN)) << "the scene going out";
    // This setting lives outside the fixture, so it is cleared by hand and cannot carry a scene of
    // this test into the next one.
    vv_setNewestSceneForMenu(nullptr);
}

}  // namespace
