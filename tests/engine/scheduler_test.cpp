// The scheduler: update priorities, keyed callbacks with interval/repeat/delay, pausing targets, time
// scale, changes made during a step, and functions queued from other threads.
#include "engine/time/Scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace {

using engine::Scheduler;

class SchedulerTest : public ::testing::Test {
protected:
    // The fixture owns the reference that comes with `new`, and the destructor gives it back with
    // release() rather than delete, because the scheduler is reference counted.
    SchedulerTest() : scheduler(new Scheduler) {}
    ~SchedulerTest() override { scheduler->release(); }

    Scheduler* scheduler;
    int targetA = 0, targetB = 0, targetC = 0;  // addresses used as targets
    std::vector<std::string> log;
};

// Entries are added in a scrambled order so that the expected log can only come from sorting:
// lower priorities run earlier, equal ones keep the order they were added in, and the keyed
// callback runs last although it was scheduled first.
TEST_F(SchedulerTest, UpdatesRunByPrioritySystemFirstThenKeyedCallbacks) {
    scheduler->schedule([&](float) { log.push_back("timer"); }, &targetA, 0, false, "key");
    scheduler->scheduleUpdate(&targetA, 5, false, [&](float) { log.push_back("5"); });
    scheduler->scheduleUpdate(&targetB, 0, false, [&](float) { log.push_back("0 first"); });
    scheduler->scheduleUpdate(&targetC, -3, false, [&](float) { log.push_back("-3"); });
    int system = 0, second = 0;
    scheduler->scheduleUpdate(&system, Scheduler::PRIORITY_SYSTEM, false,
                              [&](float) { log.push_back("system"); });
    scheduler->scheduleUpdate(&second, 0, false, [&](float) { log.push_back("0 second"); });
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"system", "-3", "0 first", "0 second", "5", "timer"}));

    log.clear();
    // A target has one update entry, so scheduling it again replaces both callback and priority:
    // "0 first" disappears from the log and targetB now runs after the entry with priority 5.
    scheduler->scheduleUpdate(&targetB, 10, false, [&](float) { log.push_back("moved to 10"); });
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"system", "-3", "0 second", "5", "moved to 10", "timer"}));
}

TEST_F(SchedulerTest, KeysArePerTargetAndReschedulingAKeyReplacesIt) {
    scheduler->schedule([&](float) { log.push_back("old"); }, &targetA, 0, false, "k");
    scheduler->schedule([&](float) { log.push_back("new"); }, &targetA, 0, false, "k");
    // A key is unique only within its target, so this entry neither replaces targetA's "k" nor
    // goes away when that one is unscheduled below.
    scheduler->schedule([&](float) { log.push_back("other target"); }, &targetB, 0, false, "k");
    EXPECT_TRUE(scheduler->isScheduled("k", &targetA));
    EXPECT_FALSE(scheduler->isScheduled("k", &targetC));
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"new", "other target"}));

    scheduler->unschedule("k", &targetA);
    EXPECT_FALSE(scheduler->isScheduled("k", &targetA));
    EXPECT_TRUE(scheduler->isScheduled("k", &targetB));
    log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"other target"});
}

// One row of the timing table. `repeat` counts the calls after the first one, so a repeat of 2
// gives three calls.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay, dt;
    std::vector<int> firingFrames;  // 1-based frames that call the callback within 10 frames
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as TimingCase.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the existing fixture, so the timing cases get the same scheduler and
// targets as the plain tests.
class SchedulerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SchedulerTiming, CallsOnTheExpectedFrames) {
    const TimingCase& c = GetParam();
    std::vector<int> fired;
    int frame = 0;
    scheduler->schedule([&](float) { fired.push_back(frame); }, &targetA, c.interval, c.repeat, c.delay,
                        false, "t");
    // The loop advances the outer `frame`, which the callback captured by reference; a new
    // variable declared in the loop header would leave every recorded frame at 0.
    for (frame = 1; frame <= 10; ++frame) scheduler->update(c.dt);
    EXPECT_EQ(fired, c.firingFrames);
}

