// VVLoading: one task a frame under the bar, then the next scene (taking over the loading scene's
// transition); its layout on the visible area; the clone that rebuilds it; its built-in bar images,
// decoded and drawn offscreen, and the plain bars that stand in without an image codec.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/render_scene_fixture.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/TransitionSlideIn.h"
#include "framework/scene/LoadingBarImages.h"
#include "framework/vv.h"

namespace {

using engine::Director;

// Gives null for a null scene, for a child count other than one, and for a single child of another
// type, so a non-null result also proves that the loading layer is the scene's sole child.
VVLoading* loadingLayerOf(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<VVLoading*>(scene->getChildren()[0]);
}

// The name is what the tests compare in the stack string and in getSceneName.
VVScene* namedScene(const char* name) {
    VVScene* scene = VVScene::create();
    scene->setSceneName(name);
    return scene;
}

// Frames of 1/8 s on the director without a renderer; the log goes to `logged`.
class Loading : public ::testing::Test {
protected:
    // The cache outlives a single test, so it is emptied here and again in TearDown to leave no
    // texture for another test to reuse.
    void SetUp() override {
        engine::TextureCache::getInstance().removeAllTextures();
        vv_osSetLogSink([this](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
    }
    // The sink set in SetUp captures this fixture, so it has to be removed before the fixture
    // goes; the newest-scene pointer is cleared because it may still name a scene of this test.
    void TearDown() override {
        Director::resetInstance();
        engine::TextureCache::getInstance().removeAllTextures();
        vv_setNewestSceneForMenu(nullptr);
        vv_osSetLogSink(nullptr);
    }
    // 0.125 has an exact binary form, so four frames add up to exactly the 0.5 s slide used below.
    void frame() { director->mainLoop(0.125f); }

    // Three tasks that write their number into `ran`, then a scene named "Next".
    VVScene* threeTaskLoading() {
        // The number i is captured by value, so each task appends its own digit; "123" in `ran`
        // therefore shows the order and that no task ran twice. The tasks also hold the fixture's
        // pointer and must not run after it is gone.
        std::vector<VVLoading::Task> tasks;
        for (int i = 1; i <= 3; ++i) tasks.push_back([this, i] { ran += std::to_string(i); });
        return VVLoading::createScene(tasks, [] { return namedScene("Next"); });
    }

    Director* director = Director::getInstance();
    std::string ran;
    std::vector<std::string> logged;
};

// Frames 1 to 3 run one task each, frame 4 finds none left and makes the next scene pending, and
// frame 5 makes that scene current.
TEST_F(Loading, ThreeTasksFillTheBarOnThreeFramesAndTheNextSceneIsReplacedInOnTheFourth) {
    VVScene* scene = threeTaskLoading();
    ASSERT_NE(scene, nullptr);
    // Building the scene has already logged the bars; clearing here lets the empty-log check at
    // the end cover only the run itself.
    logged.clear();  // the stand-in bars
    VVLoading* layer = loadingLayerOf(scene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getVVScene(), scene);
    vv_scenePush(scene);
    const float expected[] = {100.0f / 3, 200.0f / 3, 100.0f};
    for (float percentage : expected) {
        frame();
        EXPECT_NEAR(layer->getProgressBar()->getPercentage(), percentage, 1e-3f);
        // Holds after the third task too: the full bar gets a frame of its own before the next
        // scene is requested.
        EXPECT_EQ(vv_sceneGetNext(), nullptr);
    }
    EXPECT_EQ(ran, "123");
    frame();
    auto* next = dynamic_cast<VVScene*>(vv_sceneGetNext());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getSceneName(), "Next");
    EXPECT_EQ(vv_getNewestSceneForMenu(), next);
    frame();
    // "Next" alone, without "VVLoading" before it, shows that the loading scene was replaced and
    // not covered by a push.
    EXPECT_EQ(vv_sceneGetSceneStackString(), "Next");
    EXPECT_EQ(ran, "123") << "each task runs once";
    EXPECT_TRUE(logged.empty());
}

TEST_F(Loading, TheNextSceneTakesOverTheTransitionOnceTheLoadingSceneHasArrived) {
    // Root has to be running first, so that the push has a scene to slide over and the later pop
    // has one to return to.
    vv_scenePush(namedScene("Root"));
    frame();
    std::vector<VVLoading::Task> tasks{[this] { ran += "t"; }};
    vv_scenePushSlideInTop(VVLoading::createScene(tasks, [] { return namedScene("Next"); }), 0.5f);
    // The task runs while the slide brings the loading scene in; the next scene waits for the slide.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(ran, "t");
    EXPECT_EQ(vv_sceneGetNext(), nullptr);
    // Another scene may be pending around the end of the slide, so only a VVScene named "Next"
    // counts.
    auto pendingNext = [] {
        auto* scene = dynamic_cast<VVScene*>(vv_sceneGetNext());
        return scene && scene->getSceneName() == "Next" ? scene : nullptr;
    };
    // Stops at the first frame with the next scene pending, within four frames, so the test does
    // not depend on the exact frame in which the slide ends.
    for (int i = 0; i < 4 && !pendingNext(); ++i) frame();
    VVScene* next = pendingNext();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTransition(), VVScene::TRANSITION_SLIDE_IN_TOP);
    frame();
    EXPECT_EQ(vv_sceneGetSceneStackString(), "Root,Next");
    vv_scenePop();
    // The pop uses the transition taken over from the loading scene: pushed in from the top, the
    // scene stack goes back with a slide whose edge is the bottom.
    auto* exit = dynamic_cast<engine::TransitionSlideIn*>(vv_sceneGetNext());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getEdge(), engine::TransitionSlideIn::Edge::Bottom);
}

