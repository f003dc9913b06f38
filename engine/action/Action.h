// Base classes of timed actions. An action runs on one target node under the action manager: it is
// started with startWithTarget, stepped once per frame with the frame time until isDone, then stopped.
// Interval actions map elapsed time to progress t in [0, 1] and call update(t); the first step of an
// interval action shows t = 0 (the frame's time is counted from the next step), so an action started
// during a frame begins where it was set up. Instant actions do their work at the first step.
//
// Composite actions drive their children through update(t) directly; eased parents may pass t outside
// [0, 1] (overshoot), which the property actions extrapolate. Every create() returns an autoreleased
// action; clone() and reverse() return new autoreleased actions. Main thread only.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The action that undoes this one, or null where no reverse is defined.
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    // Ends the run: the target is forgotten. Called when the action is done or is removed early.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    // Hands a new action to the autorelease pool: the tail of every create().
    template <typename T>
    static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }

    Node* target_ = nullptr;  // not retained: the action manager keeps the target alive
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    // Changes at every start and stop. A composite compares it across a child's call to notice that a
    // callback inside the child stopped (or stopped and restarted) the composite itself.
    unsigned runSerial_ = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    // Relative slack when time is compared with a duration or a split point: float frame times that
    // should add up to it but fall short by rounding still reach it.
    static constexpr double TIME_TOLERANCE = 1e-6;

    void startWithTarget(Node* target) override;
    // Done once the stepped time reaches the duration (within TIME_TOLERANCE).
    bool isDone() const override;
    // The first step shows t = 0 and ignores dt; later steps add dt (negative or NaN counts as 0).
    // t is exactly 1 from the step on which isDone becomes true.
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    // Sets the duration; a negative or NaN duration becomes 0. Always succeeds.
    bool initWithDuration(float duration);

    double elapsed_ = 0;  // double: thousands of float frame times add up without drifting
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    // Calls update(1) once; done from then on.
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
