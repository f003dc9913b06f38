/*
 * Builds sprite frames from a texture or, through the texture cache, from an image file.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame;
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // Both sides must be positive for the size to count: 0 x 50 falls back to the rectangle's size
    // as a whole.
    frame->originalSize_ = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    return create(TextureCache::getInstance().addImage(imageFile), rect);
}

}  // namespace engine
