// Windows of any shape show the whole design area: the offscreen SDL loop draws a 720 x 1280 design whose
// corners carry markers into frames of several shapes; the markers land at the corners of the centred,
// uniformly scaled design area, the rest of the frame is a dimmed copy (never the bare clear colour),
// and a window point maps back to the design point drawn there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr Color4B kDesign{200, 40, 40, 255}, kMarker{40, 220, 60, 255};
constexpr float kMarkerSide = 80;  // design points

// The design area in red with green squares in its top-left and bottom-right corners (where the HUD and
// the pause button sit in the game).
class CornersApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kDesign, 720, 1280));
        LayerColor* topLeft = LayerColor::create(kMarker, kMarkerSide, kMarkerSide);
        topLeft->setPosition({0, 1280 - kMarkerSide});
        scene->addChild(topLeft);
        LayerColor* bottomRight = LayerColor::create(kMarker, kMarkerSide, kMarkerSide);
        bottomRight->setPosition({720 - kMarkerSide, 0});
        scene->addChild(bottomRight);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
};

struct ShapeCase {
    int width, height;
    int left, top, right, bottom;  // the design area in frame pixels
};

class WindowShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    void TearDown() override {
        Director::resetInstance();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("render_window_shape_" + std::to_string(::getpid()));
};

bool near(Color4B a, Color4B b) {
    auto close = [](int x, int y) { return x - y < 8 && y - x < 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

TEST_P(WindowShape, ShowsTheWholeDesignCentredWithABackdropAround) {
    const ShapeCase c = GetParam();
    std::filesystem::create_directories(dir_);
    const std::string path = (dir_ / "shot.png").string();
    SdlAppConfig config;
    config.offscreen = true;
    config.width = c.width;
    config.height = c.height;
    config.frames = 2;
    config.screenshotPath = path;
    CornersApp app;
    SdlApplication loop(config);
    ASSERT_EQ(loop.run(app), SdlApplication::Result::Finished);
    SdlServices services;
    Image shot;
    ASSERT_TRUE(shot.initWithFile(path));
    ASSERT_EQ(shot.getWidth(), c.width);
    // Both markers whole, just inside the design area's corners; the design's red between them.
    EXPECT_TRUE(near(shot.pixelAt(c.left + 2, c.top + 2), kMarker));
    EXPECT_TRUE(near(shot.pixelAt(c.right - 3, c.bottom - 3), kMarker));
    EXPECT_TRUE(near(shot.pixelAt((c.left + c.right) / 2, (c.top + c.bottom) / 2), kDesign));
    // Outside it (when the shape differs): darker than the design, but not the clear colour.
    if (c.left > 2) {
        const Color4B bar = shot.pixelAt(c.left / 2, c.height / 2);
        EXPECT_LT(bar.r, kDesign.r / 2);
        EXPECT_GT(bar.r + bar.g + bar.b, 0);
    }
    if (c.top > 2) {
        const Color4B bar = shot.pixelAt(c.width / 2, c.top / 2);
        EXPECT_LT(bar.r, kDesign.r / 2);
        EXPECT_GT(bar.r + bar.g + bar.b, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShape,
                         ::testing::Values(ShapeCase{720, 1280, 0, 0, 720, 1280},  // the design's own shape
                                           ShapeCase{800, 600, 231, 0, 569,
                                                     600},  // landscape: bars left, right
                                           ShapeCase{600, 800, 75, 0, 525, 800},    // wider than 9:16
                                           ShapeCase{450, 1000, 0, 100, 450, 900})  // taller than 9:16
);

// Touch points go through the same transform as the drawing, at any shape; the game sees a frame of the
// design's shape, so its orientation stays portrait in a landscape window.
TEST(WindowShapeView, MapsWindowPointsThroughTheDrawnTransform) {
    View* view = View::create("w", {800, 600});
    view->setShowsWholeDesign(true);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
    EXPECT_EQ(view->getVisibleSize(), (Size{720, 1280}));
    EXPECT_EQ(view->getVisibleOrigin(), (Vec2{0, 0}));
    EXPECT_LT(view->getFrameSize().width, view->getFrameSize().height);
    EXPECT_EQ(view->getWindowSize(), (Size{800, 600}));
    const Vec2 centre = view->frameToDesign({400, 300});
    EXPECT_NEAR(centre.x, 360, 0.01);
    EXPECT_NEAR(centre.y, 640, 0.01);
    const Vec2 topLeft = view->frameToDesign({231.25f, 0});
    EXPECT_NEAR(topLeft.x, 0, 0.01);
    EXPECT_NEAR(topLeft.y, 1280, 0.01);
    const Vec2 back = view->designToFrame({720, 0});
    EXPECT_NEAR(back.x, 568.75, 0.01);
    EXPECT_NEAR(back.y, 0, 0.01);
    // Resizing keeps the design resolution; only the mapping follows the window.
    view->setFrameSize({600, 800});
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{720, 1280}));
    EXPECT_NEAR(view->frameToDesign({300, 400}).x, 360, 0.01);
    view->setShowsWholeDesign(false);
    EXPECT_EQ(view->getFrameSize(), (Size{600, 800}));
    EXPECT_EQ(view->getVisibleSize(), (Size{720, 960}));  // no-border again: the top and bottom cut
    AutoreleasePool::current().drain();
}

}  // namespace
