/*
 * Animates opacity, colour and visibility by writing to the target on each update. Fades and tints
 * read their starting value from the node when they start, so one action can be run again from
 * whatever state the node is then in. Blink instead remembers the visibility it found and puts it
 * back at the end of its run or on stop.
 */
#include "engine/action/AppearanceActions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Interpolation.h"
#include "engine/scene/Node.h"

namespace engine {

using interpolation::lerpChannel;

// [SECTION] Fades

FadeTo::FadeTo(float duration, std::uint8_t opacity) : end_(opacity) {
    initWithDuration(duration);
}
FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}
FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}
ActionInterval* FadeTo::reverse() const {
    // The opacity to return to is known only once the action has started on a node, so no reverse
    // can be built here.
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The target is null once stopped, and a parent may still call update. From 200 to 100, t =
    // 0.25 sets 175.
    if (target_) target_->setOpacity(lerpChannel(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}
FadeIn* FadeIn::clone() const {
    return create(duration_);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// [SECTION] Tint

TintTo::TintTo(float duration, Color3B color) : end_(color) {
    initWithDuration(duration);
}
TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return autoreleased(new TintTo(duration, Color3B{red, green, blue}));
}
TintTo* TintTo::clone() const {
    return create(duration_, end_.r, end_.g, end_.b);
}
ActionInterval* TintTo::reverse() const {
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        target_->setColor({lerpChannel(start_.r, end_.r, t), lerpChannel(start_.g, end_.g, t),
                           lerpChannel(start_.b, end_.b, t)});
    }
}

// [SECTION] Blink

Blink::Blink(float duration, int times) : times_(std::max(times, 0)) {
    // A negative count has become 0 by now, which update treats as no blinking at all.
    initWithDuration(duration);
}
Blink* Blink::create(float duration, int times) {
    return autoreleased(new Blink(duration, times));
}
Blink* Blink::clone() const {
    return create(duration_, times_);
}
Blink* Blink::reverse() const {
    return create(duration_, times_);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Must come before the phase test: at t = 1 the phase is a whole number, its fraction is 0,
    // and the node would end up hidden.
    if (t >= 1 || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    float phase = t * static_cast<float>(times_);
    // With 2 blinks, t = 0.3 gives phase 0.6 and shows the node; t = 0.5 gives phase 1.0, fraction
    // 0, and hides it again.
    target_->setVisible(phase - std::floor(phase) > 0.5f);
}

void Blink::stop() {
    // Copied because the base stop clears target_, which the restore below still needs.
    Node* target = target_;
    ActionInterval::stop();  // first, so an overridden setVisible that stops this action finds it stopped
    if (target) target->setVisible(originalVisible_);
}

}  // namespace engine
