// The action manager: tags and counts, pausing, clean-up when a node leaves the scene, and safety when
// actions stop actions or remove nodes while the manager steps them (AddressSanitizer watches for
// use after free; probe nodes show exactly when a node is deleted).
#include <string>
#include <vector>

#include "action_test_support.h"

namespace action_test {
namespace {

// [SECTION] Tags and counts

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = addNode();
    // The recorders write through these pointers, one entry for each step they get, so the size of
    // a list tells how often its action was stepped.
    std::vector<float> seenA, seenB, seenC, seenD;
    Action* a = node->runAction(ProgressRecorder::create(10, &seenA));
    Action* b = node->runAction(ProgressRecorder::create(10, &seenB));
    Action* c = node->runAction(ProgressRecorder::create(10, &seenC));
    node->runAction(ProgressRecorder::create(10, &seenD));
    a->setTag(7);
    b->setTag(7);
    c->setTag(9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    // When several actions share a tag, the one added first is found.
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr) << "untagged actions are not a group";

    node->stopActionByTag(7);  // the first one only
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(7), b);
    // If the invalid tag matched untagged actions, these two calls would stop the fourth recorder.
    // The count must stay at 3.
    node->stopActionByTag(Action::INVALID_TAG);
    node->stopAllActionsByTag(Action::INVALID_TAG);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    frame(0);
    // This recorder also writes to seenA. It is stopped together with b before any frame, so seenA
    // must still be empty at the end.
    node->runAction(ProgressRecorder::create(10, &seenA))->setTag(7);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Only the fourth recorder is left to take this step, which is why seenD alone gets a second
    // entry.
    frame(1);
    EXPECT_TRUE(seenA.empty());
    EXPECT_EQ(seenB.size(), 1u) << "stopped after one step";
    EXPECT_EQ(seenC.size(), 1u);
    EXPECT_EQ(seenD.size(), 2u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RunningTheSameActionTwiceAtOnceIsIgnored) {
    Node* node = addNode();
    Node* other = addNode();
    Action* move = node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(move);
    // A running action has a single target, so it is refused on another node as well. Accepting it
    // would let two nodes share one start position and one clock.
    other->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveAllActionsEmptiesEveryTarget) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(MoveBy::create(1, {}));
    b->runAction(MoveBy::create(1, {}));
    b->runAction(DelayTime::create(1));
    manager()->removeAllActions();
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

// [SECTION] Pausing and leaving the scene

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    RefPtr<Node> node(Node::create());
    // Until the node enters the scene its action is not even started: the two frames that follow
    // use up none of its time, and the move begins at t = 0 after addChild.
    node->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    frame(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    root()->addChild(node.get());
    frame(0);
    frame(1);
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionTest, PausedTargetsKeepTheirActions) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    frame(0.5f);
    node->pause();
    node->runAction(MoveBy::create(1, {0, 10}));  // joins the paused target
    // Five seconds pass while the node is paused, and neither action may count them.
    for (int i = 0; i < 5; ++i) frame(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->resume();
    // The first move does its remaining half second and ends at x = 10. The second has not been
    // stepped before, so this frame only starts it at t = 0, and the next one carries it to y =
    // 10.
    frame(0.5f);
    frame(1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionTest, LeavingTheSceneWithCleanupLosesTheActionsOfTheWholeBranch) {
    // Held here because removal from the scene would otherwise drop the last reference, and the
    // test goes on to use the node and its child.
    RefPtr<Node> parent(addNode());
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1, {10, 0}));
    child->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Coming back does not revive the actions: after another second x is still 0.
    root()->addChild(parent.get());
    frame(1);
    EXPECT_EQ(parent->getPositionX(), 0);
}

TEST_F(ActionTest, LeavingTheSceneWithoutCleanupPausesAndComingBackResumes) {
    RefPtr<Node> node(addNode());
    node->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    frame(0.5f);
    // Without clean-up the action stays with the node but is paused halfway. The 10 s that follow
    // are not counted, so half a second after the return completes the move.
    node->removeFromParentAndCleanup(false);
    frame(10);
    EXPECT_EQ(node->getPositionX(), 5);
    root()->addChild(node.get());
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 10);
}

