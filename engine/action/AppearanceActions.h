// How a node looks: FadeTo/FadeIn/FadeOut (opacity; FadeIn and FadeOut start from the current
// opacity), TintTo (colour), Blink (visibility toggled `times` times; the original visibility comes back
// when it finishes or is stopped early). Channels are rounded and held to 0..255.
#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Color.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    ActionInterval* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity);

    std::uint8_t start_ = 255, end_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    TintTo* clone() const override;
    ActionInterval* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float duration, Color3B color);

private:
    Color3B start_, end_;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;  // the same blinking
    void startWithTarget(Node* target) override;
    // Each blink is hidden for its first half and shown for its second; t >= 1 shows the original state.
    void update(float t) override;
    void stop() override;

protected:
    Blink(float duration, int times);

private:
    int times_;
    bool originalVisible_ = true;
};

}  // namespace engine
