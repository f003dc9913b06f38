// A sprite: a node that shows a rectangle of a texture (a whole image, a sub-rectangle or a sprite
// frame), optionally flipped, tinted by its displayed colour and opacity, with a blend mode.
//
// Content size: the frame's original (untrimmed) size; a trimmed frame's pixels sit inside it at the
// frame's offset. A sprite without a texture but with a rectangle draws that rectangle in its colour
// (a plain coloured box). Depends on the texture and sprite-frame caches for files and frame names.
#pragma once

#include <string>

#include "engine/base/DrawRevision.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // The drawn quad in node space: corners bottom-left, bottom-right, top-left, top-right and their
    // texture coordinates.
    struct Quad {
        Vec2 corners[4];
        Vec2 texCoords[4];
        bool operator==(const Quad&) const = default;
    };

    Sprite() = default;
    static Sprite* create();  // no texture, zero size
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);  // rect in texture pixels
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    // Each returns false (with a logged line for a missing file or frame) when nothing can be shown.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // [SECTION] Texture and frame
    // A new texture keeps the rectangle; the blend mode follows the texture's alpha kind.
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows this rectangle of the texture (pixels, top-left origin) untrimmed; content size = its size.
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // A frame describing what the sprite shows now (new, autoreleased); null without a texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // [SECTION] Look
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { DrawRevision::assign(blendMode_, mode); }
    BlendMode getBlendMode() const { return blendMode_; }
    // The vertex colour the sprite draws with (displayed colour and opacity; colour channels scaled by
    // opacity for premultiplied blending).
    Color4B getDrawColor() const;
    const Quad& getQuad() const { return quad_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    void updateQuad();

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;  // trimmed centre relative to the untrimmed centre, y up
    Size untrimmedSize_;
    bool flippedX_ = false, flippedY_ = false;
    BlendMode blendMode_ = BlendMode::Alpha;
    Quad quad_;
};

}  // namespace engine
