// Render tests that run scenes through the director: a view whose design area equals the offscreen
// frame, the renderer attached to it, and a draw hook that keeps each frame's pixels.
#pragma once

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_fixture.h"

namespace render_test {

class SceneRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::View* view = engine::View::create("test", engine::Size(WIDTH, HEIGHT));
        view->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::NoBorder);
        director_->setView(view);
        engine::attachRendererToView(*view, *renderer_);
        director_->setDrawHook([this](engine::Scene* scene) {
            renderer_->beginFrame(BACKGROUND);
            if (scene) scene->visit(*renderer_, engine::AffineTransform::identity());
            lastFrame_ = renderer_->readPixels();
            renderer_->endFrame();
        });
    }
    void TearDown() override {
        engine::Director::resetInstance();
        RenderTest::TearDown();
    }

    // A scene filled with one colour.
    static engine::Scene* colourScene(engine::Color3B colour) {
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* fill = engine::Sprite::create();
        fill->setTextureRect(engine::Rect(0, 0, WIDTH, HEIGHT));
        fill->setColor(colour);
        fill->setAnchorPoint({0, 0});
        scene->addChild(fill);
        return scene;
    }

    engine::Director* director_ = engine::Director::getInstance();
    engine::Image lastFrame_;
};

}  // namespace render_test
