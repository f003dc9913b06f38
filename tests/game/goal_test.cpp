// The goals record: lookups by index and by code (colour walls 15-20 counted as 37), the count-down
// that stops at 0, and completion.
#include "Classes/Goal.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

Goal goalsOf(std::map<int, int> goals) {
    Goal goal;
    goal.goals = std::move(goals);
    return goal;
}

TEST(GoalRecord, ByIndexFollowsCodeOrderAndIsZeroOutOfRange) {
    const Goal goal = goalsOf({{12, 5}, {3, 20}});
    EXPECT_EQ(goal.getGoalType(0), 3);
    EXPECT_EQ(goal.getGoalType(1), 12);
    EXPECT_EQ(goal.getGoalType(2), 0);
    EXPECT_EQ(goal.getGoalType(-1), 0);
    EXPECT_EQ(goal.getGoalQuantity(0), 20);
    EXPECT_EQ(goal.getGoalQuantity(1), 5);
    EXPECT_EQ(goal.getGoalQuantity(5), 0);
    EXPECT_EQ(goal.getGoalQuantity(-3), 0);
}

TEST(GoalRecord, EveryColourWallCountsTowardTheWallGoal) {
    Goal goal = goalsOf({{37, 4}});
    for (int wall = 15; wall <= 20; ++wall) EXPECT_TRUE(goal.is_sameType(wall)) << wall;
    EXPECT_TRUE(goal.is_sameType(37));
    for (int code : {14, 21, 38, 39, 42}) EXPECT_FALSE(goal.is_sameType(code)) << code;
    goal.ModifyGoalQuantitu(20);
    EXPECT_EQ(goal.getGoalQuantityByType(15), 3);
    goal.ModifyGoalQuantitu(38);  // a cleared countdown piece is no wall
    EXPECT_EQ(goal.getGoalQuantityByType(37), 3);
    EXPECT_EQ(goal.getGoalType(0), 37);  // by index the code stays as stored
}

TEST(GoalRecord, QuantitiesStopAtZeroAndThenTheGoalsAreDone) {
    Goal goal = goalsOf({{1, 1}, {12, 2}});
    goal.ModifyGoalQuantitu(1);
    goal.ModifyGoalQuantitu(1);
    EXPECT_EQ(goal.getGoalQuantityByType(1), 0);
    EXPECT_FALSE(goal.is_CompletedGoal());
    goal.ModifyGoalQuantitu(5);  // not a goal of this level: nothing changes
    EXPECT_EQ(goal.goals, (std::map<int, int>{{1, 0}, {12, 2}}));
    goal.ModifyGoalQuantitu(12);
    goal.ModifyGoalQuantitu(12);
    EXPECT_TRUE(goal.is_CompletedGoal());
    EXPECT_EQ(goal.getGoalQuantityByType(99), 0);
}

TEST(GoalRecord, CompletionOfEmptyNegativeAndMisspeltGoals) {
    EXPECT_TRUE(goalsOf({}).is_CompletedGoal());                 // a level without goals
    EXPECT_TRUE(goalsOf({{3, 0}, {7, -2}}).is_CompletedGoal());  // done from the start
    Goal misspelt = goalsOf({{0, 3}});                           // nothing on the board has code 0
    for (int code = 1; code <= 42; ++code) misspelt.ModifyGoalQuantitu(code);
    EXPECT_FALSE(misspelt.is_CompletedGoal());
    EXPECT_EQ(misspelt.getGoalQuantityByType(0), 3);
}

}  // namespace
