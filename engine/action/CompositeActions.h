// Actions built from other actions, beside Sequence and Repeat: Spawn (together), RepeatForever
// (endless rounds), TargetedAction (an action on another node), DelayTime (waits).
#pragma once

#include <type_traits>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Runs its actions together and lasts as long as the longest. A shorter action finishes (update(1),
// stop) when its own time is up, as if padded with a delay; the longest ones see the spawn's own t, so
// eased overshoot reaches them. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create(std::vector<FiniteTimeAction*>{first, second});
    }
    // Spawn::create(a, b, c, nullptr): the list form; the trailing nullptr is optional.
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        static_assert((std::is_convertible_v<More, FiniteTimeAction*> && ...), "Spawn::create takes actions");
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    Spawn* clone() const override;
    // The reverses together, each shorter one delayed so that it ends with the spawn; null if an action
    // has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        float share;  // its duration as a fraction of the spawn's: exactly 1 for the longest
        bool finished = false;
    };
    std::vector<Part> parts_;
};

// Runs an interval action over and over, never done. Each round starts afresh; the time a frame runs
// past the end of a round is carried into the next. A zero-duration action runs once per frame. After a
// stall longer than 1000 rounds the surplus whole rounds are skipped (the phase is kept). It is driven
// by step(): use it at the top level (runAction, TargetedAction), not inside a Sequence or Spawn.
class RepeatForever : public ActionInterval {
public:
    static constexpr unsigned MAX_ROUNDS_PER_STEP = 1000;

    static RepeatForever* create(ActionInterval* action);  // null for a null action (reported)
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;  // forever the reverse; null if it has none
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

private:
    RefPtr<ActionInterval> inner_;
};

// Runs an action on another node (retained while this action exists), whatever node runs this one.
// Stepping and doneness come from the inner action, so it may also wrap a RepeatForever.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);  // null if either is null
    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;  // the reverse on the same node; null if it has none
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return inner_->isDone(); }
    void step(float dt) override;
    void update(float t) override;
    Node* getForcedTarget() const { return forcedTarget_.get(); }

protected:
    TargetedAction(Node* target, FiniteTimeAction* action);

private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;  // the same wait
    void update(float) override {}

protected:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

}  // namespace engine