constexpr unsigned kForever = Scheduler::REPEAT_FOREVER;

// With steps of 0.25 s, DelayThenInterval first fires when its 1.0 s delay is over, on frame 4,
// and its single repeat follows 0.5 s later on frame 6. In StallDoesNotBurst each 2.0 s step spans
// four intervals of 0.5 s but yields one call, not four.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(TimingCase{"EveryFrame", 0, kForever, 0, 0.25f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      TimingCase{"Once", 0, 0, 0.5f, 0.25f, {2}},
                      TimingCase{"IntervalWithRepeats", 0.5f, 2, 0, 0.25f, {2, 4, 6}},
                      TimingCase{"DelayThenInterval", 0.5f, 1, 1.0f, 0.25f, {4, 6}},
                      TimingCase{"EverySecond", 1.0f, kForever, 0, 0.25f, {4, 8}},
                      TimingCase{
                          "StallDoesNotBurst", 0.5f, kForever, 0, 2.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    [](const ::testing::TestParamInfo<TimingCase>& param) { return param.param.name; });

TEST_F(SchedulerTest, CallbackReceivesTheTimeSinceItsPreviousCall) {
    std::vector<float> seen;
    scheduler->schedule([&](float dt) { seen.push_back(dt); }, &targetA, 0.5f, kForever, 0.75f, false, "t");
    // The third step reaches the 0.75 s delay and the fifth completes the 0.5 s interval, so the
    // callback gets 0.75 and then 0.5 rather than the step length. These values are exact in
    // binary, which lets the floats be compared for equality.
    for (int i = 0; i < 5; ++i) scheduler->update(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f}));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirEntriesButAreSkipped) {
    int updates = 0, timers = 0;
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float) { ++updates; });
    scheduler->schedule([&](float) { ++timers; }, &targetA, 0.5f, false, "t");
    scheduler->schedule([&](float) { log.push_back("starts paused"); }, &targetB, 0, true, "t");
    scheduler->update(0.25f);
    scheduler->pauseTarget(&targetA);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    // These four steps add up to 1 s, twice the timer's interval, so the timer would fire here if
    // a paused target still gathered time.
    for (int i = 0; i < 4; ++i) scheduler->update(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers, 0);
    EXPECT_TRUE(log.empty());

    scheduler->resumeTarget(&targetA);
    scheduler->resumeTarget(&targetB);
    scheduler->update(0.25f);  // the timer's clock stood still while paused: 0.5 s reached only now
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(log, std::vector<std::string>{"starts paused"});
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryStep) {
    std::vector<float> seen;
    int timers = 0;
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float dt) { seen.push_back(dt); });
    scheduler->schedule([&](float) { ++timers; }, &targetA, 1.0f, false, "t");
    // The scale applies to keyed timers as well as updates: two steps of 0.25 s count as 0.5 s
    // each, which completes the 1 s interval on the second step.
    scheduler->setTimeScale(2);
    scheduler->update(0.25f);
    scheduler->update(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(timers, 1);
}

TEST_F(SchedulerTest, ChangesDuringAStepAreSafe) {
    // This runs before targetB's update and before the keyed callbacks, so both removals hit
    // entries still due in the same step. The added entries must wait for the next step, even "c",
    // whose phase has not begun yet.
    scheduler->scheduleUpdate(&targetA, -1, false, [&](float) {
        log.push_back("A");
        scheduler->unscheduleUpdate(&targetB);
        scheduler->unschedule("b", &targetB);
        scheduler->scheduleUpdate(&targetC, -2, false, [&](float) { log.push_back("C"); });
        scheduler->schedule([&](float) { log.push_back("c timer"); }, &targetC, 0, false, "c");
    });
    scheduler->scheduleUpdate(&targetB, 1, false, [&](float) { log.push_back("B"); });
    scheduler->schedule([&](float) { log.push_back("b timer"); }, &targetB, 0, false, "b");
    scheduler->schedule(
        [&](float) {
            log.push_back("self");
            // This also removes targetA's update, so the second step does not log "A" or schedule
            // targetC's entries again.
            scheduler->unscheduleAllForTarget(&targetA);  // its own entries included
        },
        &targetA, 0, false, "self");
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "self"})) << "removed entries stop, new ones wait";

    log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "c timer"}));
}

