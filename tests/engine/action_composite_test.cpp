// Composite actions: Sequence, Spawn, Repeat, RepeatForever, TargetedAction, and eases over them.
// The property most relied on: instant actions inside composites run exactly once, in order, whatever
// the frame time.
#include <string>
#include <vector>

#include "action_test_support.h"

namespace action_test {
namespace {

// Collects callback marks, with where the node stood when each ran.
struct Journal {
    // Both lists grow together in the callback, so xs[i] is the node's x at the moment marks[i]
    // was added.
    std::vector<std::string> marks;
    std::vector<float> xs;
    // The callback keeps plain pointers to the journal and the node, so both must still exist
    // whenever the action can run. The name is copied.
    CallFunc* mark(const std::string& name, const Node* node) {
        return CallFunc::create([this, name, node] {
            marks.push_back(name);
            xs.push_back(node->getPositionX());
        });
    }
};

// [SECTION] Sequence

TEST_F(ActionTest, SequenceSplitsTimeInProportionToDurations) {
    Node* node = addNode({0, 0});
    // The whole lasts 4 s. After 2.5 s the first move is over and the second is 1.5 s into its 3
    // s, which gives y = 300 * 1.5 / 3 = 150.
    node->runAction(Sequence::create(MoveBy::create(1, {100, 0}), MoveBy::create(3, {0, 300}), nullptr));
    frame(0);
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    frame(1.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 150));
    frame(1.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 300));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

class SequenceFrameTime : public ActionTest, public ::testing::WithParamInterface<float> {};

TEST_P(SequenceFrameTime, InstantsRunOnceInOrderAndSeeFinishedMoves) {
    Node* node = addNode({0, 0});
    Journal journal;
    node->runAction(Sequence::create(journal.mark("a", node), MoveBy::create(1, {100, 0}),
                                     journal.mark("b", node), DelayTime::create(0), journal.mark("c", node),
                                     MoveBy::create(0.5f, {50, 0}), journal.mark("d", node), nullptr));
    // The whole takes 1.5 s, about 90 of the smallest frames. The limit of 400 only keeps a
    // sequence that fails to end from hanging the test.
    for (int i = 0; i < 400 && node->getNumberOfRunningActions() > 0; ++i) frame(GetParam());
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"a", "b", "c", "d"}));
    // A move must be put exactly on its end before the next instant runs, even when one frame
    // jumps past both. So b reads 100, c the same after the empty delay, and d reads 150.
    EXPECT_EQ(journal.xs, (std::vector<float>{0, 100, 100, 150}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// 0.3 puts the ends of both moves inside a frame or on its edge, 1.0 meets the end of the first
// move, 1.5 spans the whole sequence and 1000 goes far beyond it.
INSTANTIATE_TEST_SUITE_P(Sizes, SequenceFrameTime, ::testing::Values(1 / 60.0f, 0.3f, 1.0f, 1.5f, 1000.0f));

TEST_F(ActionTest, ZeroDurationSequenceRunsAllItsInstantsOnTheFirstFrame) {
    Node* node = addNode();
    Journal journal;
    node->runAction(
        Sequence::create(journal.mark("a", node), Hide::create(), journal.mark("b", node), nullptr));
    // With no duration there is nothing to wait for, so a single frame both starts and finishes
    // the sequence, and no progress may be worked out by dividing by its length.
    frame(0.016f);
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceFormsAgreeAndSkipNulls) {
    Journal journal;
    Node* node = addNode();
    std::vector<FiniteTimeAction*> list{journal.mark("1", node), nullptr, journal.mark("2", node)};
    node->runAction(Sequence::create(list));
    node->runAction(Sequence::createWithTwoActions(journal.mark("3", node), journal.mark("4", node)));
    // A null in the middle is skipped and does not end the list: 6 still runs, and no closing null
    // is needed.
    node->runAction(Sequence::create(journal.mark("5", node), nullptr, journal.mark("6", node)));
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));  // empty: finishes at once
    frame(0.016f);
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), DelayTime::create(2.5f), nullptr)->getDuration(), 3.5f);
}

TEST_F(ActionTest, NestedSequencesKeepOrderUnderAHugeFrame) {
    Node* node = addNode({0, 0});
    Journal journal;
    // The second inner sequence may start only when the first is finished, with b included. In the
    // huge frame c therefore reads 10 and its own move ends at 20 for d.
    node->runAction(Sequence::create(Sequence::create(journal.mark("a", node), MoveBy::create(1, {10, 0}),
                                                      journal.mark("b", node), nullptr),
                                     Sequence::create(journal.mark("c", node), MoveBy::create(2, {10, 0}),
                                                      journal.mark("d", node), nullptr),
                                     nullptr));
    frame(0);
    frame(1e6f);
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(journal.xs, (std::vector<float>{0, 10, 10, 20}));
}

