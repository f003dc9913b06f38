// Shared set-up of the render tests: the SDL services, an offscreen software renderer of a small
// frame (one design point per pixel, y up), and helpers to draw a node and look at pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace render_test {

inline const engine::Color4B BACKGROUND{0, 0, 0, 255};

// Channel-wise closeness of two colours.
inline bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline ::testing::AssertionResult pixelNear(const engine::Image& image, int x, int y,
                                            engine::Color4B expected, int tolerance = 2) {
    engine::Color4B c = image.pixelAt(x, y);
    if (near(c, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
           << ", " << int(c.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 160, HEIGHT = 120;

    void SetUp() override {
        renderer_ = engine::SdlRenderer::createOffscreen(WIDTH, HEIGHT);
        ASSERT_NE(renderer_, nullptr);
    }

    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::AutoreleasePool::current().drain();
    }

    // One frame: clear, draw the node (world = frame with y up), read the pixels back.
    engine::Image drawFrame(engine::Node* node, engine::Color4B clear = BACKGROUND) {
        renderer_->beginFrame(clear);
        if (node) node->visit(*renderer_, engine::AffineTransform::identity());
        engine::Image image = renderer_->readPixels();
        renderer_->endFrame();
        return image;
    }

    // A frame pixel (top-left origin) for a world point (bottom-left origin).
    static int frameY(float worldY) { return HEIGHT - 1 - static_cast<int>(worldY); }

    engine::SdlServices services_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

// An image of one colour per pixel given row by row (top row first).
inline engine::Image imageOf(int width, int height, std::initializer_list<engine::Color4B> pixels) {
    engine::Image image = engine::Image::filled(width, height, {0, 0, 0, 0});
    int i = 0;
    for (engine::Color4B c : pixels) {
        image.setPixel(i % width, i / width, c);
        ++i;
    }
    return image;
}

}  // namespace render_test
