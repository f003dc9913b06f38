// VVSequence and VVSpawn: the left fold of any number of actions into pairs (variadic, C argument list
// and vector forms), the filler for one action, null handling, what they play, their reverses and
// clones; VVExtraAction; vv_scheduleActionOnce. Actions run on the engine's action manager frame by
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "../engine/action_test_support.h"
#include "framework/vv.h"

namespace {

using action_test::ActionTest;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::Vec2;

// Positions within float rounding of the segment arithmetic.
::testing::AssertionResult near(Vec2 actual, Vec2 expected) {
    // Returning an AssertionResult lets EXPECT_TRUE print both points on failure, where a bool
    // would only say false.
    if (std::abs(actual.x - expected.x) < 1e-4f && std::abs(actual.y - expected.y) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of ("
                                         << expected.x << ", " << expected.y << ")";
}

// The C-style variadic call, as old call sites make it.
template <typename Pair>
Pair* fromArgumentList(FiniteTimeAction* first, ...) {
    // Pair does not appear among the arguments and has to be named by the caller. The values after
    // first carry no type or count, so callers must pass FiniteTimeAction pointers and close the
    // list with a null of that type.
    va_list args;
    va_start(args, first);
    Pair* result = Pair::createWithVariableList(first, args);
    va_end(args);
    return result;
}

template <typename Pair>
class PairFolding : public ActionTest {
protected:
    // The sink collects the messages so that tests can count them. It holds this, so it has to be
    // removed before the fixture goes away.
    void SetUp() override {
        ActionTest::SetUp();
        vv_osSetLogSink([this](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
        // The durations are 0.25, 0.5, 0.75 and 1 s, and each action moves one point to the right,
        // so the final x counts the moves played.
        for (int i = 0; i < 4; ++i) a[i] = MoveBy::create(0.25f * static_cast<float>(i + 1), {1, 0});
    }
    // The sink is taken away first, so nothing logged while the base cleans up reaches this
    // fixture.
    void TearDown() override {
        vv_osSetLogSink(nullptr);
        ActionTest::TearDown();
    }
    // Checks that `pair` is (((a1, a2), a3), a4).
    void expectFoldOfFour(Pair* pair) {
        // Walks from the outside in: the last action is the second half of the outermost pair.
        // Comparing pointers also shows that the pairs hold the very actions given, not clones. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->getSecondAction(), a[3]);
        auto* inner = dynamic_cast<Pair*>(pair->getFirstAction());
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getSecondAction(), a[2]);
        auto* innermost = dynamic_cast<Pair*>(inner->getFirstAction());
        ASSERT_NE(innermost, nullptr);
        EXPECT_EQ(innermost->getFirstAction(), a[0]);
        EXPECT_EQ(innermost->getSecondAction(), a[1]);
    }

    FiniteTimeAction* a[4] = {};
    std::vector<std::string> logged;
};

using PairTypes = ::testing::Types<VVSequence, VVSpawn>;
// Runs every test of this suite once for each of the two pair types, which therefore have to offer
// the same create forms.
TYPED_TEST_SUITE(PairFolding, PairTypes);

TYPED_TEST(PairFolding, FourActionsFoldFromTheLeftInEveryForm) {
    // The base class depends on the type parameter, so its members need this-> to be found; the
    // local name keeps the calls short.
    FiniteTimeAction* const* a = this->a;
    this->expectFoldOfFour(TypeParam::create(a[0], a[1], a[2], a[3], nullptr));
    // The variadic form knows how many arguments it got, so the closing null is optional.
    this->expectFoldOfFour(TypeParam::create(a[0], a[1], a[2], a[3]));
    this->expectFoldOfFour(
        fromArgumentList<TypeParam>(a[0], a[1], a[2], a[3], static_cast<FiniteTimeAction*>(nullptr)));
    this->expectFoldOfFour(TypeParam::create(std::vector<FiniteTimeAction*>{a[0], a[1], a[2], a[3]}));
    // The plain pair form takes exactly its two actions and adds no filler.
    TypeParam* two = TypeParam::createWithTwoActions(a[0], a[1]);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getFirstAction(), a[0]);
    EXPECT_EQ(two->getSecondAction(), a[1]);
    EXPECT_TRUE(this->logged.empty());
}

TYPED_TEST(PairFolding, OneActionIsPairedWithTheFiller) {
    for (TypeParam* pair :
         {TypeParam::create(this->a[1], nullptr), TypeParam::create(this->a[1]),
          TypeParam::create(std::vector<FiniteTimeAction*>{this->a[1]}),
          fromArgumentList<TypeParam>(this->a[1], static_cast<FiniteTimeAction*>(nullptr))}) {
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->getFirstAction(), this->a[1]);
        EXPECT_NE(dynamic_cast<VVExtraAction*>(pair->getSecondAction()), nullptr);
        // The duration is a[1]'s own 0.5 s: the filler adds nothing, whether the pair sums its
        // parts or takes the longest.
        EXPECT_FLOAT_EQ(pair->getDuration(), 0.5f);
    }
}

TYPED_TEST(PairFolding, NullsEndTheListsAndEmptyListsGiveNull) {
    FiniteTimeAction* const* a = this->a;
    EXPECT_EQ(TypeParam::create(nullptr), nullptr);
    // A null at the front ends the list at once, so the action behind it does not count and there
    // is nothing to build.
    EXPECT_EQ(TypeParam::create(nullptr, a[0], nullptr), nullptr);
    EXPECT_EQ(fromArgumentList<TypeParam>(nullptr), nullptr);
    EXPECT_EQ(TypeParam::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // The list stops at the first null: only a1 is taken.
    TypeParam* cut = TypeParam::create(a[0], nullptr, a[1]);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getFirstAction(), a[0]);
    // With a[1] lost behind the null, one action is left and gets the filler as its partner.
    EXPECT_NE(dynamic_cast<VVExtraAction*>(cut->getSecondAction()), nullptr);
    // A null that ends a list is normal use and is not logged.
    EXPECT_TRUE(this->logged.empty());

    // A vector loses its null entries, each logged; a pair of a null is refused.
    TypeParam* kept = TypeParam::create(std::vector<FiniteTimeAction*>{a[0], nullptr, a[1]});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getFirstAction(), a[0]);
    EXPECT_EQ(kept->getSecondAction(), a[1]);
    EXPECT_EQ(TypeParam::createWithTwoActions(a[0], nullptr), nullptr);
    EXPECT_EQ(TypeParam::createWithTwoActions(nullptr, a[0]), nullptr);
    // One message for the null entry in the vector and one for each of the two refused pairs.
    EXPECT_EQ(this->logged.size(), 3u);
}

TYPED_TEST(PairFolding, ClonesAreNewPairsOfClones) {
    // Three actions make a pair inside a pair, so the checks below can see that the clone goes
    // down to the inner level.
    TypeParam* original = TypeParam::create(this->a[0], this->a[1], this->a[2], nullptr);
    TypeParam* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
    // The clone's parts are new objects of the same kind, not the original's actions shared
    // between two pairs.
    EXPECT_NE(copy->getSecondAction(), this->a[2]);
    EXPECT_NE(dynamic_cast<MoveBy*>(copy->getSecondAction()), nullptr);
    auto* inner = dynamic_cast<TypeParam*>(copy->getFirstAction());
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner->getFirstAction(), this->a[0]);

