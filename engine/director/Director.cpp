#include "engine/director/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/time/Scheduler.h"

namespace engine {

// A minimal director: its context objects. Scene stack, frame loop and view come with their own work.
Director* Director::getInstance() {
    static Director director;
    return &director;
}

Director::Director() {
    scheduler_ = new Scheduler;
    actionManager_ = new ActionManager;
    eventDispatcher_ = new EventDispatcher;
    scheduler_->scheduleUpdate(actionManager_, Scheduler::PRIORITY_SYSTEM, false,
                               [manager = actionManager_](float dt) { manager->update(dt); });
}

Director::~Director() = default;

Size Director::getWinSize() const { return {720, 1280}; }

}  // namespace engine
