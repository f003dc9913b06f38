// The frame clock's dispatcher: per-frame updates by priority and keyed timed callbacks.
//
// Targets are opaque pointers (usually nodes); the scheduler never retains them, so a node unschedules
// itself in cleanup(). Each frame step (update) runs, in order: per-frame updates with priority < 0
// (the system priority first), == 0, > 0 (ascending, stable by arrival); then keyed callbacks in
// arrival order; then functions queued with performInMainThread. Entries added or removed during a step
// take effect safely: an entry removed mid-step is not called again, an entry added mid-step first runs
// in the next step. Paused targets keep their entries but are skipped. Main thread only, except
// performInMainThread, which any thread may call.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

using ScheduleCallback = std::function<void(float)>;

class Scheduler : public Ref {
public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    // The frame step. Subclasses may adjust dt and then call the base.
    virtual void update(float dt);

    // Per-frame update of a target; rescheduling a target changes its priority and callback.
    void scheduleUpdate(void* target, int priority, bool paused, ScheduleCallback callback);
    void unscheduleUpdate(void* target);

    // Keyed callback: first call after delay seconds, then every interval seconds (0 = every frame),
    // repeat + 1 calls in all (REPEAT_FOREVER for no end). The argument is the time since the previous
    // call (or since scheduling). Scheduling an existing key of the target replaces its settings.
    void schedule(ScheduleCallback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(ScheduleCallback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Removes the target's update and all its keyed callbacks.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Queues a function for the main thread; it runs at the end of the next frame step.
    void performInMainThread(std::function<void()> function);

private:
    struct UpdateEntry {
        void* target;
        int priority;
        std::uint64_t arrival;
        ScheduleCallback callback;
        bool removed = false;
    };
    struct Timer {
        void* target;
        std::string key;
        ScheduleCallback callback;
        float interval, delay, elapsed = 0;
        unsigned repeat, timesRun = 0;
        std::uint64_t arrival;
        bool removed = false;
    };

    Timer* findTimer(const void* target, const std::string& key) const;
    bool runTimer(Timer& timer, float dt);  // false when the timer has finished
    void collectRemoved();

    std::list<UpdateEntry> updates_;  // sorted by (priority, arrival)
    std::list<Timer> timers_;         // arrival order
    std::unordered_map<const void*, bool> pausedTargets_;
    std::uint64_t arrivals_ = 0;  // entries that arrive during a step wait for the next
    bool updating_ = false;
    float timeScale_ = 1;

    std::mutex queuedMutex_;  // guards queued_ only
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