    engine::Node* node = this->addNode();
    node->runAction(copy);
    // 20 frames of 1/8 s are 2.5 s, more than either form needs: 0.25 + 0.5 + 0.75 = 1.5 s for the
    // sequence and 0.75 s for the spawn. The extra time would show a move that played twice.
    for (int i = 0; i < 20; ++i) this->frame(0.125f);
    EXPECT_TRUE(near(node->getPosition(), Vec2(3, 0))) << "the three moves, once each";
}

class ActionHelpers : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        vv_osSetLogSink([this](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
    }
    void TearDown() override {
        vv_osSetLogSink(nullptr);
        ActionTest::TearDown();
    }
    // Steps `seconds` in frames of 1/8 s.
    static void run(float seconds) {
        // 1/8 is exact in binary, so t does not drift. The small margin keeps a rounding error in
        // `seconds` from adding a frame: run(0.375f) is three frames.
        for (float t = 0; t < seconds - 1e-4f; t += 0.125f) frame(0.125f);
    }
    std::vector<std::string> logged;
};

TEST_F(ActionHelpers, ASequenceOfOneRunsItAndFinishesWithIt) {
    engine::Node* node = addNode();
    node->runAction(VVSequence::create(MoveBy::create(0.5f, {8, 0}), nullptr));
    frame(0);  // the first step shows t = 0
    run(0.25f);
    EXPECT_TRUE(near(node->getPosition(), Vec2(4, 0)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    run(0.25f);
    EXPECT_TRUE(near(node->getPosition(), Vec2(8, 0)));
    // The action is gone in the same frame in which the move arrives, so the filler costs no frame
    // of its own.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionHelpers, SequencesAddDurationsAndPlayInOrderSpawnsTakeTheLongestAndPlayTogether) {
    engine::Node* sequenced = addNode();
    VVSequence* sequence = VVSequence::create(MoveBy::create(0.5f, {4, 0}), MoveBy::create(0.25f, {0, 4}),
                                              MoveBy::create(1.0f, {8, 0}), nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.75f);
    sequenced->runAction(sequence);
    engine::Node* spawned = addNode();
    VVSpawn* spawn = VVSpawn::create(MoveBy::create(0.5f, {4, 0}), MoveBy::create(0.25f, {0, 4}),
                                     MoveBy::create(1.0f, {8, 0}), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    spawned->runAction(spawn);
    frame(0);
    run(0.5f);
    // After 0.5 s the sequence has done just its first move. The spawn has finished both short
    // ones and half of the long one: 4 + 8 / 2 = 8 across and 4 up.
    EXPECT_TRUE(near(sequenced->getPosition(), Vec2(4, 0)));
    EXPECT_TRUE(near(spawned->getPosition(), Vec2(8, 4)));
    run(0.5f);
    // The sequence's third move began at 0.75 s, so a quarter of its 8 points is done: 4 + 2 = 6.
    EXPECT_TRUE(near(sequenced->getPosition(), Vec2(6, 4)));
    EXPECT_TRUE(near(spawned->getPosition(), Vec2(12, 4)));
    run(0.75f);
    EXPECT_TRUE(near(sequenced->getPosition(), Vec2(12, 4)));
}

TEST_F(ActionHelpers, TheReverseOfASequencePlaysTheReversesBackwards) {
    // Steps of 1, 10 and 100 on two axes let each position tell which moves have been played.
    FiniteTimeAction* a = MoveBy::create(0.5f, {1, 0});
    FiniteTimeAction* b = MoveBy::create(0.5f, {0, 10});
    FiniteTimeAction* c = MoveBy::create(0.5f, {100, 0});
    VVSequence* reverse = VVSequence::create(a, b, c, nullptr)->reverse();
    ASSERT_NE(reverse, nullptr);
    EXPECT_FLOAT_EQ(reverse->getDuration(), 1.5f);
    engine::Node* node = addNode();
    node->runAction(reverse);
    frame(0);
    std::vector<Vec2> seen;
    for (int i = 0; i < 3; ++i) {
        run(0.5f);
        seen.push_back(node->getPosition());
    }
    // c reversed, b reversed, a reversed.
    EXPECT_TRUE(near(seen[0], {-100, 0}));
    EXPECT_TRUE(near(seen[1], {-100, -10}));
    EXPECT_TRUE(near(seen[2], {-101, -10}));

    // RemoveSelf has no reverse, and one such part is enough for the whole sequence to give null
    // instead of a shortened reverse.
    VVSequence* withoutReverse =
        VVSequence::create(MoveBy::create(0.5f, {1, 0}), engine::RemoveSelf::create(), nullptr);
    EXPECT_EQ(withoutReverse->reverse(), nullptr);
}

TEST_F(ActionHelpers, TheReverseOfASpawnEndsEveryPartWithTheSpawn) {
    // The forward spawn has its short move done at 0.5 s and rests until 1 s. Played backwards,
    // that rest comes first, so the short part starts only at 0.5 s.
    VVSpawn* reverse =
        VVSpawn::create(MoveBy::create(1.0f, {8, 0}), MoveBy::create(0.5f, {0, 8}), nullptr)->reverse();
    ASSERT_NE(reverse, nullptr);
    EXPECT_FLOAT_EQ(reverse->getDuration(), 1.0f);
    engine::Node* node = addNode();
    node->runAction(reverse);
    frame(0);
    run(0.5f);
    EXPECT_TRUE(near(node->getPosition(), Vec2(-4, 0)))
        << "the shorter part waits, as it was done by then going forwards";
    run(0.25f);
    // At 0.75 s the long part has covered three quarters of -8, and the short one half of its own
    // in 0.25 of its 0.5 s.
    EXPECT_TRUE(near(node->getPosition(), Vec2(-6, -4)));
    run(0.25f);
    EXPECT_TRUE(near(node->getPosition(), Vec2(-8, -8)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionHelpers, TheFillerTakesNoTimeAndDoesNothing) {
    VVExtraAction* filler = VVExtraAction::create();
    EXPECT_FLOAT_EQ(filler->getDuration(), 0);
    // It counts as done even before it has been started on a node.
    EXPECT_TRUE(filler->isDone());
    VVExtraAction* copy = filler->clone();
    VVExtraAction* back = filler->reverse();
    EXPECT_NE(copy, filler);
    EXPECT_NE(back, filler);
    EXPECT_NE(back, copy);
    // A start away from the origin would show a filler that resets the position.
    engine::Node* node = addNode({3, 4});
    node->runAction(filler);
    frame(0.125f);
    EXPECT_TRUE(near(node->getPosition(), Vec2(3, 4)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionHelpers, ScheduleActionOnceCallsBackOnceWithItsDelay) {
    engine::Node* node = addNode();
    std::vector<float> calls;
    // The callbacks hold this vector by reference, so it has to outlive each scheduled action.
    engine::Sequence* sequence =
        vv_scheduleActionOnce(node, 0.5f, [&calls](float delay) { calls.push_back(delay); });
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0);
    // Three frames end at 0.375 s, one short of the delay; the fourth reaches 0.5 s and makes the
    // call.
    run(0.375f);
    EXPECT_TRUE(calls.empty());
    run(0.125f);
    // The callback gets the delay that was asked for, not the time that has passed.
    EXPECT_EQ(calls, std::vector<float>{0.5f});
    run(1.0f);
    EXPECT_EQ(calls.size(), 1u);

    // Stopped before its time: never called.
    vv_scheduleActionOnce(node, 0.5f, [&calls](float delay) { calls.push_back(delay); });
    // Stopping halfway and then running well past the due time shows that the pending call went
    // with the action.
    run(0.25f);
    node->stopAllActions();
    run(1.0f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(ActionHelpers, ScheduleActionOnceRefusesANullNodeOrAnEmptyCallback) {
    EXPECT_EQ(vv_scheduleActionOnce(nullptr, 0.5f, [](float) {}), nullptr);
    engine::Node* node = addNode();
    EXPECT_EQ(vv_scheduleActionOnce(node, 0.5f, nullptr), nullptr);
    // The refused call leaves nothing running on the valid node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // One message for each refusal, in the order of the calls. ASSERT stops here on a wrong count,
    // because the next lines index both entries.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("a null node"), std::string::npos);
    EXPECT_NE(logged[1].find("an empty callback"), std::string::npos);
}

}  // namespace
