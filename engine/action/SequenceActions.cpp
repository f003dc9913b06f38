/*
 * Plays child actions one after another by mapping the parent's progress onto segments.
 * SegmentedAction::update drives both kinds: it moves current_ past finished segments, then hands
 * the current one its local progress, while Sequence and Repeat supply the segments and the
 * fractions where they end. After child calls that may run callbacks it compares runSerial_ with a
 * saved value and leaves if they differ. startWithTarget must run before update, as it rewinds
 * this state.
 */
#include "engine/action/SequenceActions.h"

#include <algorithm>

#include "engine/action/ActionMisuse.h"

namespace engine {

// [SECTION] Segments in a row

void SegmentedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    running_ = false;
    trailingDone_ = false;
}

void SegmentedAction::stop() {
    if (running_) {
        // Cleared before the child's stop, so a nested stop() from inside that call does not stop
        // the child twice.
        running_ = false;
        segment(current_)->stop();
    }
    ActionInterval::stop();
}

float SegmentedAction::segmentProgress(std::size_t index, float t) const {
    const float start = segmentStart(index), width = segmentEnd(index) - start;
    if (width <= 0) return 1;  // a segment too short to show at this duration's precision
    // A segment from 0.5 to 1 gets 0.5 at t = 0.75 and 1.2 at t = 1.1; overshoot is passed on, not
    // cut off.
    float progress = (t - start) / width;
    // Only the first segment runs before its start (eased undershoot); later ones wait at 0.
    return index == 0 ? progress : std::max(progress, 0.0f);
}

void SegmentedAction::update(float t) {
    const std::size_t count = segmentCount(), lastTimed = lastTimedSegment();
    if (!target_) return;
    // Any child call may run a callback that stops or restarts this action; then this update is over.
    const unsigned run = runSerial_;
    // Finish every segment the time has passed, and run instants the time has reached.
    while (current_ < count) {
        FiniteTimeAction* action = segment(current_);
        const bool instant = action->getDuration() <= 0;
        // The last timed segment never counts as passed, so it stays current at t = 1 and can
        // still receive overshoot. The tolerance catches a t that rounding left just short of the
        // boundary.
        const bool passed = current_ != lastTimed && t >= segmentEnd(current_) - segmentTolerance();
        if (!instant && !passed) break;
        // A segment already running from an earlier update needs finishing, not a second start.
        if (!running_) {
            running_ = true;
            action->startWithTarget(target_);
        }
        action->update(1);
        // After a restart current_ and running_ belong to the new run, so the old one must not
        // touch them.
        if (runSerial_ != run) return;
        running_ = false;
        action->stop();
        if (runSerial_ != run) return;
        ++current_;
    }
    if (current_ == count) return;
    FiniteTimeAction* action = segment(current_);
    if (!running_) {
        running_ = true;
        action->startWithTarget(target_);
    }
    action->update(segmentProgress(current_, t));
    if (runSerial_ != run) return;
    if (current_ == lastTimed && t >= 1 - TIME_TOLERANCE) runTrailingInstants(run);
}

void SegmentedAction::runTrailingInstants(unsigned run) {
    if (trailingDone_) return;
    // Set before the loop, since update can arrive near or past 1 several times in one run.
    trailingDone_ = true;
    // current_ itself stays on the last timed segment, so later updates still reach it.
    for (std::size_t i = current_ + 1; i < segmentCount(); ++i) {
        FiniteTimeAction* action = segment(i);
        action->startWithTarget(target_);
        action->update(1);
        if (runSerial_ != run) return;
        action->stop();
        if (runSerial_ != run) return;
    }
}

// [SECTION] Sequence

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    actions_.reserve(actions.size());
    ends_.reserve(actions.size());
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        actions_.emplace_back(action);
        total += action->getDuration();
    }
    initWithDuration(static_cast<float>(total));
    // Durations 1, 0 and 3 give ends 0.25, 0.25 and 1, with lastTimed_ = 2. The sum is kept in
    // double so that rounding does not build up over many children.
    double end = 0;
    for (const auto& action : actions_) {
        end += action->getDuration();
        ends_.push_back(duration_ > 0 ? static_cast<float>(end / duration_) : 1.0f);
    }
    // The division may miss 1 slightly, as duration_ was rounded to float.
    if (!ends_.empty()) ends_.back() = 1;
    lastTimed_ = actions_.size();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->getDuration() > 0) lastTimed_ = i;
    }
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // Children hold their own start values and target, so the copy needs its own.
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reverses;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reverses.push_back(back);
    }
    return create(reverses);
}

// [SECTION] Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    // Multiplied in double and rounded once, which matters for large counts.
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // Checked here because the constructor already reads the action's duration.
    if (!action) {
        reportActionMisuse("Repeat::create needs an action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

float Repeat::segmentEnd(std::size_t index) const {
    // Four rounds of 0.5 s end at 0.25, 0.5, 0.75 and exactly 1; this branch also avoids dividing
    // by a zero duration.
    if (index + 1 >= times_ || duration_ <= 0) return 1;
    return static_cast<float>(static_cast<double>(inner_->getDuration()) * static_cast<double>(index + 1) /
                              duration_);
}

}  // namespace engine
