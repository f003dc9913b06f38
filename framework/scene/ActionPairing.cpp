/*
 * Filters null entries out of an action list, keeping the order of the rest and logging each
 * dropped input index under the caller's name.
 */
#include "framework/scene/ActionPairing.h"

#include "framework/util/Log.h"

namespace vv_detail {

std::vector<engine::FiniteTimeAction*> actionsWithoutNulls(
    const std::vector<engine::FiniteTimeAction*>& actions, const char* function) {
    std::vector<engine::FiniteTimeAction*> kept;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) {
            kept.push_back(actions[i]);
        } else {
            __VVLOG2("%s: null action at index %zu skipped\n", function, i);
        }
    }
    return kept;
}

}  // namespace vv_detail
