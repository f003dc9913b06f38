/*
 * Keeps two lists, per-frame entries and keyed timers, and walks both in each step. Removing an
 * entry only marks it; collectRemoved takes marked entries out, at once outside a step and at the
 * end of the walk during one, so a callback may remove any entry, its own included. Lists are used
 * because adding entries does not disturb the walk or the references it holds. A running arrival
 * number tells entries made during a step from older ones. Functions from other threads wait in a
 * separate queue under a mutex.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <iterator>

namespace engine {

Scheduler::Scheduler() = default;

// Callbacks may own objects that unschedule themselves when they die (a node does): the entries are taken
// out before they are destroyed, so such calls meet an intact, empty scheduler.
Scheduler::~Scheduler() {
    // Goes round again if destroying the callbacks led to new entries being scheduled.
    while (!updates_.empty() || !timers_.empty()) {
        std::list<UpdateEntry> updates;
        std::list<Timer> timers;
        updates.swap(updates_);
        timers.swap(timers_);
    }
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, ScheduleCallback callback) {
    // Leaves at most one live update entry per target.
    unscheduleUpdate(target);
    // The pause belongs to the target, so it also stops the target's other entries. Passing false
    // does not lift a pause already set.
    if (paused) pausedTargets_[target] = true;
    // Finds the first entry with a higher priority and inserts before it, so equals stay in
    // arrival order: a new 0 among 0, 0, 5 becomes the third.
    auto position = std::find_if(updates_.begin(), updates_.end(),
                                 [&](const UpdateEntry& e) { return e.priority > priority; });
    updates_.insert(position, UpdateEntry{target, priority, arrivals_++, std::move(callback)});
}

void Scheduler::unscheduleUpdate(void* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.removed = true;
    }
    // During a step the entry may be the one whose callback is running now, so destroying it must
    // wait.
    if (!updating_) collectRemoved();
}

void Scheduler::schedule(ScheduleCallback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    unschedule(key, target);
    if (paused) pausedTargets_[target] = true;
    timers_.push_back(Timer{target, key, std::move(callback), std::max(0.0f, interval), std::max(0.0f, delay), 0,
                            repeat, 0, arrivals_++});
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(target, key)) timer->removed = true;
    if (!updating_) collectRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) entry.removed = true;
    }
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.removed = true;
    }
    // The pause goes as well, so entries scheduled later for this target start unpaused unless
    // they ask otherwise. Removing a single entry leaves the pause in place.
    pausedTargets_.erase(target);
    if (!updating_) collectRemoved();
}

void Scheduler::unscheduleAll() {
    for (UpdateEntry& entry : updates_) entry.removed = true;
    for (Timer& timer : timers_) timer.removed = true;
    pausedTargets_.clear();
    if (!updating_) collectRemoved();
}

void Scheduler::pauseTarget(void* target) { pausedTargets_[target] = true; }

void Scheduler::resumeTarget(void* target) { pausedTargets_.erase(target); }

// Being in the map is what counts; the stored bool is not read.
bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.contains(target); }

void Scheduler::performInMainThread(std::function<void()> function) {
    std::lock_guard lock(queuedMutex_);
    queued_.push_back(std::move(function));
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    for (const Timer& timer : timers_) {
        // Skipping marked timers lets a key be scheduled anew while its old timer still waits for
        // collection.
        if (!timer.removed && timer.target == target && timer.key == key) return const_cast<Timer*>(&timer);
    }
    return nullptr;
}

bool Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    // The delay counts only before the first call. With a delay of 0 the first call waits one
    // interval.
    bool inDelay = timer.timesRun == 0 && timer.delay > 0;
    float threshold = inDelay ? timer.delay : timer.interval;
    if (timer.elapsed < threshold) return true;
    // Taken before the threshold is subtracted, so the callback receives the whole accumulated
    // time.
    float sincePrevious = timer.elapsed;
    // Keep the phase of interval timers so a once-a-second clock does not drift by a frame each tick;
    // after a stall longer than one period, start afresh rather than firing in a burst.
    timer.elapsed = threshold > 0 ? timer.elapsed - threshold : 0;
    // With an interval of 1, an elapsed 1.5 fires and keeps 0.5, while 2.5 would keep 1.5 and is
    // reset to 0.
    if (timer.elapsed >= threshold) timer.elapsed = 0;
    ++timer.timesRun;
    // The count already includes this call: repeat 0 ends after one call, repeat 2 after three.
    bool finished = timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat;
    if (finished) timer.removed = true;  // before the call, so the callback may schedule the key anew
    timer.callback(sincePrevious);
    return !finished;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    // If the counter stands at 7 here, entries numbered 7 and up were made during this step and
    // are skipped, so a callback that reschedules itself cannot run twice in one step.
    const std::uint64_t firstNewArrival = arrivals_;
    updating_ = true;
    for (UpdateEntry& entry : updates_) {
        // Checked just before each call, so a pause or removal made by an earlier callback already
        // holds in this step.
        if (entry.removed || entry.arrival >= firstNewArrival || isTargetPaused(entry.target)) continue;
        entry.callback(dt);
    }
    for (Timer& timer : timers_) {
        if (timer.removed || timer.arrival >= firstNewArrival || isTargetPaused(timer.target)) continue;
        runTimer(timer, dt);
    }
    updating_ = false;
    collectRemoved();

    std::vector<std::function<void()>> queued;
    {
        std::lock_guard lock(queuedMutex_);
        // The queue is emptied under the lock but run without it, so a queued function may queue
        // another without deadlock; that one runs in the next step.
        queued.swap(queued_);
    }
    for (auto& function : queued) function();
}

// Removed entries are moved aside before they are destroyed, for the same reason as in the destructor.
void Scheduler::collectRemoved() {
    std::list<UpdateEntry> deadUpdates;
    std::list<Timer> deadTimers;
    for (auto it = updates_.begin(); it != updates_.end();) {
        // Taken before the splice, which moves the node into the other list, where its successor
        // would be a different one.
        auto next = std::next(it);
        if (it->removed) deadUpdates.splice(deadUpdates.end(), updates_, it);
        it = next;
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
        auto next = std::next(it);
        if (it->removed) deadTimers.splice(deadTimers.end(), timers_, it);
        it = next;
    }
}

}  // namespace engine