// [SECTION] Lifetime

TEST_F(ActionTest, ANodeWithActionsOutlivesItsParentUntilTheyAreStopped) {
    int deaths = 0;
    ProbeNode* node = ProbeNode::create(&deaths);
    root()->addChild(node);
    node->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    node->removeFromParentAndCleanup(false);  // paused, still animated: the manager holds it
    frame(1);
    ASSERT_EQ(deaths, 0);
    // This drops the last hold on the node, which is deleted before the call returns to the test.
    // The pointer must not be used after it.
    node->stopAllActions();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionTest, AStandaloneManagerHoldsItsTargetsUntilItGoes) {
    int deaths = 0;
    auto* standalone = new ActionManager;
    ProbeNode* node = ProbeNode::create(&deaths);
    standalone->addAction(RepeatForever::create(MoveBy::create(1, {1, 0})), node, false);
    // Emptying the pool lets go of the references held by creation, so that from here the manager
    // alone keeps the node alive.
    AutoreleasePool::current().drain();
    standalone->update(0);
    // The update before this one only started the action. 2.5 s at 1 per second give two whole
    // rounds and half of a third.
    standalone->update(2.5f);
    EXPECT_EQ(node->getPositionX(), 2.5f);
    ASSERT_EQ(deaths, 0);
    standalone->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionTest, NullActionOrTargetIsIgnored) {
    Node* node = addNode();
    manager()->addAction(nullptr, node, false);
    manager()->addAction(DelayTime::create(1), nullptr, false);
    manager()->removeAction(nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// [SECTION] Changes while the manager steps

class RemoveSelfFrameTime : public ActionTest, public ::testing::WithParamInterface<float> {};

TEST_P(RemoveSelfFrameTime, WithCleanupNothingAfterItTouchesTheFreedNode) {
    int deaths = 0, later = 0;
    std::vector<float> otherSteps;
    ProbeNode* node = ProbeNode::create(&deaths);  // held by its parent only
    root()->addChild(node);
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), RemoveSelf::create(),
                                     CallFuncN::create([&](Node*) { ++later; }), nullptr));
    // Added after the sequence on the same node, so in the frame that removes the node its turn
    // comes after the removal, when it must not be stepped any more.
    node->runAction(ProgressRecorder::create(100, &otherSteps));
    for (int i = 0; i < 100 && deaths == 0; ++i) frame(GetParam());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(later, 0) << "the clean-up stopped the rest of the sequence";
    EXPECT_EQ(root()->getChildrenCount(), 0u);
    // With 100 s frames one step after the removal would have recorded 1. The last entry stays at
    // the 0 of the first frame.
    EXPECT_LT(otherSteps.back(), 1.0f);
    const std::size_t stepsBefore = otherSteps.size();
    frame(GetParam());
    EXPECT_EQ(otherSteps.size(), stepsBefore);
}

TEST_P(RemoveSelfFrameTime, WithoutCleanupTheRestWaitsUntilTheNodeIsBack) {
    int deaths = 0, later = 0;
    RefPtr<ProbeNode> node(ProbeNode::create(&deaths));
    root()->addChild(node.get());
    // The callback adds 1 when the node has no parent and 100 when it has one, so later == 1 means
    // a single run, made after the removal.
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), RemoveSelf::create(false),
                                     CallFuncN::create([&](Node* n) { later += n->getParent() ? 100 : 1; }),
                                     MoveBy::create(0.5f, {10, 0}), nullptr));
    for (int i = 0; i < 100 && node->getParent(); ++i) frame(GetParam());
    ASSERT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(later, 1) << "the instant right after it runs in the same step";
    // Outside the scene the rest is paused, like any node's actions; back in the scene it goes on.
    root()->addChild(node.get());
    for (int i = 0; i < 100 && node->getNumberOfRunningActions() > 0; ++i) frame(GetParam());
    // The second move also plays in full, even with 100 s frames: the time left over when the node
    // went away must neither lose it nor cut it short.
    EXPECT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(deaths, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RemoveSelfFrameTime, ::testing::Values(1 / 60.0f, 0.3f, 100.0f));

