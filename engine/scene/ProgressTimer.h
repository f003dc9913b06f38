// A progress bar: shows the part of a sprite that the percentage uncovers.
//
// Bar geometry per axis: with change rate r (0 or 1; (1, 0) = horizontal bar) and percentage p, the
// shown fraction of that axis is a = r * p / 100 + (1 - r), and the shown span is
// [m * (1 - a), m * (1 - a) + a] for midpoint m: m = 0 grows from the left (bottom), m = 1 from the
// right (top), m = 0.5 from the middle. Texture coordinates follow the span, so the image does not
// stretch. The sprite (kept, not a child) gives the image, its colour and blend mode; the timer's
// displayed colour and opacity multiply them.
#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);  // null for a null sprite
    ProgressTimer() = default;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { DrawRevision::assign(type_, type); }
    Type getType() const { return type_; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return changeRate_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part in node space (the sprite's content rectangle cut to the span).
    Rect getShownRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Type type_ = Type::Bar;
    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
};

}  // namespace engine