TEST_F(Loading, SitsOnTheVisibleAreaWithTheLabelCentredAndTheBarsOnTheBottomEdge) {
    // A frame shorter than the design: the visible area is 720 x 1000 from (0, 140).
    engine::View* view = engine::View::create("test", engine::Size(720, 1000));
    // NoBorder takes the larger of 720/720 and 1000/1280, so the scale is 1 and 280 units of the
    // design height are cut, 140 at each end. The view is set before the scene is built because
    // the layout is checked without running a frame.
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::NoBorder);
    director->setView(view);
    VVScene* scene = threeTaskLoading();
    EXPECT_EQ(scene->getSceneName(), "VVLoading");
    VVLoading* layer = loadingLayerOf(scene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), engine::Size(720, 1280));

    engine::Label* label = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(child)) label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Loading...");
    EXPECT_FLOAT_EQ(label->getFontSize(), 48);
    // 140 + 1000/2 = 640, which is also the middle of the full design height; it is the bars'
    // position that tells the visible area from the design area.
    EXPECT_EQ(label->getPosition(), engine::Vec2(360, 640));

    engine::ProgressTimer* bar = layer->getProgressBar();
    for (engine::Node* node :
         {static_cast<engine::Node*>(layer->getBarBackground()), static_cast<engine::Node*>(bar)}) {
        EXPECT_EQ(node->getContentSize(), engine::Size(128, 16));
        // Half the bar's height above the visible bottom edge: 140 + 16/2 = 148.
        EXPECT_EQ(node->getPosition(), engine::Vec2(360, 148));
        EXPECT_FLOAT_EQ(node->getScaleX(), 720.0f / 128);
        EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    }
    // Only the width changes with the percentage, and the midpoint at x = 0 makes it grow from the
    // left.
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
}

TEST_F(Loading, CloneRebuildsTheLastLoadingScene) {
    VVScene* first = threeTaskLoading();
    VVScene* copy = first->cloneScene();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->getSceneName(), "VVLoading");
    ASSERT_NE(loadingLayerOf(copy), nullptr);
    EXPECT_EQ(VVLoading::cloneLoading()->getSceneName(), "VVLoading");

    vv_scenePush(copy);
    // Three frames for the tasks, one to request the next scene and one to switch to it.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(ran, "123");
    EXPECT_EQ(vv_sceneGetSceneStackString(), "Next");

    // The setters feed the copy that the next clone starts from.
    VVLoading* layer = VVLoading::create();
    // This layer is never put in a scene; its setters alone change what cloneLoading builds. The
    // new list replaces the three old tasks, so `ran` gains just "x".
    layer->setTasks({[this] { ran += "x"; }});
    layer->setNextSceneClone([] { return namedScene("Other"); });
    vv_scenePush(VVLoading::cloneLoading());
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(ran, "123x");
    EXPECT_EQ(vv_sceneGetSceneStackString(), "Next,Other");
}

