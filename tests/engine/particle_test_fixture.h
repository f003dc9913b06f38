// Shared set-up of the particle tests: the offscreen renderer of the render tests with the particle
// test data as resource root, a fresh default seed per case, and a measure of what a frame shows.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "engine/particles/ParticleSystem.h"
#include "engine/services/FileUtils.h"
#include "render_fixture.h"

namespace particle_test {

// The pixels of a frame that differ from the background: how many, their centre and extent in world
// points (y up, one point per pixel).
struct Blob {
    int pixels = 0;
    engine::Vec2 centre;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float width() const { return pixels ? maxX - minX + 1 : 0; }
    float height() const { return pixels ? maxY - minY + 1 : 0; }
};

inline Blob measure(const engine::Image& image, engine::Color4B background = render_test::BACKGROUND,
                    int tolerance = 8) {
    Blob blob;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (render_test::near(image.pixelAt(x, y), background, tolerance)) continue;
            const float wx = static_cast<float>(x), wy = static_cast<float>(image.getHeight() - 1 - y);
            if (blob.pixels == 0) {
                blob.minX = blob.maxX = wx;
                blob.minY = blob.maxY = wy;
            }
            blob.minX = std::min(blob.minX, wx);
            blob.maxX = std::max(blob.maxX, wx);
            blob.minY = std::min(blob.minY, wy);
            blob.maxY = std::max(blob.maxY, wy);
            sumX += wx + 0.5;
            sumY += wy + 0.5;
            ++blob.pixels;
        }
    }
    if (blob.pixels) {
        blob.centre = {static_cast<float>(sumX / blob.pixels), static_cast<float>(sumY / blob.pixels)};
    }
    return blob;
}

class ParticleTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(PROJECT_TEST_DATA_DIR "/particles");
        engine::ParticleSystem::setDefaultRandomSeed(1);
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths({});
        engine::FileUtils::getInstance().setResourceRoot("");
        RenderTest::TearDown();
    }

    // Steps the system `seconds` long in frames of 1/60 s.
    static void run(engine::ParticleSystem* system, float seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames)
            system->update(1 / 60.0f);
    }
};

}  // namespace particle_test
