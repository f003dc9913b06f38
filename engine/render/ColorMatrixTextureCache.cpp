/*
 * Keeps filtered copies of texture rectangles in a list ordered by last use. A request clamps its
 * rectangle and searches the list; a hit moves to the front, while a miss is transformed, uploaded
 * as a new texture and put in front, after which the oldest entries are dropped from the back.
 * bytes_ must equal the sum of the entries' sizes, so insertion, eviction and clearing each update
 * both.
 */
#include "engine/render/ColorMatrixTextureCache.h"

#include <algorithm>

namespace engine {

Texture2D* ColorMatrixTextureCache::filtered(Texture2D& texture, PixelRect region,
                                             const ColorMatrix::Rgb& rgb) {
    const int x0 = std::clamp(region.x, 0, texture.getPixelsWide());
    const int y0 = std::clamp(region.y, 0, texture.getPixelsHigh());
    // Using x0 as the lower bound keeps the width from going negative. In a texture 100 wide, x -5
    // with width 20 gives x0 0 and x1 15.
    const int x1 = std::clamp(region.x + region.width, x0, texture.getPixelsWide());
    const int y1 = std::clamp(region.y + region.height, y0, texture.getPixelsHigh());
    region = {x0, y0, x1 - x0, y1 - y0};
    if (region.width == 0 || region.height == 0) return nullptr;

    const std::uint64_t version = texture.getPixelsVersion();
    const bool premultiplied = texture.hasPremultipliedAlpha();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.source == &texture && e.version == version && e.premultiplied == premultiplied &&
               e.region == region && e.rgb == rgb;
    });
    if (it != entries_.end()) {
        // Relinks the node without copying it, so the texture stays the same object.
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().copy.get();
    }

    Image image = transformImage(texture.getImage(), region.x, region.y, region.width, region.height, rgb,
                                 premultiplied);
    RefPtr<Texture2D> copy = Texture2D::create(image);
    if (!copy) return nullptr;
    // The filtered pixels keep the source's alpha kind, so the copy must be marked the same.
    copy->setPremultipliedAlpha(premultiplied);
    const std::size_t size = image.getPixels().size();
    entries_.push_front({&texture, version, region, rgb, premultiplied, copy, size});
    bytes_ += size;
    evictBeyondBounds();
    return copy.get();
}

void ColorMatrixTextureCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

void ColorMatrixTextureCache::evictBeyondBounds() {
    // The newest entry stays even when it alone is over the byte bound: it is about to be drawn.
    while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        bytes_ -= entries_.back().bytes;
        entries_.pop_back();
    }
}

}  // namespace engine
