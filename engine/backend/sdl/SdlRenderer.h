// The SDL_Renderer backend of the render interface.
//
// Triangles go through SDL_RenderGeometry, so every affine transform draws exactly. Two targets: a
// window (accelerated with vsync when the system offers it, else SDL's software renderer) and an
// offscreen RGBA surface drawn by SDL's software renderer, which needs no display and no video
// driver, so screenshots and pixel tests run anywhere.
//
// Premultiplied alpha uses SDL_ComposeCustomBlendMode where the renderer accepts it. The software
// renderer does not: there a premultiplied draw uses a straight-alpha copy of the texture (made on
// first use, dropped when the texture changes) with ordinary alpha blending, and the vertex colour is
// un-premultiplied the same way. The results agree to rounding, except that texels with zero alpha
// but non-zero colour (additive glow packed into premultiplied art) draw nothing.
// SDL's software renderer turns triangle pairs that form an axis-aligned rectangle into rectangle
// copies, and then loses a texture mapping turned by 90 degrees (a sprite rotated by a right angle,
// a rotated sheet frame); such triangles are split at their centroid so they draw as triangles.
// Needs SDL 2.0.18 or later. Main thread only.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SoftwareQuads.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // A software renderer on a width x height surface; null (and a logged line) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // A renderer for the window (not owned); software when no accelerated one can be made.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    // The software renderer drawing straight into the window's surface (no GL at all: where GL would
    // be a software rasteriser too, this is lighter and draws as the offscreen frame does); presented
    // by updating the window surface, without vsync. Null (and a logged line) on failure.
    static std::unique_ptr<SdlRenderer> createForWindowSurface(SDL_Window* window);
    // For a window-surface renderer: draws into the window's surface anew after a resize (the old
    // uploads are lost; textures upload again). False when there is no surface to follow.
    bool followWindowSurface();
    ~SdlRenderer() override;

    Size getFrameSize() const override;
    Image readPixels() override;
    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override;
    void updateTexture(TextureHandle texture, const std::uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;

    // Offscreen only: a new surface of this size (the old frame is lost); false on failure.
    bool resizeOffscreen(int width, int height);
    bool isOffscreen() const { return surface_ != nullptr && window_ == nullptr; }
    // True when presenting waits for the display's refresh (window renderers created with vsync).
    bool hasVsync() const;
    bool supportsPremultipliedBlending() const { return premultipliedMode_ != SDL_BLENDMODE_INVALID; }
    std::string getBackendName() const;
    SDL_Renderer* getSdlRenderer() const { return renderer_; }

protected:
    void onBeginFrame(Color4B clearColor) override;
    void onEndFrame() override;
    void submitTriangles(TextureHandle texture, const Vertex* vertices, std::size_t count,
                         BlendMode blend) override;
    void applyClip(const std::optional<PixelRect>& clip) override;
    // Blended straight into the surface where there is one (SoftwareQuads.h).
    void submitQuadBatch(TextureHandle texture, const Vertex* vertices, std::size_t count,
                         BlendMode blend) override;

private:
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Texture* straight = nullptr;  // the premultiplied fallback's straight-alpha copy, made on demand
        bool opaque = false;              // every texel's alpha is 255
        std::unique_ptr<ArgbTexels> texels;  // read back for the offscreen quad batches, on demand
    };
    // A textured quad as a rectangle copy: the texture's pixels, where they go, their flip, and whether
    // the texture runs turned by a right angle (then the copy is of the region's transposed copy).
    struct QuadCopy {
        SDL_Rect source{};
        SDL_FRect target{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool transposed = false;
    };
    // A region of a texture made ready to be copied pixel for pixel: turned, flipped, stretched to w x h.
    struct PreparedKey {
        SDL_Texture* source;
        int regionX, regionY, regionW, regionH;
        bool transposed;
        int flip, w, h;
        auto tied() const {
            return std::tie(source, regionX, regionY, regionW, regionH, transposed, flip, w, h);
        }
        bool operator<(const PreparedKey& other) const { return tied() < other.tied(); }
    };
    struct Prepared {
        SDL_Texture* texture;        // null when it could not be made
        unsigned lastUsed;           // frameCount_ of its last draw
        std::size_t stretchedBytes;  // its pixels' bytes when it is a stretched copy, else 0
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void detectBlendSupport();
    void replaceRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Texture* uploadArgb(int width, int height, const std::uint8_t* rgba, bool unpremultiply);
    SDL_Texture* straightCopy(TextureEntry& entry);
    SDL_Texture* preparedCopy(SDL_Texture* texture, const QuadCopy& copy, int w, int h);
    SDL_Texture* stretchedCopy(SDL_Texture* texture, const SDL_Rect& region, int w, int h);
    template <typename Draw>
    void withTarget(SDL_Texture* target, SDL_Texture* texture, Draw&& draw);
    std::vector<std::uint8_t> readBack(SDL_Texture* texture, const SDL_Rect& region);
    template <typename Drop>
    void dropPrepared(Drop&& drop) {
        for (auto it = prepared_.begin(); it != prepared_.end();) {
            if (drop(it->first, it->second)) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                stretchedBytes_ -= it->second.stretchedBytes;
                it = prepared_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Drops stretched copies unused for a while, and beyond a byte bound the least recently used of
    // those not drawn in the last frame.
    void dropOldStretchedCopies();
    void destroyEntry(TextureEntry& entry);
    static std::optional<QuadCopy> quadCopyOf(const SDL_Vertex* quad, int width, int height);
    bool drawAsCopy(TextureEntry& entry, SDL_Texture* texture, const SDL_Vertex* quad);
    void drawGeometry(SDL_Texture* texture, std::size_t first, std::size_t end);
    // On a 32-bit (A)RGB surface of our own or the window's, quads are blended straight into it.
    bool blendsDirectly() const {
        return surface_ && (surface_->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                            surface_->format->format == SDL_PIXELFORMAT_RGB888);
    }
    // The quads blended straight into the surface (SoftwareQuads.h), after what is queued.
    void blendIntoSurface(TextureEntry& entry, const Vertex* vertices, std::size_t count, BlendMode blend);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the offscreen target (owned) or the window's surface; null for GL
    SDL_Window* window_ = nullptr;    // the window whose surface is drawn into (window-surface mode)
    bool software_ = false;           // SDL's software renderer (offscreen, or a window without GPU)
    SDL_BlendMode premultipliedMode_ = SDL_BLENDMODE_INVALID;  // composed mode, INVALID when unsupported
    std::unordered_map<TextureHandle, TextureEntry> textures_;
    TextureHandle nextHandle_ = 1;
    std::vector<std::uint8_t> scratch_;  // pixel conversion buffer
    std::vector<SDL_Vertex> vertices_;   // vertex conversion buffer
    std::vector<SDL_Vertex> split_;      // drawGeometry's buffer
    std::vector<SDL_Vertex> quads_;      // blendIntoSurface's buffer
    std::map<PreparedKey, Prepared> prepared_;
    std::size_t stretchedBytes_ = 0;  // of the stretched copies in prepared_
    std::optional<PixelRect> clip_;   // as last applied
    unsigned frameCount_ = 0;
};

}  // namespace engine
