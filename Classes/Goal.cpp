// The goals record (Goal.h).
#include "Classes/Goal.h"

#include <algorithm>
#include <iterator>

namespace {

// Every colour wall counts toward the one colour-wall goal.
constexpr int kColourWallGoal = 37;

int goalCodeOf(int code) {
    return code >= 15 && code <= 20 ? kColourWallGoal : code;
}

// The entry at index in code order, or end() when index is out of range.
std::map<int, int>::const_iterator entryAt(const std::map<int, int>& goals, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= goals.size()) return goals.end();
    return std::next(goals.begin(), index);
}

}  // namespace

int Goal::getGoalType(int index) const {
    auto entry = entryAt(goals, index);
    return entry == goals.end() ? 0 : entry->first;
}

int Goal::getGoalQuantity(int index) const {
    auto entry = entryAt(goals, index);
    return entry == goals.end() ? 0 : entry->second;
}

void Goal::ModifyGoalQuantitu(int code) {
    auto entry = goals.find(goalCodeOf(code));
    if (entry != goals.end() && entry->second > 0) --entry->second;
}

bool Goal::is_CompletedGoal() const {
    return std::none_of(goals.begin(), goals.end(), [](const auto& goal) { return goal.second > 0; });
}

bool Goal::is_sameType(int code) const {
    return goals.contains(goalCodeOf(code));
}

int Goal::getGoalQuantityByType(int code) const {
    auto entry = goals.find(goalCodeOf(code));
    return entry == goals.end() ? 0 : entry->second;
}
