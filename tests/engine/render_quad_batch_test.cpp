// Quad batches (the particle path) on the offscreen renderer, which blends them with its own
// rasteriser: the pixels agree with the same quads drawn as triangles by SDL's software renderer, for
// each blend mode and for quads turned, scaled, flipped, clipped and partly off the frame.
#include <cmath>
#include <vector>

#include "engine/render/Texture2D.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Red grows to the right, green downwards and alpha with both, so that orientation and blending
// show; the steps are small, so that where the two paths sample a neighbouring texel (nearest against
// linear at the scaled upright quad) the colour barely moves.
Texture2D* gradient() {
    Image image = Image::filled(16, 16, {0, 0, 0, 0});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y,
                           {static_cast<std::uint8_t>(15 + 15 * x), static_cast<std::uint8_t>(15 + 15 * y),
                            120, static_cast<std::uint8_t>(140 + 4 * (x + y))});
        }
    }
    return Texture2D::create(image);
}

// A quad of side size centred at (x, y) in frame pixels, turned by degrees, in drawQuad's order.
void addQuad(std::vector<Vertex>& out, float x, float y, float size, float degrees, Color4B colour,
             bool flip) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r) * size / 2, s = std::sin(r) * size / 2;
    const Vec2 right(c, s), down(-s, c);
    const Vec2 centre(x, y);
    const Vec2 corners[4] = {centre - right + down, centre + right + down, centre - right - down,
                             centre + right - down};
    const float u0 = flip ? 1.0f : 0.0f, u1 = 1 - u0;
    const Vec2 uv[4] = {{u0, 1}, {u1, 1}, {u0, 0}, {u1, 0}};
    Vertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = {corners[k], colour, uv[k]};
    out.insert(out.end(), {v[0], v[1], v[2], v[1], v[3], v[2]});
}

constexpr int kNeighbourTexel = 24;  // the gradient's step between texels is 15 per channel

class QuadBatch : public render_test::RenderTest {
protected:
    Image draw(bool batch, const std::vector<Vertex>& quads, BlendMode blend, std::optional<Rect> clip) {
        renderer_->setScissor(clip);
        renderer_->beginFrame({30, 60, 90, 255});
        const TextureHandle handle = texture_->handleFor(*renderer_);
        if (batch) {
            renderer_->drawQuadBatch(handle, quads.data(), quads.size(), blend);
        } else {
            renderer_->drawTriangles(handle, quads.data(), quads.size(), blend);
        }
        Image image = renderer_->readPixels();
        renderer_->endFrame();
        renderer_->setScissor(std::nullopt);
        return image;
    }

    Texture2D* texture_ = gradient();
};

TEST_F(QuadBatch, BlendsAsSdlsTrianglesDo) {
    std::vector<Vertex> quads;
    addQuad(quads, 30, 30, 24, 0, {255, 255, 255, 255}, false);     // upright, a texel per 1.5 pixels
    addQuad(quads, 80, 30, 40, 30, {255, 200, 100, 255}, false);    // turned and tinted
    addQuad(quads, 130, 30, 20, 125, {255, 255, 255, 160}, true);   // turned, flipped, faded
    addQuad(quads, 40, 85, 9, 0, {120, 255, 120, 255}, false);      // shrunk
    addQuad(quads, 70, 80, 50, 200, {255, 255, 255, 255}, false);   // over the others
    addQuad(quads, 158, 110, 30, 45, {255, 255, 255, 255}, false);  // partly off the frame
    const struct {
        const char* name;
        BlendMode blend;
        std::optional<Rect> clip;
    } cases[] = {
        {"alpha", BlendMode::Alpha, std::nullopt},
        {"additive", BlendMode::Additive, std::nullopt},
        {"alpha, clipped", BlendMode::Alpha, Rect(20, 20, 90, 70)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image batch = draw(true, quads, c.blend, c.clip),
                    triangles = draw(false, quads, c.blend, c.clip);
        // Pixels inside the drawn area (all eight neighbours drawn in both frames) agree up to the
        // neighbouring texel (the two rasterisers place texel centres a fraction of a texel apart);
        // along the edges they may cover a pixel more or less.
        const Color4B background{30, 60, 90, 255};
        auto drawnAt = [&](const Image& image, int x, int y) {
            return x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT && image.pixelAt(x, y) != background;
        };
        int inside = 0, differing = 0, drawnBatch = 0, drawnTriangles = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                drawnBatch += drawnAt(batch, x, y);
                drawnTriangles += drawnAt(triangles, x, y);
                bool interior = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        interior =
                            interior && drawnAt(batch, x + dx, y + dy) && drawnAt(triangles, x + dx, y + dy);
                if (!interior) continue;
                ++inside;
                if (!render_test::near(batch.pixelAt(x, y), triangles.pixelAt(x, y), kNeighbourTexel))
                    ++differing;
            }
        }
        EXPECT_GT(inside, 2000);
        EXPECT_LT(differing, inside / 50) << differing << " of " << inside << " inner pixels differ";
        EXPECT_NEAR(drawnBatch, drawnTriangles, drawnTriangles / 20);
    }
}

}  // namespace