TEST_F(Loading, EmptyTasksAreSkippedAndWithoutANextSceneTheLoadingScreenStays) {
    VVScene* scene = VVLoading::createScene({nullptr, [this] { ran += "2"; }}, nullptr);
    VVLoading* layer = loadingLayerOf(scene);
    // One line for each of the two bars, logged while the scene is built.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("plain bar stands in"), std::string::npos) << logged[0];
    logged.clear();
    vv_scenePush(scene);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(ran, "2");
    // The empty entry still counts as progress, so the bar reaches 100 although only one of the
    // two tasks ran.
    EXPECT_FLOAT_EQ(layer->getProgressBar()->getPercentage(), 100);
    EXPECT_EQ(vv_sceneGetRunning(), scene);
    EXPECT_EQ(vv_sceneGetNext(), nullptr);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("task 0 is empty"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("no next-scene clone"), std::string::npos) << logged[1];
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(logged.size(), 2u) << "said once, not every frame";
}

TEST_F(Loading, WithoutAnImageCodecPlainBarsOfTheSameSizeStandIn) {
    VVLoading* layer = loadingLayerOf(threeTaskLoading());
    ASSERT_NE(layer, nullptr);
    const engine::Image& background = layer->getBarBackground()->getTexture()->getImage();
    const engine::Image& fill = layer->getProgressBar()->getSprite()->getTexture()->getImage();
    EXPECT_EQ(background.getWidth(), 128);
    EXPECT_EQ(background.getHeight(), 16);
    // Pixel (64, 8) is the middle of the 128 x 16 image; the white fill and the dark grey
    // background stay distinguishable.
    EXPECT_EQ(fill.pixelAt(64, 8), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(background.pixelAt(64, 8), (engine::Color4B{64, 64, 64, 255}));
}

// With the SDL services: the built-in PNG data decodes and the bar draws in the offscreen frame.
class LoadingRender : public render_test::SceneRenderTest {
protected:
    void TearDown() override {
        vv_setNewestSceneForMenu(nullptr);
        SceneRenderTest::TearDown();
    }
};

TEST_F(LoadingRender, BuiltInBarImagesAre128By16RgbaPng) {
    for (auto png : {vvLoadingBarBackgroundPng(), vvLoadingBarFillPng()}) {
        engine::Image image;
        // The bytes are copied into a vector, the form in which the image decoder is given them
        // here.
        ASSERT_TRUE(image.initWithEncodedData(std::vector<std::uint8_t>(png.begin(), png.end())));
        EXPECT_EQ(image.getWidth(), 128);
        EXPECT_EQ(image.getHeight(), 16);
        EXPECT_EQ(image.pixelAt(0, 0).a, 0) << "rounded corners";
        EXPECT_EQ(image.pixelAt(64, 8).a, 255);
    }
}

TEST_F(LoadingRender, AThirdOfTheBarFillsFromTheLeftOverTheBackground) {
    // The empty lambdas are real tasks, unlike the null one above; they do nothing but advance the
    // bar by a third each.
    vv_scenePush(VVLoading::createScene({[] {}, [] {}, [] {}}, [] { return namedScene("Next"); }));
    director_->mainLoop(0.125f);
    // The bar spans the 160-pixel width at the bottom, 16 pixels high; the fill ends near x = 53.
    const engine::Color4B filled = lastFrame_.pixelAt(20, frameY(8));
    const engine::Color4B trough = lastFrame_.pixelAt(120, frameY(8));
    EXPECT_GT(filled.g, 100);
    // The margin of 40 demands a clearly green fill; the plain white bar, with equal channels,
    // would fail here.
    EXPECT_GT(filled.g, filled.r + 40);
    EXPECT_GT(filled.g, filled.b + 40);
    EXPECT_LT(trough.g, 90);
    EXPECT_GT(trough.b, trough.r) << "the trough's dark blue-grey, not the black clear colour";
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, 80, frameY(30), render_test::BACKGROUND))
        << "above the bar";
    director_->mainLoop(0.125f);
    // Two thirds of 160 is about 107, so x = 90 is now inside the fill, while after the first
    // frame it lay beyond its end.
    EXPECT_GT(lastFrame_.pixelAt(90, frameY(8)).g, 100) << "two thirds";
}

}  // namespace
