/*
 * Runs wrapped actions under one holder. Spawn is driven by progress: update() rescales its own t
 * for each part. RepeatForever and TargetedAction are driven by frame time: step() hands dt to the
 * inner action, whose own elapsed time decides when it is done. Callbacks fired inside these calls
 * can stop or restart the holder, so the loops compare runSerial_ with the value read on entry and
 * leave once it differs. Copies and reverses are built from copies or reverses of the inner
 * actions.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionMisuse.h"
#include "engine/action/SequenceActions.h"

namespace engine {

// [SECTION] Spawn

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        parts_.push_back(Part{action, 0});
        longest = std::max(longest, action->getDuration());
    }
    initWithDuration(longest);
    // Needs the final duration, hence the second pass. Parts of 1 s and 4 s get shares 0.25 and 1.
    for (Part& part : parts_) part.share = duration_ > 0 ? part.action->getDuration() / duration_ : 0;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& part : parts_) copies.push_back(part.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reverses;
    for (const Part& part : parts_) {
        FiniteTimeAction* back = part.action->reverse();
        if (!back) return nullptr;
        // A 1 s part of a 4 s spawn ran from 0 to 1 s, so backwards it must run from 3 to 4 s: it
        // waits 3 s first.
        const float wait = duration_ - part.action->getDuration();
        reverses.push_back(wait > 0 ? Sequence::createWithTwoActions(DelayTime::create(wait), back) : back);
    }
    return create(reverses);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_) {
        // Cleared on each start, otherwise parts completed in an earlier run would be skipped in
        // this one.
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        // Parts that completed early were already stopped by update(). The flag is set before the
        // call, so a nested stop() of this spawn does not stop the same part twice.
        if (part.finished) continue;
        part.finished = true;
        part.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const unsigned run = runSerial_;  // a callback in a part may stop or restart this spawn
    for (Part& part : parts_) {
        if (part.finished) continue;
        if (part.share >= 1) {
            // Passed on unclamped and not marked finished: stop() ends these parts.
            part.action->update(t);
        } else if (t >= part.share - TIME_TOLERANCE) {
            // With share 0.25, t = 0.1 gives the part 0.4, and the first t from 0.25 on gives it
            // exactly 1, once. The tolerance keeps a rounding error just below the share from
            // delaying the end by a frame.
            part.finished = true;
            part.action->update(1);
            if (runSerial_ != run) return;
            part.action->stop();
        } else {
            part.action->update(t / part.share);
        }
        if (runSerial_ != run) return;
    }
}

// [SECTION] RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        reportActionMisuse("RepeatForever::create needs an action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const unsigned run = runSerial_;  // a callback in the inner action may stop or restart this one
    inner_->step(dt);
    if (runSerial_ != run) return;
    const double duration = inner_->getDuration();
    // A round without length would leave the loop below nothing to subtract, and fmod by 0 is NaN,
    // so this case restarts once per call and returns.
    if (duration <= 0) {
        // Set up the next round now; it runs at the next frame's step.
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    // Uses up the overrun round by round. With a duration of 0.5 and 1.2 elapsed, the excess is
    // 0.7; the next round receives 0.7, is done too and leaves 0.2, which the third round keeps.
    for (unsigned rounds = 1; inner_->isDone(); ++rounds) {
        double excess = std::max(0.0, static_cast<double>(inner_->getElapsed()) - duration);
        // Drops whole rounds but keeps the position within the round: 3.7 left over at duration
        // 0.5 becomes 0.2.
        if (rounds >= MAX_ROUNDS_PER_STEP) excess = std::fmod(excess, duration);
        inner_->stop();
        if (runSerial_ != run) return;
        inner_->startWithTarget(target_);
        inner_->step(0);  // the new round's first step: t = 0
        if (runSerial_ != run) return;
        if (excess > 0) inner_->step(static_cast<float>(excess));
        if (runSerial_ != run) return;
    }
}

// [SECTION] TargetedAction

TargetedAction::TargetedAction(Node* target, FiniteTimeAction* action)
    : forcedTarget_(target), inner_(action) {
    initWithDuration(action->getDuration());
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        reportActionMisuse("TargetedAction::create needs a target and an action");
        return nullptr;
    }
    return autoreleased(new TargetedAction(target, action));
}

TargetedAction* TargetedAction::clone() const {
    return create(forcedTarget_.get(), inner_->clone());
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(forcedTarget_.get(), back) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The base keeps the node that runs this action, so target_ serves here only as the sign of
    // running; the inner action sees the forced node.
    inner_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void TargetedAction::step(float dt) {
    // Bypasses the base step(), because an inner RepeatForever advances only through step() and
    // ignores update().
    if (target_) inner_->step(dt);
}

void TargetedAction::update(float t) {
    // Used when a holder such as Spawn drives this action by progress instead of time.
    if (target_) inner_->update(t);
}

// [SECTION] DelayTime

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace engine
