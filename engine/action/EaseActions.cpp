/*
 * Reshapes the progress of a wrapped action. ActionEase starts and stops the inner action with
 * itself, and its update() passes on ease(t) in place of t. Subclasses add the curve, a parameter
 * checked once in the constructor, and a reverse() that pairs each ease with its mirror. That
 * mirror is always 1 - f(1 - t), which is why both elastic eases share one helper.
 */
#include "engine/action/EaseActions.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/action/ActionMisuse.h"

namespace engine {

namespace {

float checkedRate(float rate) {
    // NaN fails the comparison and infinity fails isfinite, so both get the fallback, like zero
    // and negative rates.
    if (rate > 0 && std::isfinite(rate)) return rate;
    reportActionMisuse("an ease rate must be positive; using 1");
    return 1;
}

float checkedPeriod(float period) {
    if (period > 0 && std::isfinite(period)) return period;
    reportActionMisuse("an elastic period must be positive; using 0.3");
    return 0.3f;
}

// x^rate, extended to negative x as an odd function so overshooting input never yields NaN.
float signedPower(float x, float rate) {
    // std::pow(-0.5, 1.5) would be NaN. With rate 2, -0.5 gives -0.25.
    return x < 0 ? -std::pow(-x, rate) : std::pow(x, rate);
}

float elasticOut(float t, float period) {
    // The formula misses the end slightly: with period 0.3 it gives about 1.0005 at t = 1, so the
    // node would stop off its end point.
    if (t == 0 || t == 1) return t;
    const float shift = period / 4;  // the sine starts at its trough, so the curve starts at 0
    // With period 0.3 the first peak is at t = 0.15, where the sine is 1 and the result about
    // 1.35; the power of two then damps later swings.
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}

// Reports a missing action; every create() checks this before a constructor reads the action.
bool hasAction(const ActionInterval* action, const char* ease) {
    if (action) return true;
    reportActionMisuse(std::string(ease) + "::create needs an action");
    return false;
}

}  // namespace

ActionEase::ActionEase(ActionInterval* action) : inner_(action) {
    initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The eased value is not clamped, so the inner action must accept progress outside 0 to 1.
    if (target_) inner_->update(ease(t));
}

EaseIn::EaseIn(ActionInterval* action, float rate) : ActionEase(action), rate_(checkedRate(rate)) {}
EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return hasAction(action, "EaseIn") ? autoreleased(new EaseIn(action, rate)) : nullptr;
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    // Same rate, mirrored curve. With rate 2, EaseIn is at 0.5625 when t = 0.75; the reverse at t
    // = 0.25 has covered 0.4375, which is the same place seen from the other end.
    return back ? EaseOut::create(back, rate_) : nullptr;
}
float EaseIn::ease(float t) const {
    return signedPower(t, rate_);
}

EaseOut::EaseOut(ActionInterval* action, float rate) : ActionEase(action), rate_(checkedRate(rate)) {}
EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return hasAction(action, "EaseOut") ? autoreleased(new EaseOut(action, rate)) : nullptr;
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
ActionEase* EaseOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseIn::create(back, rate_) : nullptr;
}
float EaseOut::ease(float t) const {
    // Beyond the end, 1 - t is negative and signedPower keeps the curve rising: with rate 2, t =
    // 1.5 gives 1.25.
    return 1 - signedPower(1 - t, rate_);
}

EaseElasticOut::EaseElasticOut(ActionInterval* action, float period)
    : ActionEase(action), period_(checkedPeriod(period)) {}
EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return hasAction(action, "EaseElasticOut") ? autoreleased(new EaseElasticOut(action, period)) : nullptr;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}
ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseElasticIn::create(back, period_) : nullptr;
}
float EaseElasticOut::ease(float t) const {
    return elasticOut(t, period_);
}

EaseElasticIn::EaseElasticIn(ActionInterval* action, float period)
    : ActionEase(action), period_(checkedPeriod(period)) {}
EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return hasAction(action, "EaseElasticIn") ? autoreleased(new EaseElasticIn(action, period)) : nullptr;
}
EaseElasticIn* EaseElasticIn::clone() const {
    return create(inner_->clone(), period_);
}
ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseElasticOut::create(back, period_) : nullptr;
}
float EaseElasticIn::ease(float t) const {
    // The peak of about 1.35 at 0.15 becomes a dip to about -0.35 at t = 0.85, just before the
    // final rush to 1.
    return 1 - elasticOut(1 - t, period_);
}

}  // namespace engine