TEST_F(SchedulerTest, ACallbackMayRescheduleItsOwnKey) {
    int calls = 0;
    // The callback names itself, so it needs a variable it can capture by reference, and that
    // variable has to outlive the updates below.
    std::function<void(float)> again = [&](float) {
        ++calls;
        scheduler->schedule(again, &targetA, 0, 0, 0, false, "once");
    };
    // With repeat 0 the entry is finished after one call, yet the call has just scheduled a new
    // entry under the same key. Clearing the finished one must leave the new one in place, which
    // gives one call per step and a key still scheduled at the end.
    scheduler->schedule(again, &targetA, 0, 0, 0, false, "once");
    for (int i = 0; i < 3; ++i) scheduler->update(0.1f);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(scheduler->isScheduled("once", &targetA));
}

// An object owned only by a callback, which unschedules itself when it dies (as a node does): dropping
// the finished callback then re-enters the scheduler while it is removing entries.
TEST_F(SchedulerTest, ReleasingAFinishedCallbackMayReenterTheScheduler) {
    struct Owned : engine::Ref {
        explicit Owned(Scheduler* s) : scheduler(s) {}
        // Uses a plain pointer to the scheduler, so the scheduler's memory must still be valid
        // when the object dies.
        ~Owned() override { scheduler->unscheduleAllForTarget(this); }
        Scheduler* scheduler;
    };
    engine::RefPtr<Owned> owned(new Owned(scheduler));
    // Drops the reference from `new`, leaving the RefPtr as the only owner.
    owned->release();
    int others = 0;
    scheduler->schedule([&](float) { ++others; }, &targetB, 0, false, "other");
    scheduler->schedule([keep = owned](float) {}, owned.get(), 0, 0, 0, false, "once");
    // From here the callback's captured copy is the last owner, so the object dies when the
    // scheduler drops the finished "once" entry. The count of 2 below shows that the unrelated
    // entry survives this.
    owned.reset();
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(others, 2);
}

// The same while the scheduler itself is torn down with entries still in it.
TEST(SchedulerTeardown, ReleasingCallbacksAtDestructionMayReenterTheScheduler) {
    struct Owned : engine::Ref {
        explicit Owned(Scheduler* s) : scheduler(s) {}
        ~Owned() override { scheduler->unscheduleAllForTarget(this); }
        Scheduler* scheduler;
    };
    // No fixture here, because the test itself has to release the scheduler while entries remain.
    auto* scheduler = new Scheduler;
    for (int i = 0; i < 3; ++i) {
        engine::RefPtr<Owned> owned(new Owned(scheduler));
        owned->release();
        scheduler->schedule([keep = owned](float) {}, owned.get(), 1, false, "timer");
        // Both callbacks hold the object, so it dies only when the second of its two entries is
        // dropped, while entries of other objects may still be waiting their turn.
        scheduler->scheduleUpdate(owned.get(), 0, true, [keep = owned](float) {});
    }
    // Drops the last reference. There is no expectation: the test passes when the teardown, with
    // each object calling back into the scheduler, runs to its end.
    scheduler->release();
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunAfterTheNextStep) {
    scheduler->scheduleUpdate(&targetA, 0, false, [&](float) { log.push_back("update"); });
    std::thread worker([&] { scheduler->performInMainThread([&] { log.push_back("queued"); }); });
    // Joining first guarantees that the function is queued before the update and that the worker
    // no longer runs while `log` is read. The empty log then shows that queuing did not run the
    // function on the worker.
    worker.join();
    EXPECT_TRUE(log.empty());
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "queued"}));
    scheduler->update(0.1f);
    EXPECT_EQ(log.size(), 3u) << "a queued function runs once";
}

}  // namespace
