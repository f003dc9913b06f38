// The render interface: one frame at a time, textured and coloured triangles in frame pixels, clip
// rectangles, pixel read-back and textures made from RGBA pixels. Backends: NullRenderer (draws
// nothing) and the SDL_Renderer backend in engine/backend/sdl.
//
// Coordinates: a backend receives frame pixels with the origin at the top-left corner and y down, the
// way windows and read-back rows are laid out. Nodes draw in world (design) points with y up; the
// renderer keeps the world-to-frame transform (set from the view by attachRendererToView) and the
// helpers drawQuad/drawPolygon apply it. Clipping is the intersection of two rectangles: the view's
// scissor box (driven by View::setScissorEnabled/setScissorInPoints) and an outer clip that transitions
// set; either may be off.
//
// Colour matrix: while one is set (setColorMatrix), drawQuad and drawMesh show each texel through it
// (ColorMatrix.h) in place of the vertex colour, and untextured draws put their colour through it.
// The base class does this for every backend on the CPU: it draws a filtered copy of the rectangle of
// the texture the draw samples (ColorMatrixTextureCache.h) with a white vertex colour that carries
// the matrix's alpha (all four channels for premultiplied blending). drawTriangles, which takes a
// texture handle and not its pixels, is not affected.
//
// Textures hold RGBA bytes with the first row at the top. Straight alpha unless the draw uses
// BlendMode::PremultipliedAlpha, where the colour channels are already multiplied by alpha.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/ColorMatrix.h"

namespace engine {

class ColorMatrixTextureCache;
class Image;
class Texture2D;
class View;

enum class BlendMode {
    Alpha,               // straight alpha: src * a + dst * (1 - a)
    Additive,            // src * a + dst
    PremultipliedAlpha,  // src + dst * (1 - a); colour channels carry their alpha already
};

// One vertex: frame pixels (top-left origin), colour multiplied into the texel, texture coordinates
// in [0, 1] with (0, 0) at the texture's top-left corner.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

using TextureHandle = std::uint32_t;  // 0 = no texture (flat-coloured triangles)

// Integer pixel rectangle, top-left origin.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct FrameStats {
    unsigned drawCalls = 0;
    unsigned triangles = 0;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // [SECTION] Frame
    // Starts a frame cleared to the colour (the whole frame, whatever the clip); the clip state carries
    // over from the previous frame.
    void beginFrame(Color4B clearColor);
    // Shows the frame (a window presents it; an offscreen surface keeps it for read-back).
    void endFrame();
    virtual Size getFrameSize() const = 0;                      // pixels
    const FrameStats& getFrameStats() const { return stats_; }  // since beginFrame

    // World points (y up) to frame pixels (y down). Default: one point per pixel, y flipped over the
    // frame's height.
    void setWorldToFrame(const AffineTransform& transform) { worldToFrame_ = transform; }
    AffineTransform getWorldToFrame() const;

    // [SECTION] Drawing
    // Triangles as consecutive vertex triples; count must be a multiple of 3 (the rest is ignored).
    void drawTriangles(TextureHandle texture, const Vertex* vertices, std::size_t count, BlendMode blend);
    // Independent quads (a particle system's) in frame pixels: six vertices each, corners 0, 1, 2 then
    // 1, 3, 2 (bottom-left, bottom-right, top-left, top-right), each quad in one colour. Drawn like
    // drawTriangles, except that a backend may blend them with its own rasteriser.
    void drawQuadBatch(TextureHandle texture, const Vertex* vertices, std::size_t count, BlendMode blend);
    // A textured quad given by its corners in node space (bottom-left, bottom-right, top-left,
    // top-right), their texture coordinates and one colour; null texture draws flat colour.
    void drawQuad(Texture2D* texture, const Vec2 corners[4], const Vec2 texCoords[4], Color4B color,
                  const AffineTransform& nodeToWorld, BlendMode blend);
    // Triangles given in node space, all drawn in one colour (their own colour is ignored).
    void drawMesh(Texture2D* texture, const Vertex* nodeSpace, std::size_t count, Color4B color,
                  const AffineTransform& nodeToWorld, BlendMode blend);
    // A flat-coloured rectangle in node space.
    void drawRect(const Rect& rect, Color4B color, const AffineTransform& nodeToWorld, BlendMode blend);

