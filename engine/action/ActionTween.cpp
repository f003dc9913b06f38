/*
 * Finds the target's delegate interface once at start, then sends it an interpolated value on each
 * update until stop. A null delegate, from a failed lookup or after stop, turns update into a
 * no-op.
 */
#include "engine/action/ActionTween.h"

#include "engine/action/ActionMisuse.h"
#include "engine/action/Interpolation.h"
#include "engine/scene/Node.h"

namespace engine {

ActionTween::ActionTween(float duration, const std::string& key, float from, float to)
    : key_(key), from_(from), to_(to) {
    initWithDuration(duration);
}

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return autoreleased(new ActionTween(duration, key, from, to));
}

ActionTween* ActionTween::clone() const {
    return create(duration_, key_, from_, to_);
}
ActionTween* ActionTween::reverse() const {
    return create(duration_, key_, to_, from_);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
    if (!delegate_)
        reportActionMisuse("ActionTween \"" + key_ + "\": the target is not an ActionTweenDelegate");
}

void ActionTween::stop() {
    // Cleared along with the target, so a late update cannot reach a node that is no longer held.
    delegate_ = nullptr;
    ActionInterval::stop();
}

void ActionTween::update(float t) {
    // From 10 to 20, t = 0.25 delivers 12.5.
    if (delegate_) delegate_->updateTweenAction(interpolation::lerp(from_, to_, t), key_);
}

}  // namespace engine
