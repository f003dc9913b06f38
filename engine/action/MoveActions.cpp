/*
 * Interpolates from the position found at start to an end point and lets stacking_ place the
 * result. MoveBy changes only how the end point is obtained.
 */
#include "engine/action/MoveActions.h"

#include "engine/action/Interpolation.h"

namespace engine {

MoveTo::MoveTo(float duration, const Vec2& position) : end_(position) {
    initWithDuration(duration);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}
ActionInterval* MoveTo::reverse() const {
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    stacking_.start(*target);
}

void MoveTo::update(float t) {
    // If the node was set to x = 4 and then dragged to 7, a path point of 5 puts it at 8.
    if (target_) stacking_.place(*target_, interpolation::lerp(start_, end_, t));
}

MoveBy::MoveBy(float duration, const Vec2& delta) : MoveTo(duration, Vec2()), delta_(delta) {}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // Comes after the base call because that reads start_; a rerun therefore continues from the
    // current position.
    end_ = start_ + delta_;
}

}  // namespace engine