TEST_F(ActionTest, AnActionThatStopsItselfRunsNoFurther) {
    int after = 0;
    // These build a new action on each call, as one action cannot be running on several nodes at
    // once.
    auto stopAll = [] { return CallFuncN::create([](Node* n) { n->stopAllActions(); }); };
    auto count = [&] { return CallFunc::create([&] { ++after; }); };
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    a->runAction(Sequence::create(stopAll(), count(), nullptr));
    b->runAction(Spawn::create(stopAll(), count(), nullptr));
    c->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), stopAll(), count(), nullptr)));
    frame(0);
    // This frame has room for about a thousand rounds of the repeated sequence. The first stop
    // must end them all, and in the sequence and the spawn it must also hold back the counter that
    // follows it.
    frame(100);
    EXPECT_EQ(after, 0);
    for (Node* node : {a, b, c}) EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRestartedFromItsOwnCallbackBeginsAfreshNextFrame) {
    Node* node = addNode({0, 0});
    int calls = 0;
    // Kept here because the callback stops the very sequence it is running in. Without this
    // reference, stopping could delete the action in the middle of its own step.
    RefPtr<Sequence> sequence;
    sequence = Sequence::create(CallFuncN::create([&](Node* n) {
                                    if (++calls == 1) {
                                        // Stopping comes first, since running an action that is
                                        // still running is ignored. Only the first call restarts
                                        // it, or each frame would begin again and the move would
                                        // never play.
                                        n->stopAction(sequence.get());
                                        n->runAction(sequence.get());
                                    }
                                }),
                                MoveBy::create(1, {10, 0}), nullptr);
    node->runAction(sequence.get());
    frame(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getPositionX(), 0) << "the new run shows t = 0 first";
    frame(1);
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionTest, AnActionMayStopOrRemoveOtherNodesMidStep) {
    int deaths = 0;
    Node* first = addNode();
    Node* second = addNode();
    ProbeNode* third = ProbeNode::create(&deaths);
    root()->addChild(third);
    std::vector<float> secondSteps, thirdSteps;
    // A starting value that is not 0, so that reading 0 later proves the callback ran and saw the
    // count already brought down.
    std::size_t countSeen = 99;
    // This action was added first and so runs before the other two recorders in the same step.
    // They must be passed over although the step had already begun when they were stopped.
    first->runAction(CallFunc::create([&] {
        second->stopAllActions();
        countSeen = second->getNumberOfRunningActions();
        third->removeFromParent();
    }));
    second->runAction(ProgressRecorder::create(1, &secondSteps));
    third->runAction(ProgressRecorder::create(1, &thirdSteps));
    frame(0.1f);
    EXPECT_EQ(countSeen, 0u);
    EXPECT_TRUE(secondSteps.empty());
    EXPECT_TRUE(thirdSteps.empty());
    EXPECT_EQ(deaths, 1) << "freed once the manager's step was over";
}

TEST_F(ActionTest, AnActionStartedDuringTheStepFirstStepsNextFrame) {
    Node* node = addNode();
    Node* other = addNode();
    std::vector<float> seen;
    node->runAction(CallFunc::create([&] { other->runAction(ProgressRecorder::create(1, &seen)); }));
    // The new action must not be given the time of the frame that created it. Its first step comes
    // in the next frame and shows 0, and the one after that shows 0.5.
    frame(0.5f);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    frame(0.5f);
    EXPECT_EQ(seen, std::vector<float>{0});
    frame(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0, 0.5f}));
}

}  // namespace
}  // namespace action_test