    // [SECTION] Colour matrix
    // nullopt (the default) draws as usual. Entries that are not finite count as 0.
    void setColorMatrix(std::optional<ColorMatrix> matrix);
    const std::optional<ColorMatrix>& getColorMatrix() const { return colorMatrix_; }
    // The filtered copies drawn so far (for inspection and to drop them early).
    ColorMatrixTextureCache& getColorMatrixTextures() { return *colorMatrixTextures_; }

    // [SECTION] Clipping
    // The view's scissor box in frame pixels, top-left origin; nullopt = off.
    void setScissor(std::optional<Rect> framePixels);
    // A second clip rectangle (frame pixels) that the scissor box is cut to; nullopt = off.
    void setOuterClip(std::optional<Rect> framePixels);
    std::optional<Rect> getScissor() const { return scissor_; }
    std::optional<Rect> getOuterClip() const { return outerClip_; }
    // The clip in force (intersection of both), or nullopt when drawing is not clipped.
    std::optional<PixelRect> getEffectiveClip() const;

    // [SECTION] Read-back
    // The frame drawn so far as straight-alpha RGBA, top row first. Call before endFrame.
    virtual Image readPixels() = 0;

    // [SECTION] Textures
    // Handles stay valid until destroyTexture or the renderer's end; 0 when creation failed.
    virtual TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    // Replaces all pixels; the size is the one given at creation.
    virtual void updateTexture(TextureHandle texture, const std::uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    // A token that expires when this renderer is destroyed (textures check it before freeing).
    std::weak_ptr<Renderer*> livenessToken() const { return alive_; }

protected:
    // Expires the old token: every texture uploads again at its next draw (after the backend lost them).
    void renewLivenessToken() { alive_ = std::make_shared<Renderer*>(this); }
    virtual void onBeginFrame(Color4B clearColor) = 0;
    virtual void onEndFrame() = 0;
    virtual void submitTriangles(TextureHandle texture, const Vertex* vertices, std::size_t count,
                                 BlendMode blend) = 0;
    virtual void applyClip(const std::optional<PixelRect>& clip) = 0;
    virtual void submitQuadBatch(TextureHandle texture, const Vertex* vertices, std::size_t count,
                                 BlendMode blend) {
        submitTriangles(texture, vertices, count, blend);
    }

private:
    void updateClip();
    // False for nothing to draw or an empty clip; otherwise counts the call and its triangles.
    bool countDraw(std::size_t count);
    void drawMeshAsIs(Texture2D* texture, const Vertex* nodeSpace, std::size_t count, Color4B color,
                      const AffineTransform& nodeToWorld, BlendMode blend);
    void drawMeshThroughColorMatrix(Texture2D* texture, const Vertex* nodeSpace, std::size_t count,
                                    Color4B color, const AffineTransform& nodeToWorld, BlendMode blend);

    std::shared_ptr<Renderer*> alive_;
    std::optional<AffineTransform> worldToFrame_;
    std::optional<Rect> scissor_, outerClip_;
    FrameStats stats_;
    std::vector<Vertex> meshScratch_;  // drawMesh's frame-space copy, reused
    std::optional<ColorMatrix> colorMatrix_;
    std::unique_ptr<ColorMatrixTextureCache> colorMatrixTextures_;
    std::vector<Vertex> filterScratch_;  // the colour-matrix path's re-mapped copy, reused
};

// Makes the renderer follow the view: the world-to-frame transform from the design resolution and
// the scissor box from the view's scissor state (the view's listener is replaced). Call again after
// the frame size or design resolution changes.
void attachRendererToView(View& view, Renderer& renderer);

// The world-to-frame transform a view implies: design points to frame pixels, y flipped.
AffineTransform worldToFrameForView(const View& view);

}  // namespace engine
