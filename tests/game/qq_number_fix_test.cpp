// The rolling number: how long a roll lasts for a jump, where it starts, that it reports every value on
// the way and ends on the target, follows a target that moves during a roll, and shows the final value
// when it leaves the stage in the middle of a roll. Frames are fed by hand (1/60 s each).
#include <gtest/gtest.h>

#include <vector>

#include "Classes/QQNumberFix.h"
#include "engine/base/Ref.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Roll {
    std::vector<int> values;  // reported, in order
    int framesToEnd = 0;      // frames until the shown value reached the target
};

// Feeds frames until the roller has caught up with target (at most maxFrames).
Roll rollUntilDone(QQ::NumberFix<int>* roller, const int& target, int maxFrames = 600) {
    Roll roll;
    roller->onValue = [&roll](int value) { roll.values.push_back(value); };
    for (int frame = 1; frame <= maxFrames; ++frame) {
        roller->update(kFrame);
        if (roller->from == target && !roller->rolling) {
            roll.framesToEnd = frame;
            break;
        }
    }
    return roll;
}

TEST(NumberFix, ARollLastsByTheJumpAndEndsOnTheTarget) {
    struct Case {
        int from, to;
        float seconds;
    } cases[] = {{100, 400, 1.5f}, {100, 103, 0.2f}, {400, 100, 1.5f}, {50, 65, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        int score = c.from;
        engine::RefPtr<QQ::NumberFix<int>> roller(QQ::NumberFix<int>::create());
        roller->speedDivisor = 10;
        roller->init(score, c.from);
        roller->update(kFrame);
        score = c.to;
        const Roll roll = rollUntilDone(roller.get(), score);
        // The roll starts on its first frame and ends on the first frame past its length.
        EXPECT_NEAR(roll.framesToEnd * kFrame, c.seconds + kFrame, 1.5 * kFrame);
        ASSERT_FALSE(roll.values.empty());
        EXPECT_EQ(roll.values.back(), c.to);
        for (std::size_t i = 1; i < roll.values.size(); ++i) {
            EXPECT_TRUE(c.from < c.to ? roll.values[i] >= roll.values[i - 1] : roll.values[i] <= roll.values[i - 1]);
        }
    }
    engine::AutoreleasePool::current().drain();
}

TEST(NumberFix, StartsFiveBelowTheTargetButNotBelowZero) {
    struct Case {
        int target, start;
    } cases[] = {{3, 0}, {0, 0}, {200, 195}};
    for (const Case& c : cases) {
        int target = c.target;
        engine::RefPtr<QQ::NumberFix<int>> roller(QQ::NumberFix<int>::create());
        roller->init(target);
        EXPECT_EQ(roller->from, c.start) << c.target;
        rollUntilDone(roller.get(), target);
        if (c.target == c.start) {
            EXPECT_FALSE(roller->rolling);
        }
        EXPECT_EQ(static_cast<int>(roller->current), c.target);
    }
    engine::AutoreleasePool::current().drain();
}

TEST(NumberFix, ATargetMovingDuringARollIsFollowedToItsEnd) {
    int score = 0;
    engine::RefPtr<QQ::NumberFix<int>> roller(QQ::NumberFix<int>::create());
    roller->init(score, 0);
    score = 300;
    for (int frame = 0; frame < 30; ++frame) roller->update(kFrame);
    score = 600;  // the roll's length stays; its distance grows
    const Roll roll = rollUntilDone(roller.get(), score);
    EXPECT_EQ(roll.values.back(), 600);
    EXPECT_EQ(static_cast<int>(roller->current), 600);
    engine::AutoreleasePool::current().drain();
}

TEST(NumberFix, LeavingTheStageMidRollShowsTheFinalValue) {
    int score = 0;
    engine::RefPtr<QQ::NumberFix<int>> roller(QQ::NumberFix<int>::create());
    roller->init(score, 0);
    roller->onEnter();
    score = 500;
    for (int frame = 0; frame < 20; ++frame) roller->update(kFrame);
    ASSERT_TRUE(roller->rolling);
    roller->onExit();
    EXPECT_FALSE(roller->rolling);
    EXPECT_EQ(roller->from, 500);
    EXPECT_EQ(static_cast<int>(roller->current), 500);
    engine::AutoreleasePool::current().drain();
}

TEST(NumberFix, TheOwnValueFormRollsFromStartToValue) {
    engine::RefPtr<QQ::NumberFix<int>> roller(QQ::NumberFix<int>::create());
    roller->init(40, 10, false);
    const Roll roll = rollUntilDone(roller.get(), roller->ownValue);
    EXPECT_EQ(roll.values.back(), 40);
    EXPECT_EQ(roller->target, &roller->ownValue);
    engine::AutoreleasePool::current().drain();
}

}  // namespace
