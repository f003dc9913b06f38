// The SDL application loop in offscreen mode: it launches the application, runs the asked frames at
// a fixed step, draws through the director into the software renderer and writes the last frame as
// a PNG; failures (launch refused, unwritable screenshot) are reported, not hidden. A frame hook sees
// every frame before it runs and can end the run there.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class ColourApp : public Application {
public:
    explicit ColourApp(bool launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        if (!launches_) return false;
        Scene* scene = Scene::create();
        Size size = Director::getInstance()->getWinSize();
        scene->addChild(LayerColor::create({0, 128, 255, 255}, size.width / 2, size.height));  // left half
        Director::getInstance()->runWithScene(scene);
        return true;
    }

private:
    bool launches_;
};

class OffscreenApp : public ::testing::Test {
protected:
    void TearDown() override {
        Director::resetInstance();
        std::filesystem::remove_all(dir_);
    }
    SdlAppConfig config(const std::string& screenshot) {
        SdlAppConfig c;
        c.offscreen = true;
        c.width = 90;
        c.height = 160;
        c.designSize = {720, 1280};
        c.frames = 3;
        c.screenshotPath = screenshot;
        return c;
    }
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("render_app_test_" + std::to_string(::getpid()));
};

TEST_F(OffscreenApp, RunsTheFramesAndWritesTheLastOneAsPng) {
    std::filesystem::create_directories(dir_);
    std::string path = (dir_ / "shot.png").string();
    ColourApp app(true);
    SdlApplication loop(config(path));
    EXPECT_EQ(loop.run(app), SdlApplication::Result::Finished);
    EXPECT_EQ(loop.getFramesRun(), 3u);
    SdlServices services;  // to decode the file
    Image shot;
    ASSERT_TRUE(shot.initWithFile(path));
    ASSERT_EQ(shot.getWidth(), 90);
    ASSERT_EQ(shot.getHeight(), 160);
    EXPECT_EQ(shot.pixelAt(20, 80), (Color4B{0, 128, 255, 255}));  // the design's left half, scaled by 1/8
    EXPECT_EQ(shot.pixelAt(70, 80), (Color4B{0, 0, 0, 255}));
}

TEST_F(OffscreenApp, ReportsARefusedLaunchAndAnUnwritableScreenshot) {
    std::string missingDir = (dir_ / "no" / "such" / "dir" / "shot.png").string();
    ColourApp refusing(false);
    SdlApplication first(config(missingDir));
    EXPECT_EQ(first.run(refusing), SdlApplication::Result::LaunchFailed);
    EXPECT_EQ(first.getFramesRun(), 0u);
    Director::resetInstance();

    ColourApp app(true);
    SdlApplication second(config(missingDir));
    EXPECT_EQ(second.run(app), SdlApplication::Result::ScreenshotFailed);
    EXPECT_FALSE(std::filesystem::exists(missingDir));
}

TEST_F(OffscreenApp, TheFrameHookSeesEveryFrameAndEndsTheRunWhereItSays) {
    struct Case {
        unsigned frames;      // the run's own limit (0: none while a hook is set)
        unsigned stopBefore;  // the hook says no here
        unsigned ran;
        std::vector<unsigned> seen;  // what the hook was called with
    } cases[] = {{0, 5, 5, {0, 1, 2, 3, 4, 5}}, {3, 100, 3, {0, 1, 2}}, {0, 0, 0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopBefore);
        ColourApp app(true);
        SdlAppConfig settings = config("");
        settings.frames = c.frames;
        std::vector<unsigned> seen;
        settings.beforeFrame = [&](unsigned framesRun) {
            seen.push_back(framesRun);
            return framesRun < c.stopBefore;
        };
        SdlApplication loop(settings);
        const unsigned before = Director::getInstance()->getTotalFrames();
        EXPECT_EQ(loop.run(app), SdlApplication::Result::Finished);
        EXPECT_EQ(loop.getFramesRun(), c.ran);
        EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, c.ran);
        EXPECT_EQ(seen, c.seen);
        Director::resetInstance();
    }
}

}  // namespace
