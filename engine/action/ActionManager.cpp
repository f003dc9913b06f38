// The action manager. Targets are kept in the order their first action arrived, each with its actions
// in arrival order. Removing an action stops it at once (so e.g. a blink restores visibility) but only
// marks its entry; entries are erased, and actions and targets released, when the outermost manager call
// (usually the frame's update) returns. So nothing the manager still walks can be freed under it, and an
// action stepping right now stays alive even if it removes itself or its target. Actions added during
// update get their first step in the next update.
#include "engine/action/ActionManager.h"

#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/action/Action.h"
#include "engine/action/ActionMisuse.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Impl {
    struct ActionEntry {
        Action* action;  // retained until the entry is erased
        std::uint64_t arrival;
        bool removed = false;
    };
    struct TargetEntry {
        Node* target;  // retained while the entry exists
        std::vector<ActionEntry> actions;
        bool paused;
        bool dirty = false;  // has removed entries waiting to be erased
    };
    using TargetList = std::list<TargetEntry>;

    TargetList targets;
    std::unordered_map<const Node*, TargetList::iterator> byTarget;
    std::vector<TargetList::iterator> dirty;
    std::uint64_t arrivals = 0;
    int busy = 0;  // depth of manager calls in progress; entries are erased only at depth 0

    // Holds off erasing for the duration of a manager call; erases what piled up when the outermost ends.
    class Batch {
    public:
        explicit Batch(Impl& impl) : impl_(impl) { ++impl_.busy; }
        ~Batch() {
            if (--impl_.busy == 0) impl_.collect();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Impl& impl_;
    };

    TargetEntry* find(const Node* target) {
        auto found = byTarget.find(target);
        return found == byTarget.end() ? nullptr : &*found->second;
    }

    // Marks the action at `index` removed and stops it (unless something already stopped it).
    void retire(TargetList::iterator entry, std::size_t index) {
        ActionEntry& slot = entry->actions[index];
        slot.removed = true;
        if (!entry->dirty) {
            entry->dirty = true;
            dirty.push_back(entry);
        }
        Action* action = slot.action;  // stop() may add actions to this target: no reference held past here
        if (action->getTarget()) action->stop();
    }

    // Retires every live action of a target that the predicate accepts (all of them, or the first only).
    template <typename Predicate>
    void retireWhere(const Node* target, Predicate accepts, bool firstOnly) {
        auto found = byTarget.find(target);
        if (found == byTarget.end()) return;
        TargetList::iterator entry = found->second;
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            const ActionEntry& slot = entry->actions[i];
            if (slot.removed || !accepts(*slot.action)) continue;
            retire(entry, i);
            if (firstOnly) return;
        }
    }

    void collect() {
        std::vector<Ref*> garbage;
        for (TargetList::iterator entry : dirty) {
            entry->dirty = false;
            std::erase_if(entry->actions, [&](const ActionEntry& slot) {
                if (slot.removed) garbage.push_back(slot.action);
                return slot.removed;
            });
            if (entry->actions.empty()) {
                garbage.push_back(entry->target);
                byTarget.erase(entry->target);
                targets.erase(entry);
            }
        }
        dirty.clear();
        // Released last: a destructor may call back into the manager, which is consistent by now.
        for (Ref* object : garbage) object->release();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        reportActionMisuse("addAction needs an action and a target; ignored");
        return;
    }
    Impl::Batch batch(*impl_);
    if (Impl::TargetEntry* previous = impl_->find(action->getOriginalTarget())) {
        for (const Impl::ActionEntry& slot : previous->actions) {
            if (slot.action == action && !slot.removed) {
                reportActionMisuse("an action can run only once at a time; ignored");
                return;
            }
        }
    }
    auto found = impl_->byTarget.find(target);
    if (found == impl_->byTarget.end()) {
        target->retain();
        impl_->targets.push_back(Impl::TargetEntry{target, {}, paused});
        found = impl_->byTarget.emplace(target, std::prev(impl_->targets.end())).first;
    }
    action->retain();
    found->second->actions.push_back(Impl::ActionEntry{action, impl_->arrivals++});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Batch batch(*impl_);
    impl_->retireWhere(
        action->getOriginalTarget(), [action](const Action& a) { return &a == action; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;  // untagged actions are not a group
    Impl::Batch batch(*impl_);
    impl_->retireWhere(
        target, [tag](const Action& a) { return a.getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Impl::Batch batch(*impl_);
    impl_->retireWhere(
        target, [tag](const Action& a) { return a.getTag() == tag; }, false);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Batch batch(*impl_);
    impl_->retireWhere(
        target, [](const Action&) { return true; }, false);
}

void ActionManager::removeAllActions() {
    Impl::Batch batch(*impl_);
    for (auto entry = impl_->targets.begin(); entry != impl_->targets.end(); ++entry) {
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (!entry->actions[i].removed) impl_->retire(entry, i);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    if (const Impl::TargetEntry* entry = impl_->find(target)) {
        for (const Impl::ActionEntry& slot : entry->actions) {
            if (!slot.removed && slot.action->getTag() == tag) return slot.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    if (const Impl::TargetEntry* entry = impl_->find(target)) {
        for (const Impl::ActionEntry& slot : entry->actions) count += slot.removed ? 0 : 1;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Impl::TargetEntry* entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::TargetEntry* entry = impl_->find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    Impl::Batch batch(*impl_);
    const std::uint64_t firstNewArrival = impl_->arrivals;
    // Nothing is erased or released inside a batch: list iterators stay valid, and a stepping action
    // and its target stay alive whatever the step removes. Action vectors may grow while an action
    // steps, so slots are re-read by index after each step.
    for (auto entry = impl_->targets.begin(); entry != impl_->targets.end(); ++entry) {
        for (std::size_t i = 0; i < entry->actions.size() && !entry->paused; ++i) {
            const Impl::ActionEntry& slot = entry->actions[i];
            if (slot.removed || slot.arrival >= firstNewArrival) continue;
            Action* action = slot.action;
            action->step(dt);
            if (!entry->actions[i].removed && action->isDone()) impl_->retire(entry, i);
        }
    }
}

}  // namespace engine
