// Shared behaviour of the action base classes: start/stop bookkeeping and the interval clock.
#include "engine/action/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runSerial_;
}

void Action::stop() {
    target_ = nullptr;
    ++runSerial_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration > 0 ? duration : 0;  // also maps NaN to 0
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ >= static_cast<double>(duration_) * (1 - TIME_TOLERANCE);
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else if (dt > 0) {
        elapsed_ += dt;
    }
    float t = isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;  // first, so a callback that restarts this action is not undone afterwards
    update(1);
}

}  // namespace engine
