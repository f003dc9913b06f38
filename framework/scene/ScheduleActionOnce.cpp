/*
 * Runs a delay followed by a callback as one sequence on a node, and returns that sequence, or
 * null when either input is missing.
 */
#include "framework/scene/ScheduleActionOnce.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "framework/util/Log.h"

engine::Sequence* vv_scheduleActionOnce(engine::Node* node, float delay,
                                        std::function<void(float)> callback) {
    if (!node || !callback) {
        __VVLOG2("vv_scheduleActionOnce: %s\n", node ? "an empty callback" : "a null node");
        return nullptr;
    }
    // The callback receives the requested delay, not the time that really passed.
    engine::Sequence* sequence = engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(delay),
        engine::CallFunc::create([callback = std::move(callback), delay] { callback(delay); }));
    node->runAction(sequence);
    return sequence;
}
