/*
 * Does all its work in update() and ignores the progress value, so each call of update() repeats
 * the effect. The objects hold only what clone() needs to build an equal action, and Show and Hide
 * are each other's reverse.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
CallFunc* CallFunc::clone() const {
    // Copies the std::function: values it captured are duplicated, while captured pointers still
    // lead to the same objects.
    return create(function_);
}
CallFunc* CallFunc::reverse() const {
    return clone();
}
void CallFunc::update(float) {
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}
CallFuncN* CallFuncN::clone() const {
    return create(function_);
}
CallFuncN* CallFuncN::reverse() const {
    return clone();
}
void CallFuncN::update(float) {
    // Hands over target_ as it stands, without a null check.
    if (function_) function_(target_);
}

Show* Show::create() {
    return autoreleased(new Show);
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
ActionInstant* RemoveSelf::reverse() const {
    // A null here makes an enclosing Spawn's reverse() null as well.
    return nullptr;
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
