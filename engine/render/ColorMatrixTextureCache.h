// The filtered copies behind the renderer's colour-matrix stage: for a texture, a rectangle of it and
// the colour part of a matrix, a texture holding that rectangle with every texel through the matrix.
//
// Why a CPU copy: SDL_Renderer has no per-draw colour matrix, so the texels are transformed once and
// the copy is drawn like any texture. A copy is made on first use and reused while the texture's
// pixels (Texture2D::getPixelsVersion) and alpha kind, the rectangle and the matrix stay the same, so a
// sprite at a fixed hue costs one pass over its rectangle. Each new matrix costs another pass: an animated
// hue filters once per frame. Bounds: kMaxEntries copies and kMaxBytes of pixels; the least recently used go
// first. One cache per renderer (the copies are uploaded to it). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "engine/base/Ref.h"
#include "engine/render/ColorMatrix.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ColorMatrixTextureCache {
public:
    static constexpr std::size_t kMaxEntries = 64;
    static constexpr std::size_t kMaxBytes = 32u << 20;

    // The copy of `region` (pixels, top-left origin, clamped to the texture) of the texture through
    // the colour part; null when the region is empty after clamping.
    Texture2D* filtered(Texture2D& texture, PixelRect region, const ColorMatrix::Rgb& rgb);

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Entry {
        const Texture2D* source;
        std::uint64_t version;
        PixelRect region;
        ColorMatrix::Rgb rgb;
        bool premultiplied;
        RefPtr<Texture2D> copy;
        std::size_t bytes;
    };
    void evictBeyondBounds();

    std::list<Entry> entries_;  // most recently used first
    std::size_t bytes_ = 0;
};

}  // namespace engine
