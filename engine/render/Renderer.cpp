/*
 * Turns node-space draws into frame-pixel triangles and hands them to the backend's hooks.
 * drawRect goes through drawQuad to drawMesh, which takes the plain path or, while a colour matrix
 * is set, one that can first swap the texture for a filtered copy; both lead to drawMeshAsIs,
 * which transforms the vertices and calls drawTriangles. countDraw then drops draws with nothing
 * to show before the backend sees them. The two clip rectangles are kept apart and intersected
 * afresh whenever either is set and at each beginFrame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/director/View.h"
#include "engine/render/ColorMatrixTextureCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// 0..1 to a byte, rounded; NaN gives 0.
std::uint8_t unitToByte(float v) {
    // The test is negated because NaN fails v > 0 and so returns here, before a cast that is
    // undefined for NaN. Below, 0.5 becomes 127.5 + 0.5 = 128.
    if (!(v > 0)) return 0;
    return v >= 1 ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// 0..1 with NaN as 0: texture coordinates turned into pixel bounds.
float unitClamp(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

}  // namespace

Renderer::Renderer()
    : alive_(std::make_shared<Renderer*>(this)),
      colorMatrixTextures_(std::make_unique<ColorMatrixTextureCache>()) {}

Renderer::~Renderer() {
    // The backend is gone already: expire the token so the filtered copies freed next do not hand
    // their handles back to it.
    alive_.reset();
}

void Renderer::beginFrame(Color4B clearColor) {
    stats_ = {};
    onBeginFrame(clearColor);
    // The clip is applied after the backend has started the frame, so a scissor or outer clip set
    // during an earlier frame holds for this one too.
    updateClip();
}

void Renderer::endFrame() {
    onEndFrame();
}

AffineTransform Renderer::getWorldToFrame() const {
    if (worldToFrame_) return *worldToFrame_;
    // The height is asked for on each call, so the default follows a resize: at height 1280, world
    // y 100 lands at frame y 1180.
    return {1, 0, 0, -1, 0, getFrameSize().height};
}

bool Renderer::countDraw(std::size_t count) {
    if (count == 0) return false;
    // An empty clip is a rectangle without area, unlike nullopt, which means no clipping. Draws
    // under it are neither counted nor submitted.
    if (auto clip = getEffectiveClip(); clip && (clip->width <= 0 || clip->height <= 0)) return false;
    ++stats_.drawCalls;
    stats_.triangles += static_cast<unsigned>(count / 3);
    return true;
}

void Renderer::drawTriangles(TextureHandle texture, const Vertex* vertices, std::size_t count,
                             BlendMode blend) {
    count -= count % 3;
    if (countDraw(count)) submitTriangles(texture, vertices, count, blend);
}

void Renderer::drawQuadBatch(TextureHandle texture, const Vertex* vertices, std::size_t count,
                             BlendMode blend) {
    // An incomplete quad is dropped whole: 10 vertices leave 6, where drawTriangles would keep 9.
    count -= count % 6;
    if (countDraw(count)) submitQuadBatch(texture, vertices, count, blend);
}

void Renderer::drawQuad(Texture2D* texture, const Vec2 corners[4], const Vec2 texCoords[4], Color4B color,
                        const AffineTransform& nodeToWorld, BlendMode blend) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], color, texCoords[i]};
    // Corners: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    const Vertex triangles[6] = {v[0], v[1], v[2], v[1], v[3], v[2]};
    drawMesh(texture, triangles, 6, color, nodeToWorld, blend);
}

void Renderer::drawMesh(Texture2D* texture, const Vertex* nodeSpace, std::size_t count, Color4B color,
                        const AffineTransform& nodeToWorld, BlendMode blend) {
    if (colorMatrix_) {
        drawMeshThroughColorMatrix(texture, nodeSpace, count, color, nodeToWorld, blend);
        return;
    }
    drawMeshAsIs(texture, nodeSpace, count, color, nodeToWorld, blend);
}

void Renderer::drawMeshAsIs(Texture2D* texture, const Vertex* nodeSpace, std::size_t count, Color4B color,
                            const AffineTransform& nodeToWorld, BlendMode blend) {
    TextureHandle handle = texture ? texture->handleFor(*this) : 0;
    if (texture && handle == 0) return;  // the texture could not be made; drawing white would mislead
    AffineTransform toFrame = getWorldToFrame() * nodeToWorld;
    meshScratch_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        meshScratch_[i] = {toFrame.apply(nodeSpace[i].position), color, nodeSpace[i].texCoord};
    }
    drawTriangles(handle, meshScratch_.data(), count, blend);
}

void Renderer::setColorMatrix(std::optional<ColorMatrix> matrix) {
    if (matrix) {
        // Done on entry, so the drawing code and getColorMatrix see only finite entries.
        for (float& v : matrix->rgb) v = finiteOrZero(v);
        matrix->alpha = finiteOrZero(matrix->alpha);
    }
    colorMatrix_ = matrix;
}

void Renderer::drawMeshThroughColorMatrix(Texture2D* texture, const Vertex* nodeSpace, std::size_t count,
                                          Color4B color, const AffineTransform& nodeToWorld,
                                          BlendMode blend) {
    const ColorMatrix& matrix = *colorMatrix_;
    const bool premultiplied = blend == BlendMode::PremultipliedAlpha;
    const std::uint8_t alpha = unitToByte(matrix.alpha);
    auto fade = [&](Color4B c) {
        // Adding 127 rounds the division by 255 to the nearest: channel 200 at alpha 128 gives
        // 25727 / 255 = 100, and alpha 255 leaves a channel unchanged.
        const auto scale = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * alpha + 127) / 255); };
        return premultiplied ? Color4B(scale(c.r), scale(c.g), scale(c.b), scale(c.a))
                             : Color4B(c.r, c.g, c.b, scale(c.a));
    };
    if (!texture) {
        // With no texels to filter, the matrix works on the draw colour itself and no copy is
        // made.
        drawMeshAsIs(nullptr, nodeSpace, count, fade(transformColor(color, matrix.rgb, premultiplied)),
                     nodeToWorld, blend);
        return;
    }
    // Without vertices the bounds below would keep their inverted start values and still select
    // one texel to filter.
    if (count == 0) return;

    // The pixel rectangle the mesh samples, so that only it is filtered (a sheet frame, not the sheet).
    float minU = 1, minV = 1, maxU = 0, maxV = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float u = unitClamp(nodeSpace[i].texCoord.x), v = unitClamp(nodeSpace[i].texCoord.y);
        minU = std::min(minU, u);
        maxU = std::max(maxU, u);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    // Floor and ceil widen the bounds to whole texels: on a 256-wide texture, u from 0.25 to 0.5
    // gives x0 64 and x1 128. The limits keep the region at least one texel wide: if u is 1 at
    // every vertex, x0 is 255 and x1 is 256.
    const int x0 = std::min(static_cast<int>(std::floor(minU * wide)), texture->getPixelsWide() - 1);
    const int y0 = std::min(static_cast<int>(std::floor(minV * high)), texture->getPixelsHigh() - 1);
    const int x1 = std::max(static_cast<int>(std::ceil(maxU * wide)), x0 + 1);
    const int y1 = std::max(static_cast<int>(std::ceil(maxV * high)), y0 + 1);
    const PixelRect region{x0, y0, x1 - x0, y1 - y0};
    Texture2D* copy = colorMatrixTextures_->filtered(*texture, region, matrix.rgb);
    if (!copy) return;

    // This needs a buffer of its own because drawMeshAsIs reads these vertices while it overwrites
    // meshScratch_.
    filterScratch_.assign(nodeSpace, nodeSpace + count);
    for (Vertex& v : filterScratch_) {
        // Maps whole-texture coordinates to the copy's own. With x0 64 and a region 64 wide, u
        // 0.375 of 256 is texel 96, and (96 - 64) / 64 = 0.5.
        v.texCoord = {(v.texCoord.x * wide - static_cast<float>(x0)) / static_cast<float>(region.width),
                      (v.texCoord.y * high - static_cast<float>(y0)) / static_cast<float>(region.height)};
    }
    // The caller's colour plays no part here: white leaves the filtered texels as they are.
    drawMeshAsIs(copy, filterScratch_.data(), count, fade({255, 255, 255, 255}), nodeToWorld, blend);
}

void Renderer::drawRect(const Rect& rect, Color4B color, const AffineTransform& nodeToWorld,
                        BlendMode blend) {
    const Vec2 corners[4] = {{rect.minX(), rect.minY()},
                             {rect.maxX(), rect.minY()},
                             {rect.minX(), rect.maxY()},
                             {rect.maxX(), rect.maxY()}};
    const Vec2 texCoords[4] = {};
    drawQuad(nullptr, corners, texCoords, color, nodeToWorld, blend);
}

void Renderer::setScissor(std::optional<Rect> framePixels) {
    scissor_ = framePixels;
    updateClip();
}

void Renderer::setOuterClip(std::optional<Rect> framePixels) {
    outerClip_ = framePixels;
    updateClip();
}

std::optional<PixelRect> Renderer::getEffectiveClip() const {
    if (!scissor_ && !outerClip_) return std::nullopt;
    Rect clip = scissor_ ? *scissor_ : *outerClip_;
    if (scissor_ && outerClip_) {
        float x0 = std::max(scissor_->minX(), outerClip_->minX());
        float y0 = std::max(scissor_->minY(), outerClip_->minY());
        float x1 = std::min(scissor_->maxX(), outerClip_->maxX());
        float y1 = std::min(scissor_->maxY(), outerClip_->maxY());
        // Boxes that do not meet must give an empty rectangle, since nullopt would lift the clip:
        // x ranges 0 to 100 and 150 to 300 give width 0.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Pixel edges round to the nearest pixel boundary, so abutting boxes neither overlap nor gap.
    int x0 = static_cast<int>(std::lround(clip.minX())), y0 = static_cast<int>(std::lround(clip.minY()));
    // The edges are rounded, not the size: x 10.4 with width 20.4 ends at 30.8, so the clip runs
    // from 10 to 31, and a box starting at 30.8 begins at 31.
    int x1 = static_cast<int>(std::lround(clip.maxX())), y1 = static_cast<int>(std::lround(clip.maxY()));
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::updateClip() {
    applyClip(getEffectiveClip());
}

AffineTransform worldToFrameForView(const View& view) {
    Rect viewport = view.getViewportRect();
    // With a scale of 2, a window 1280 high and the viewport's origin at y 40, design y 10 lands
    // at frame y 1240 - 20 = 1220.
    float frameHeight = view.getWindowSize().height;
    // designToFrame gives pixels from the bottom-left corner; flip y to count from the top.
    return {view.getScaleX(), 0, 0, -view.getScaleY(), viewport.origin.x, frameHeight - viewport.origin.y};
}

void attachRendererToView(View& view, Renderer& renderer) {
    renderer.setWorldToFrame(worldToFrameForView(view));
    // The view may outlive the renderer: the listener checks that the renderer is still there.
    auto applyScissor = [alive = renderer.livenessToken()](const View& v) {
        auto target = alive.lock();
        if (!target) return;
        Renderer& r = **target;
        if (!v.isScissorEnabled()) {
            r.setScissor(std::nullopt);
            return;
        }
        Rect bottomUp = v.getScissorRectInPixels();
        // The box's upper edge becomes its top: in a window 1280 high, a box from y 100 to 300
        // gets top 980.
        float top = v.getWindowSize().height - bottomUp.maxY();
        r.setScissor(Rect(bottomUp.origin.x, top, bottomUp.size.width, bottomUp.size.height));
    };
    // Run once now, so the renderer takes on the view's present scissor state without waiting for
    // the listener to be called.
    applyScissor(view);
    view.setScissorListener(applyScissor);
}

}  // namespace engine
