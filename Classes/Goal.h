// The goals of the level being played: goal code -> quantity still to clear, walked in ascending code
// order. Codes are the board's cell codes as the level file names them (1-6 colours, 7 bubbles, 8-11
// toys, 12 wood, 13 ice, 14 locks, 21 nut walls, 37 colour walls of any colour, 0 a misspelt goal name).
//
// Lookups by code count the six colour-wall codes 15-20 as 37; lookups by index take the code as
// stored. Quantities only go down, one at a time, never below 0. Plain data, no dependencies.
#pragma once

#include <map>

class Goal {
public:
    // Code -> quantity; filled by copying the level data's goals when the level starts.
    std::map<int, int> goals;

    // Code or quantity of the goal at that position in code order; 0 when index is out of range.
    int getGoalType(int index) const;
    int getGoalQuantity(int index) const;
    // One more of code was cleared: its goal drops by 1 while above 0.
    void ModifyGoalQuantitu(int code);
    // Every quantity is 0 or less (also when there are no goals).
    bool is_CompletedGoal() const;
    // The level has a goal for code.
    bool is_sameType(int code) const;
    // Quantity still to clear for code; 0 when the level has no such goal.
    int getGoalQuantityByType(int code) const;
};