// [SECTION] Spawn

TEST_F(ActionTest, SpawnRunsTogetherAndLastsTheLonger) {
    Node* node = addNode({0, 0});
    Journal journal;
    // The reference held here keeps the spawn alive after the manager is done with it, so that
    // isDone() can still be asked at the end.
    RefPtr<Spawn> spawn(
        Spawn::create(MoveBy::create(1, {100, 0}), FadeTo::create(2, 55),
                      Sequence::create(DelayTime::create(0.5f), journal.mark("half", node), nullptr),
                      journal.mark("start", node), nullptr));
    EXPECT_EQ(spawn->getDuration(), 2.0f);
    node->runAction(spawn.get());
    frame(0);
    EXPECT_EQ(journal.marks, std::vector<std::string>{"start"});
    frame(0.5f);
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"start", "half"}));
    EXPECT_EQ(node->getPositionX(), 50);
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 100);
    // The fade runs from 255 to 55 over 2 s, so after 1 s it is halfway, at 155. The move is
    // already over, but the spawn is not done until its longest part is.
    EXPECT_EQ(node->getOpacity(), 155);
    EXPECT_FALSE(spawn->isDone());
    frame(1);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_TRUE(spawn->isDone());
    // The two instants lie in parts shorter than the spawn. Later frames step the spawn again and
    // must not run them a second time.
    EXPECT_EQ(journal.marks.size(), 2u);
}

TEST_F(ActionTest, SpawnFinishesEveryPartUnderAHugeFrame) {
    Node* node = addNode({0, 0});
    Journal journal;
    node->runAction(
        Spawn::create(Sequence::create(MoveBy::create(1, {10, 0}), journal.mark("short", node), nullptr),
                      Sequence::create(DelayTime::create(3), journal.mark("long", node), nullptr), nullptr));
    frame(0);
    // One frame passes the ends of both parts, at 1 s and 3 s. Each part must still be brought to
    // its own end, or its closing instant would be lost.
    frame(100);
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"short", "long"}));
    EXPECT_EQ(node->getPositionX(), 10);
}

// [SECTION] Repeat

class RepeatFrameTime : public ActionTest, public ::testing::WithParamInterface<float> {};

TEST_P(RepeatFrameTime, RunsTheActionNTimesFromAFreshStart) {
    Node* node = addNode({0, 0});
    int rounds = 0;
    // Each round has to take its start from where the node is now. Four rounds then add up to 4 *
    // 10 = 40 in x and multiply the scale to 2 * 2 * 2 * 2 = 16; restarting from the first
    // position would leave x at 10.
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), ScaleBy::create(0.25f, 2),
                                                    CallFunc::create([&] { ++rounds; }), nullptr),
                                   4));
    for (int i = 0; i < 400 && node->getNumberOfRunningActions() > 0; ++i) frame(GetParam());
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(node->getPositionX(), 40) << "relative moves accumulate";
    EXPECT_EQ(node->getScale(), 16);
}

// A round lasts 0.75 s. The sizes cover many frames to a round, frames that straddle the end of a
// round, exactly one round to a frame, and all four rounds in one frame.
INSTANTIATE_TEST_SUITE_P(Sizes, RepeatFrameTime, ::testing::Values(1 / 60.0f, 0.2f, 0.75f, 50.0f));

