// A sprite frame: a rectangle of a texture that a sprite shows, as packed in a sprite sheet.
//
// rect: where the image lies in the texture, in pixels from the texture's top-left corner, with the
// image's own (unrotated) width and height. rotated: the image is stored turned 90 degrees clockwise,
// so in the texture it covers rect.origin with width and height swapped. originalSize: the image's
// size before transparent borders were trimmed; offset: how far the centre of the trimmed rectangle
// lies from the centre of the original, in points with y up. Reference counted; main thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null for a null texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    // The frame of an image file (through the texture cache); null when the file cannot be loaded.
    static SpriteFrame* create(const std::string& imageFile, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    Vec2 getOffset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    Size getOriginalSize() const { return originalSize_; }
    void setOriginalSize(Size size) { originalSize_ = size; }

protected:
    SpriteFrame() = default;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;  // defaults to the rectangle's size
};

}  // namespace engine
