// Shared set-up of the widget tests: the game's own screen on the real built resources. A 720 x 1280
// offscreen frame shows the design area of layout mode 0 (design 720 x 1280, gate 720 x 960 at
// (0, 160)) one point per pixel; the resource root is the built resource folder with the gate's
// loaders installed and its resource list scanned, as the framework's start-up does. Each frame the
// director draws is kept; message boxes are collected (UTF-8).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/render_fixture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace widget_test {

class WidgetScreen : public ::testing::Test {
protected:
    static constexpr int WIDTH = 720, HEIGHT = 1280;

    void SetUp() override {
        renderer_ = engine::SdlRenderer::createOffscreen(WIDTH, HEIGHT);
        ASSERT_NE(renderer_, nullptr);
        engine::FileUtils::getInstance().setResourceRoot(PROJECT_RESOURCES_DIR);
        engine::FileUtils::getInstance().setSearchPaths({});
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back(vv_wcharToUtf8(title) + " | " + vv_wcharToUtf8(text));
        });
        engine::View* view = engine::View::create("widgets", engine::Size(WIDTH, HEIGHT));
        director_->setView(view);
        vv_gateSetDesignSize1280x720_960();
        engine::attachRendererToView(*view, *renderer_);
        director_->setDrawHook([this](engine::Scene* scene) {
            renderer_->beginFrame(render_test::BACKGROUND);
            if (scene) scene->visit(*renderer_, engine::AffineTransform::identity());
            lastFrame_ = renderer_->readPixels();
            renderer_->endFrame();
        });
        vv_gateInstallLoaders();
        vv_gateScanResources();
    }
    void TearDown() override {
        engine::Director::resetInstance();
        vv_setNewestSceneForMenu(nullptr);
        engine::SpriteFrameCache::getInstance().setSheetLoader(nullptr);
        vv_gatePurgeCachedData();
        engine::AutoreleasePool::current().drain();
        vv_osSetMsgBoxHook(nullptr);
        engine::FileUtils::getInstance().setResourceRoot("");
    }

    // Runs the scene and draws its first frame.
    void show(engine::Scene* scene) {
        director_->runWithScene(scene);
        director_->mainLoop(0);
    }
    // Draws the node alone (outside any scene) into lastFrame_.
    void draw(engine::Node* node) {
        renderer_->beginFrame(render_test::BACKGROUND);
        node->visit(*renderer_, engine::AffineTransform::identity());
        lastFrame_ = renderer_->readPixels();
        renderer_->endFrame();
    }
    // The colour drawn at a design point (y up) in the last frame.
    engine::Color4B pixel(float x, float y) const {
        return lastFrame_.pixelAt(static_cast<int>(x), HEIGHT - 1 - static_cast<int>(y));
    }

    engine::SdlServices services_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Director* director_ = engine::Director::getInstance();
    engine::Image lastFrame_;
    std::vector<std::string> boxes;
};

}  // namespace widget_test
