// The measuring grid: its lines in real pixels at tenths of the visible area (also when the visible
// area is a cut of the design area), the crosshair that follows a touch without taking the touch from
// the scene, and show, hide, test and switch on the running scene.
#include <algorithm>
#include <string>
#include <vector>

#include "../engine/render_scene_fixture.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "framework/util/OsServices.h"
#include "framework/util/ScanLine.h"
#include "framework/util/TextEncoding.h"

using namespace engine;
using render_test::pixelNear;

namespace {

const Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, GREEN{0, 255, 0, 255};
const Color4B BLUE_BAND{0, 0, 64, 255};  // the faint band over the black background
const Color4B BLACK = render_test::BACKGROUND;

class ScanLine : public render_test::SceneRenderTest {
protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        vv_osSetLogSink([this](const wchar_t* text) { logged_.push_back(vv_wcharToUtf8(text)); });
    }
    void TearDown() override {
        vv_osSetLogSink(nullptr);
        SceneRenderTest::TearDown();
    }

    // A design resolution for the 160 x 120 frame (no-border: the frame shows a cut of it).
    void useDesign(float width, float height) {
        View* view = director_->getView();
        view->setDesignResolutionSize(width, height, ResolutionPolicy::NoBorder);
        attachRendererToView(*view, *renderer_);
    }
    // Runs an empty (black) scene and draws its first frame.
    Scene* runScene() {
        Scene* scene = Scene::create();
        director_->runWithScene(scene);
        director_->mainLoop(0);
        return scene;
    }
    // Frame pixel of a frame point given with y up, as the grid's numbers are.
    ::testing::AssertionResult at(int x, int y, Color4B expected) {
        return pixelNear(lastFrame_, x, frameY(static_cast<float>(y)), expected);
    }
    std::size_t gridCount(const Scene* scene) const {
        const auto& children = scene->getChildren();
        return static_cast<std::size_t>(
            std::count_if(children.begin(), children.end(),
                          [](const Node* child) { return child->getTag() == VV_SCAN_LINE_TAG; }));
    }

    std::vector<std::string> logged_;
};