// 2147483647 rounds ("for ever"): one round at a time all the same, each one shown.
TEST_F(ActionTest, RepeatWithAHugeCountPlaysOneRoundAtATime) {
    Node* node = addNode();
    int rounds = 0;
    node->runAction(Repeat::create(Sequence::create(ScaleTo::create(0.5f, 2), ScaleTo::create(0.5f, 1),
                                                    CallFunc::create([&] { ++rounds; })),
                                   2147483647u));
    // The first frame shows t = 0, so 16 frames reach 0.25 s, halfway through the first scaling
    // from 1 to 2. Progress kept as a fraction of the whole running time would be far too coarse
    // to show this.
    for (int i = 0; i < 16; ++i) frame(1 / 60.0f);
    EXPECT_NEAR(node->getScale(), 1.5f, 0.05f);
    EXPECT_EQ(rounds, 0);
    // Sixty more frames reach 1.25 s: one round has been counted and the second is again 0.25 s
    // in, at scale 1.5.
    for (int i = 0; i < 60; ++i) frame(1 / 60.0f);
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(node->getScale(), 1.5f, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatOfAnInstantRunsItNTimesAtOnceAndZeroTimesNever) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    // Any run of this one would add 100, so a total of exactly 3 shows both that the first ran
    // three times and that this one did not run.
    node->runAction(Repeat::create(CallFunc::create([&] { calls += 100; }), 0));
    frame(0.016f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

// [SECTION] RepeatForever

TEST_F(ActionTest, RepeatForeverNeverEndsAndCarriesExcessTime) {
    Node* node = addNode({0, 0});
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, {10, 0}), CallFunc::create([&] { ++rounds; }), nullptr)));
    frame(0);
    // 2.5 s holds two full rounds and half of a third, so x is 10 + 10 + 5 = 25. Dropping the
    // extra half second at the end of a round would leave x behind.
    frame(2.5f);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(node->getPositionX(), 25);
    frame(0.5f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node->getPositionX(), 30);
    for (int i = 0; i < 600; ++i) frame(1 / 60.0f);
    EXPECT_EQ(rounds, 13);
    // Adding up 600 frames of 1/60 s leaves a small rounding error, hence the tolerance.
    EXPECT_NEAR(node->getPositionX(), 130, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfAZeroDurationActionRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), nullptr)));
    // A round that takes no time never uses up the frame, so running rounds until the time is
    // spent would not end. One round per frame is the rule.
    for (int i = 0; i < 5; ++i) frame(0.016f);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, RepeatForeverSkipsSurplusRoundsAfterAStall) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.001f), CallFunc::create([&] { ++calls; }), nullptr)));
    frame(0);
    frame(3600);  // an hour in the background
    // The stall would hold about 3.6 million rounds of 1 ms. Those above the limit are dropped and
    // not saved up, or the next short frame would run into the limit again.
    EXPECT_EQ(calls, static_cast<int>(RepeatForever::MAX_ROUNDS_PER_STEP));
    frame(0.0105f);  // back to normal: ten or eleven rounds, depending on the phase kept
    EXPECT_GE(calls, static_cast<int>(RepeatForever::MAX_ROUNDS_PER_STEP) + 10);
    EXPECT_LE(calls, static_cast<int>(RepeatForever::MAX_ROUNDS_PER_STEP) + 11);
}

// [SECTION] TargetedAction

TEST_F(ActionTest, TargetedActionMovesTheOtherNodeAndKeepsItAlive) {
    int deaths = 0;
    Node* runner = addNode();
    ProbeNode* other = ProbeNode::create(&deaths);  // in no scene, held only by the action
    runner->runAction(TargetedAction::create(other, MoveBy::create(1, {40, 0})));
    frame(0);
    frame(0.5f);
    // This must stop the test on failure, because the next line reads the node through a plain
    // pointer.
    ASSERT_EQ(deaths, 0);
    EXPECT_EQ(other->getPositionX(), 20);
    EXPECT_EQ(runner->getPositionX(), 0);
    frame(0.5f);
    EXPECT_EQ(deaths, 1) << "released once the action ended";
}

TEST_F(ActionTest, TargetedActionCanRunSomethingForever) {
    Node* runner = addNode();
    Node* other = addNode();
    int calls = 0;
    runner->runAction(TargetedAction::create(
        other, RepeatForever::create(Sequence::create(
                   DelayTime::create(1), CallFuncN::create([&](Node* n) { calls += n == other ? 1 : 100; }),
                   nullptr))));
    frame(0);
    frame(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(runner->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TargetedActionNeedsATargetAndAnAction) {
    EXPECT_EQ(TargetedAction::create(nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(TargetedAction::create(addNode(), nullptr), nullptr);
}

// [SECTION] Eases over composites

TEST_F(ActionTest, ElasticEaseOverASequenceRunsItsInstantsOnce) {
    Node* node = addNode({0, 0});
    Journal journal;
    // The elastic curve passes 1 and swings back before it settles, so the eased time crosses the
    // place of the last instant more than once. The instant must run at the first crossing only.
    node->runAction(EaseElasticOut::create(Sequence::create(
        journal.mark("start", node), MoveBy::create(0.2f, {10, 0}), journal.mark("middle", node),
        MoveBy::create(0.8f, {90, 0}), journal.mark("end", node), nullptr)));
    frame(0);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        frame(1 / 60.0f);
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_EQ(journal.marks, (std::vector<std::string>{"start", "middle", "end"}));
    // Time beyond the end is passed on to the last move: at an eased progress of 1.1 it gives 10 +
    // 90 * 0.9 / 0.8 = 111.25. Capping it at 1 would hold x at 100.
    EXPECT_GT(highest, 110) << "the overshoot reaches the last move";
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, ElasticEaseOverASpawnOvershootsItsLongestPart) {
    Node* node = addNode({0, 0});
    // The move is as long as the spawn and takes the overshoot directly, 110 at a progress of 1.1.
    // The fade is half as long and must end at exactly 0.
    node->runAction(
        EaseElasticOut::create(Spawn::create(MoveBy::create(1, {100, 0}), FadeOut::create(0.5f), nullptr)));
    frame(0);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        frame(1 / 60.0f);
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 110);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getOpacity(), 0);
}

}  // namespace
}  // namespace action_test
