/*
 * Draws the part of a sprite's quad that a percentage reveals, as a bar growing out of a midpoint.
 * The setters clamp their input, span turns percentage, midpoint and change rate into a fraction
 * range for each axis, and bilinear maps those fractions onto the sprite's corners and texture
 * coordinates alike, so the picture is cropped and not squeezed. The sprite supplies quad,
 * texture, colour and blend mode, while the timer supplies the transform, tint and opacity.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

namespace engine {

namespace {

// The shown span [start, end] of one axis, as fractions.
std::pair<float, float> span(float rate, float midpoint, float percentage) {
    // Rate 1 follows the percentage fully and rate 0 always shows the whole axis. At rate 1 and 25
    // percent, midpoint 0 gives [0, 0.25], 0.5 gives [0.375, 0.625] and 1 gives [0.75, 1].
    float shown = rate * percentage / 100 + (1 - rate);
    float start = midpoint * (1 - shown);
    return {start, start + shown};
}

// Corners run bottom left, bottom right, top left, top right; draw fills its own arrays in the
// same order.
Vec2 bilinear(const Vec2 q[4], float s, float t) {
    Vec2 bottom = Vec2::lerp(q[0], q[1], s), top = Vec2::lerp(q[2], q[3], s);
    return Vec2::lerp(bottom, top, t);
}

std::uint8_t times(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a * b / 255);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer;
    if (!timer->initWithSprite(sprite)) {
        // The timer is not yet in the autorelease pool here, so it has to be released by hand.
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    DrawRevision::assign(percentage_, std::clamp(percentage, 0.0f, 100.0f));
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    DrawRevision::assign(midpoint_,
                         Vec2{std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)});
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    DrawRevision::assign(changeRate_, Vec2{std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)});
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Null keeps the present sprite.
    if (!sprite) return;
    if (sprite != sprite_.get()) DrawRevision::bump();
    sprite_ = sprite;
    // The size is copied at this call; a later change of the sprite's size needs another
    // setSprite.
    setContentSize(sprite->getContentSize());
}

Rect ProgressTimer::getShownRect() const {
    if (!sprite_) return {};
    const Vec2* q = sprite_->getQuad().corners;
    auto [s0, s1] = span(changeRate_.x, midpoint_.x, percentage_);
    auto [t0, t1] = span(changeRate_.y, midpoint_.y, percentage_);
    Vec2 low = bilinear(q, s0, t0), high = bilinear(q, s1, t1);
    return {low, Size(high.x - low.x, high.y - low.y)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // With a rate below 1 the span is not empty at 0 percent, so this test is what keeps an empty
    // timer from drawing.
    if (!sprite_ || percentage_ <= 0) return;
    const Sprite::Quad& quad = sprite_->getQuad();
    auto [s0, s1] = span(changeRate_.x, midpoint_.x, percentage_);
    auto [t0, t1] = span(changeRate_.y, midpoint_.y, percentage_);
    // A tiny percentage can round away to an empty span.
    if (s1 <= s0 || t1 <= t0) return;
    const float s[4] = {s0, s1, s0, s1}, t[4] = {t0, t0, t1, t1};
    Vec2 corners[4], texCoords[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = bilinear(quad.corners, s[i], t[i]);
        texCoords[i] = bilinear(quad.texCoords, s[i], t[i]);
    }
    // Premultiplied colour channels carry the opacity too.
    Color4B c = sprite_->getDrawColor();
    Color3B tint = getDisplayedColor();
    std::uint8_t opacity = getDisplayedOpacity();
    bool premultiplied = sprite_->getBlendMode() == BlendMode::PremultipliedAlpha;
    auto channel = [&](std::uint8_t v, std::uint8_t tintChannel) {
        // With tint 255 and opacity 128, a premultiplied 200 becomes 100; otherwise it stays 200
        // and only alpha is scaled.
        return times(v, premultiplied ? times(tintChannel, opacity) : tintChannel);
    };
    Color4B color{channel(c.r, tint.r), channel(c.g, tint.g), channel(c.b, tint.b), times(c.a, opacity)};
    renderer.drawQuad(sprite_->getTexture(), corners, texCoords, color, nodeToWorld, sprite_->getBlendMode());
}

}  // namespace engine
