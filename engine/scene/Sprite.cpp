/*
 * Keeps a texture, a pixel rectangle, trim data and flip flags, and turns them into a cached quad
 * that draw() hands to the renderer. The factories create an object and run one of the init
 * methods, which lead to setTexture, setTextureRect or setSpriteFrame. Those setters and the flip
 * setters end in updateQuad(), so the quad must be rebuilt after a change to any of the fields it
 * reads. Colour and opacity are not cached; getDrawColor() works them out at each draw.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/DrawRevision.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Shared ending of the factories: a failed init gives up the new object's reference and yields
// null, while a successful one is autoreleased, so a caller who wants to keep the sprite must
// retain it or add it to a parent.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init&& init) {
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite(new Sprite, [](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
    return makeSprite(new Sprite, [&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite(new Sprite, [&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite(new Sprite, [&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new Sprite, [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite, [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite(new Sprite, [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    // Rotation, scale and position then refer to the middle of the sprite.
    setAnchorPoint({0.5f, 0.5f});
    updateQuad();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

// init() runs before the texture is set. It is virtual, so a subclass override runs here too and
// must cope with a sprite that has no texture yet.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    init();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // A frame without a texture is refused here, although setSpriteFrame() itself would accept it.
    if (!frame || !frame->getTexture()) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logOnce("no sprite frame named \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// [SECTION] Texture and frame

void Sprite::setTexture(Texture2D* texture) {
    // Another texture of the same size can give an identical quad, so comparing quads in
    // updateQuad() would miss the change; it is recorded here instead.
    if (texture != texture_.get()) DrawRevision::bump();
    texture_ = texture;
    // This overwrites a blend mode chosen earlier, so a custom mode has to be set after the
    // texture.
    setBlendMode(texture && texture->hasPremultipliedAlpha() ? BlendMode::PremultipliedAlpha
                                                             : BlendMode::Alpha);
    updateQuad();
}

void Sprite::setTexture(const std::string& file) {
    // If the file cannot be loaded, the sprite keeps its present texture.
    if (Texture2D* texture = TextureCache::getInstance().addImage(file)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // An offset left from a trimmed frame would shift the new rectangle away from the centre of
    // the content.
    frameOffset_ = {};
    untrimmedSize_ = untrimmedSize;
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the frame may hold the only other reference to the texture
    // Skipping setTexture() for the same texture lets a custom blend mode survive while frames of
    // one sheet are swapped, as in an animation.
    if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    frameOffset_ = frame->getOffset();
    untrimmedSize_ = frame->getOriginalSize();
    setContentSize(untrimmedSize_);
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logOnce("no sprite frame named \"%s\"", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(texture_.get(), rect_, rotated_, frameOffset_, untrimmedSize_);
}

// Compares values rather than frame objects, so a separately built frame with the same texture,
// rectangle, rotation and offset counts as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_ && frame->getOffset() == frameOffset_;
}

// [SECTION] Look

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateQuad();
}

Color4B Sprite::getDrawColor() const {
    Color3B c = getDisplayedColor();
    std::uint8_t a = getDisplayedOpacity();
    // Other blend modes take the colour unscaled, with opacity in the alpha channel alone.
    if (blendMode_ != BlendMode::PremultipliedAlpha) return {c, a};
    // The product is computed as int, so it cannot overflow a byte before the division: 200 at
    // opacity 128 gives 25600 / 255 = 100, rounded down.
    auto scale = [a](std::uint8_t v) { return static_cast<std::uint8_t>(v * a / 255); };
    return {scale(c.r), scale(c.g), scale(c.b), a};
}

void Sprite::updateQuad() {
    Quad quad;
    Size shown = rect_.size;
    // The offset is measured from the centre, so flipping mirrors the trimmed part's place by
    // changing the sign.
    Vec2 offset = {flippedX_ ? -frameOffset_.x : frameOffset_.x,
                   flippedY_ ? -frameOffset_.y : frameOffset_.y};
    // Centres the trimmed part in the untrimmed area, then shifts it. With untrimmed width 100,
    // shown width 60 and offset 5, x runs from 25 to 85; flipped, from 15 to 75.
    float x0 = (untrimmedSize_.width - shown.width) / 2 + offset.x;
    float y0 = (untrimmedSize_.height - shown.height) / 2 + offset.y;
    float x1 = x0 + shown.width, y1 = y0 + shown.height;
    quad.corners[0] = {x0, y0};
    quad.corners[1] = {x1, y0};
    quad.corners[2] = {x0, y1};
    quad.corners[3] = {x1, y1};

    // Texture coordinates of the image's own corners, then flipped by swapping corners.
    Vec2 topLeft, topRight, bottomLeft, bottomRight;
    // Without a texture the coordinates stay zero and only the corners matter, as for a plain
    // coloured box.
    if (texture_) {
        float w = static_cast<float>(texture_->getPixelsWide()),
              h = static_cast<float>(texture_->getPixelsHigh());
        float left = rect_.minX() / w, top = rect_.minY() / h;
        // rect_ keeps the upright image's size, so width and height trade places in the texture: a
        // 30 x 10 image at (0, 0) fills a region 10 wide and 30 high.
        if (rotated_) {
            // Stored turned clockwise: the image's top edge runs down the region's right side.
            float right = (rect_.minX() + rect_.size.height) / w,
                  bottom = (rect_.minY() + rect_.size.width) / h;
            topLeft = {right, top};
            topRight = {right, bottom};
            bottomRight = {left, bottom};
            bottomLeft = {left, top};
        } else {
            float right = rect_.maxX() / w, bottom = rect_.maxY() / h;
            topLeft = {left, top};
            topRight = {right, top};
            bottomLeft = {left, bottom};
            bottomRight = {right, bottom};
        }
    }
    if (flippedX_) {
        std::swap(topLeft, topRight);
        std::swap(bottomLeft, bottomRight);
    }
    if (flippedY_) {
        std::swap(topLeft, bottomLeft);
        std::swap(topRight, bottomRight);
    }
    // Texture rows count from the top while node y points up, so the coordinates are stored bottom
    // corners first to match the order of quad.corners.
    quad.texCoords[0] = bottomLeft;
    quad.texCoords[1] = bottomRight;
    quad.texCoords[2] = topLeft;
    quad.texCoords[3] = topRight;
    DrawRevision::assign(quad_, quad);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    renderer.drawQuad(texture_.get(), quad_.corners, quad_.texCoords, getDrawColor(), nodeToWorld,
                      blendMode_);
}

}  // namespace engine
