// How VVSequence and VVSpawn build themselves from a list of actions, two at a time: one action is
// paired with a VVExtraAction; more fold from the left, so a1..a4 become (((a1, a2), a3), a4).
// The list forms stop at the first null action; an empty list gives null.
#pragma once

#include <cstdarg>
#include <vector>

#include "engine/action/Action.h"
#include "framework/scene/VVExtraAction.h"

namespace vv_detail {

template <typename Pair>
Pair* pairActions(const std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    if (actions.size() == 1) return Pair::createWithTwoActions(actions[0], VVExtraAction::create());
    Pair* result = Pair::createWithTwoActions(actions[0], actions[1]);
    for (std::size_t k = 2; k < actions.size() && result; ++k)
        result = Pair::createWithTwoActions(result, actions[k]);
    return result;
}

// The actions before the first null one.
inline std::vector<engine::FiniteTimeAction*> actionsBeforeNull(
    std::vector<engine::FiniteTimeAction*> actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            actions.resize(i);
            break;
        }
    }
    return actions;
}

// `first`, then the arguments of `args` (each a FiniteTimeAction*) up to the first null one.
inline std::vector<engine::FiniteTimeAction*> actionsFromList(engine::FiniteTimeAction* first, va_list args) {
    std::vector<engine::FiniteTimeAction*> actions;
    for (engine::FiniteTimeAction* action = first; action; action = va_arg(args, engine::FiniteTimeAction*)) {
        actions.push_back(action);
    }
    return actions;
}

// The vector without its null entries (each one logged: the caller lost an action).
std::vector<engine::FiniteTimeAction*> actionsWithoutNulls(
    const std::vector<engine::FiniteTimeAction*>& actions, const char* function);

}  // namespace vv_detail
