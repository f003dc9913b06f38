/*
 * Animates a node's scale, rotation or skew between two sets of values. startWithTarget reads the
 * start values from the node, and update then writes the blend for progress t, so update does
 * nothing until a target is set. The relative actions inherit update and work out their end values
 * from the start values just read. Starting one again therefore continues from wherever the node
 * then is.
 */
#include "engine/action/ScaleRotateSkewActions.h"

#include <cmath>

#include "engine/action/Interpolation.h"
#include "engine/scene/Node.h"

namespace engine {

using interpolation::lerp;

// [SECTION] Scale

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : endX_(scaleX), endY_(scaleY) {
    initWithDuration(duration);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}
// The end scale does not tell where the node began, so there is nothing to reverse to; a Sequence
// or Repeat holding this action gets no reverse either.
ActionInterval* ScaleTo::reverse() const {
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// The end scale of 1 is a placeholder that startWithTarget replaces.
ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}
ScaleBy* ScaleBy::clone() const {
    // Copies the factors, not endX_ and endY_, which hold the result of the latest start.
    return create(duration_, factorX_, factorY_);
}
ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse. Otherwise factors 2 and 0.5 reverse to 0.5 and 2.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, because it reads the start scale multiplied below: a start of 1.5 with
    // factor 2 ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// [SECTION] Rotation

RotateTo::RotateTo(float duration, float degrees) : end_(degrees) {
    initWithDuration(duration);
}
RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}
RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}
ActionInterval* RotateTo::reverse() const {
    return nullptr;
}

// With the node at 350 and an end of 10, the remainder of -340 is 20, so the start becomes -10 and
// update sweeps from -10 to 10 rather than back through 340 degrees.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The turn in [-180, 180] that leads to the end angle; the start is renumbered to lie that turn
    // before the end.
    start_ = end_ - std::remainder(end_ - target->getRotation(), 360.0f);
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

// The end angle of 0 is a placeholder until startWithTarget knows the node's rotation.
RotateBy::RotateBy(float duration, float degrees) : RotateTo(duration, 0), angle_(degrees) {}
RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}
RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}
RotateBy* RotateBy::reverse() const {
    return create(duration_, -angle_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);  // not RotateTo's: no shortest-way renumbering
    start_ = target->getRotation();
    // Not reduced to one turn: from 350, an angle of 720 ends at 1070, which gives two full turns.
    end_ = start_ + angle_;
}

// [SECTION] Skew

SkewTo::SkewTo(float duration, float skewX, float skewY) : endX_(skewX), endY_(skewY) {
    initWithDuration(duration);
}
SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, skewX, skewY));
}
SkewTo* SkewTo::clone() const {
    return create(duration_, endX_, endY_);
}
ActionInterval* SkewTo::reverse() const {
    return nullptr;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

// The two axes go through separate setters, so target_ is read once and not again after the first
// setter returns.
void SkewTo::update(float t) {
    if (!target_) return;
    Node* target = target_;  // an overridden setSkewX may stop this action
    target->setSkewX(lerp(startX_, endX_, t));
    target->setSkewY(lerp(startY_, endY_, t));
}

SkewBy::SkewBy(float duration, float deltaX, float deltaY)
    : SkewTo(duration, 0, 0), deltaX_(deltaX), deltaY_(deltaY) {}
SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return autoreleased(new SkewBy(duration, deltaX, deltaY));
}
SkewBy* SkewBy::clone() const {
    return create(duration_, deltaX_, deltaY_);
}
SkewBy* SkewBy::reverse() const {
    return create(duration_, -deltaX_, -deltaY_);
}

void SkewBy::startWithTarget(Node* target) {
    // Fills in the start skew that the end is built on: a start of 10 with a delta of -30 ends at
    // -20.
    SkewTo::startWithTarget(target);
    endX_ = startX_ + deltaX_;
    endY_ = startY_ + deltaY_;
}

}  // namespace engine
