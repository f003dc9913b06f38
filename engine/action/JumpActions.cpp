/*
 * Adds a vertical hop to a point on a straight line and gives the sum to stacking_, which places
 * the node. JumpBy reuses this with a provisional end point that it replaces at each start.
 */
#include "engine/action/JumpActions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Interpolation.h"

namespace engine {

namespace {

// Height above the line at progress t: one parabola per hop, 0 at every landing (t = k / jumps).
float hopHeight(float height, int jumps, float t) {
    // With height 40 and 2 jumps, t = 0.125 gives phase 0.25 and height 30, t = 0.25 the top at
    // 40, and t = 1 gives frac 0. Zero jumps keep the phase at 0, so there is no hop.
    float phase = t * static_cast<float>(jumps);
    float frac = phase - std::floor(phase);
    return height * 4 * frac * (1 - frac);
}

}  // namespace

JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : end_(position), height_(height), jumps_(std::max(jumps, 0)) {
    initWithDuration(duration);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}
JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}
ActionInterval* JumpTo::reverse() const {
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    stacking_.start(*target);
}

void JumpTo::update(float t) {
    if (target_) {
        stacking_.place(*target_,
                        interpolation::lerp(start_, end_, t) + Vec2(0, hopHeight(height_, jumps_, t)));
    }
}

JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : JumpTo(duration, Vec2(), height, jumps), delta_(delta) {}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}
JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}
JumpBy* JumpBy::reverse() const {
    // The hops need no change, since each parabola is symmetric in time.
    return create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    JumpTo::startWithTarget(target);
    // Must follow the base call, which sets start_. Run twice from x = 10 with a delta of 5, it
    // ends at 15, then at 20.
    end_ = start_ + delta_;
}

}  // namespace engine