// The frame is 160 x 120; whatever part of the design area it shows, the lines fall on the frame's
// tenths: every 16 pixels across (red at 80) and every 12 up (red at 60), 2 pixels wide over an
// 8-pixel band. A grid over the whole design area instead would miss those places.
TEST_F(ScanLine, LinesSitAtTenthsOfTheVisibleArea) {
    struct Case {
        const char* name;
        float designWidth, designHeight;  // visible origin (0, 0), (20, 0), (0, 40)
    } cases[] = {
        {"design = frame", 160, 120}, {"cut at the sides", 200, 120}, {"cut above and below", 160, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDesign(c.designWidth, c.designHeight);
        runScene();
        vv_scanLineShow();
        director_->mainLoop(0);
        // Vertical lines, looked at in a row (y = 6) between horizontal bands.
        EXPECT_TRUE(at(79, 6, RED));
        EXPECT_TRUE(at(80, 6, RED));
        EXPECT_TRUE(at(15, 6, BLUE));
        EXPECT_TRUE(at(16, 6, BLUE));
        EXPECT_TRUE(at(18, 6, BLUE_BAND));
        EXPECT_TRUE(at(159, 6, BLUE));  // the last one, on the right edge
        // Horizontal lines, looked at in a column (x = 8) between vertical bands.
        EXPECT_TRUE(at(8, 60, RED));
        EXPECT_TRUE(at(8, 12, BLUE));
        EXPECT_TRUE(at(8, 14, BLUE_BAND));
        EXPECT_TRUE(at(8, 119, BLUE));
        EXPECT_TRUE(at(80, 60, RED));  // the centre
        // Between lines: the scene's own black.
        EXPECT_TRUE(at(8, 6, BLACK));
        EXPECT_TRUE(at(40, 6, BLACK));
        EXPECT_TRUE(at(8, 18, BLACK));
        Director::resetInstance();
        SetUp();
    }
}

TEST_F(ScanLine, CrosshairFollowsATouchThatTheSceneStillGets) {
    Scene* scene = runScene();
    std::vector<std::string> sceneHeard;
    Node* below = Node::create();
    scene->addChild(below);
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&sceneHeard](Touch*, Event*) {
        sceneHeard.emplace_back("began");
        return true;
    };
    listener->onTouchEnded = [&sceneHeard](Touch*, Event*) { sceneHeard.emplace_back("ended"); };
    director_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    vv_scanLineShow();
    director_->mainLoop(0);
    EXPECT_TRUE(at(40, 6, BLACK));

    HeadlessApplication touches;
    touches.touchDown({40.5f, 30.5f});  // half-way into pixel (40, 30), clear of every grid band
    director_->mainLoop(0);
    EXPECT_TRUE(at(40, 6, GREEN));  // the crosshair's vertical line
    EXPECT_TRUE(at(8, 30, GREEN));  // and its horizontal one
    ASSERT_FALSE(logged_.empty());
    EXPECT_NE(logged_.back().find("x=40.5 y=30.5 (25.3%, 25.4% of the visible area)"), std::string::npos)
        << logged_.back();

    touches.touchMove({72.5f, 30.5f});
    director_->mainLoop(0);
    EXPECT_TRUE(at(40, 6, BLACK));
    EXPECT_TRUE(at(72, 6, GREEN));

    touches.touchUp({72.5f, 30.5f});
    director_->mainLoop(0);
    EXPECT_TRUE(at(72, 6, BLACK));
    EXPECT_TRUE(at(8, 30, BLACK));
    EXPECT_EQ(sceneHeard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScanLine, ShowHideTestAndSwitchOnTheRunningScene) {
    vv_scanLineShow();  // no running scene yet: nothing but a log line
    EXPECT_FALSE(vv_scanLineIsShowing());
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("no running scene"), std::string::npos);

    Scene* scene = runScene();
    vv_scanLineShow();
    EXPECT_TRUE(vv_scanLineIsShowing());
    Node* grid = scene->getChildByTag(VV_SCAN_LINE_TAG);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getLocalZOrder(), VV_SCAN_LINE_Z_ORDER);

    // Shown again while there, it is only made visible: the same layer, not a second one.
    grid->setVisible(false);
    EXPECT_FALSE(vv_scanLineIsShowing());
    vv_scanLineShow();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(scene->getChildByTag(VV_SCAN_LINE_TAG), grid);
    EXPECT_EQ(gridCount(scene), 1u);

    vv_scanLineSwitch();
    EXPECT_FALSE(vv_scanLineIsShowing());
    EXPECT_EQ(gridCount(scene), 0u);
    vv_scanLineSwitch();
    EXPECT_TRUE(vv_scanLineIsShowing());
    vv_scanLineHide();
    EXPECT_FALSE(vv_scanLineIsShowing());
    vv_scanLineHide();  // hiding what is not there is harmless
    EXPECT_EQ(gridCount(scene), 0u);

    // The removed grid's touch listener went with it: a touch reaches nothing freed.
    director_->mainLoop(0);
    const std::size_t linesBefore = logged_.size();
    HeadlessApplication touches;
    touches.tap({40, 30});
    EXPECT_EQ(logged_.size(), linesBefore);

    // The grid belongs to its scene: the next scene starts without one.
    vv_scanLineShow();
    director_->replaceScene(Scene::create());
    director_->mainLoop(0);
    EXPECT_FALSE(vv_scanLineIsShowing());
}

TEST_F(ScanLine, AnInvisibleGridIgnoresTouches) {
    runScene();
    vv_scanLineShow();
    HeadlessApplication touches;
    touches.tap({40.5f, 30.5f});
    EXPECT_EQ(logged_.size(), 2u);  // began and ended
    director_->getRunningScene()->getChildByTag(VV_SCAN_LINE_TAG)->setVisible(false);
    touches.tap({40.5f, 30.5f});
    EXPECT_EQ(logged_.size(), 2u);
}

}  // namespace
