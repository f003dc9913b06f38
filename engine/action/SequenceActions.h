// Actions one after another: Sequence (different actions, time split in proportion to their durations)
// and Repeat (one action `times` times, started afresh each round, so relative actions accumulate).
//
// Both play a row of segments: when the time jumps past a segment's end, that segment is finished
// (update(1), stop) before the next one starts, so every segment runs once, in order, whatever the frame
// time; a zero-duration segment (an instant action) runs exactly once when the time reaches it. Eased
// time that overshoots reaches the last timed segment (instants after it run once when t first reaches
// 1); time that moves backwards never restarts an earlier segment. A child's callback may stop the whole
// action (e.g. RemoveSelf with cleanup): nothing after it runs.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class SegmentedAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    virtual std::size_t segmentCount() const = 0;
    virtual FiniteTimeAction* segment(std::size_t index) const = 0;
    // Where a segment ends as a fraction of this action's duration, computed as ActionInterval::step
    // computes t, so time that adds up to a segment boundary lands on it; the last segment ends at 1.
    virtual float segmentEnd(std::size_t index) const = 0;
    // The last segment with a duration, or segmentCount() when every segment is instant.
    virtual std::size_t lastTimedSegment() const = 0;
    // How close to a segment's end the time counts as past it, in this action's time (0 .. 1): float
    // rounding of t. Default TIME_TOLERANCE.
    virtual double segmentTolerance() const { return TIME_TOLERANCE; }

private:
    float segmentStart(std::size_t index) const { return index == 0 ? 0.0f : segmentEnd(index - 1); }
    float segmentProgress(std::size_t index, float t) const;

    // Runs the instants after the last timed segment, once.
    void runTrailingInstants(unsigned run);

    std::size_t current_ = 0;    // the segment playing or next to play; segmentCount() when all have run
    bool running_ = false;       // the current segment has been started and not yet stopped
    bool trailingDone_ = false;  // the instants after the last timed segment have run
};

class Sequence : public SegmentedAction {
public:
    // Null entries are skipped; no actions at all give an empty sequence that finishes at once.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create(std::vector<FiniteTimeAction*>{first, second});
    }
    // Sequence::create(a, b, c, nullptr): the list form; the trailing nullptr is optional.
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        static_assert((std::is_convertible_v<More, FiniteTimeAction*> && ...),
                      "Sequence::create takes actions");
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    Sequence* clone() const override;
    Sequence* reverse() const override;  // the reverses in reverse order; null if one has none
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    std::size_t segmentCount() const override { return actions_.size(); }
    FiniteTimeAction* segment(std::size_t index) const override { return actions_[index].get(); }
    float segmentEnd(std::size_t index) const override { return ends_[index]; }
    std::size_t lastTimedSegment() const override { return lastTimed_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;
    std::size_t lastTimed_;
};

class Repeat : public SegmentedAction {
public:
    // Null for a null action (reported). times = 0 gives an action that does nothing.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;  // repeats the reverse; null if it has none
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    std::size_t segmentCount() const override { return times_; }
    FiniteTimeAction* segment(std::size_t) const override { return inner_.get(); }
    float segmentEnd(std::size_t index) const override;
    std::size_t lastTimedSegment() const override {
        return times_ > 0 && inner_->getDuration() > 0 ? times_ - 1 : times_;
    }
    // The tolerance of one round, so that a huge count (2147483647 rounds, "for ever") does not make
    // thousands of rounds count as passed at the start.
    double segmentTolerance() const override { return times_ > 1 ? TIME_TOLERANCE / times_ : TIME_TOLERANCE; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
};

}  // namespace engine
