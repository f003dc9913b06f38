// The action clock and the single actions: property actions at start, middle and end, RotateTo's
// shortest way, Blink, position stacking, splines, instants, eases, tweens, clone and reverse.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "action_test_support.h"

namespace action_test {
namespace {

// [SECTION] The interval clock

struct ClockCase {
    // A dt need not divide the duration: 1.0 s in steps of 0.3 s passes 0.9 after three counted
    // frames and ends on the fourth at 1.2, which has to be shown as exactly 1.
    float duration, dt;
    int framesAfterFirst;  // frames after the first (t = 0) one until done
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.duration << " s in steps of " << c.dt;
}

class IntervalClock : public ActionTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(IntervalClock, ShowsZeroFirstAndReachesOneExactlyWhenTimeAddsUp) {
    const ClockCase c = GetParam();
    std::vector<float> seen;
    // The RefPtr holds its own reference because frame() drains the autorelease pool and a
    // finished action is dropped from the manager, yet isDone() is still read afterwards. The
    // recorder writes through a raw pointer, so seen must outlive every frame stepped with it.
    RefPtr<ProgressRecorder> action(ProgressRecorder::create(c.duration, &seen));
    addNode()->runAction(action.get());

    frame(c.dt);  // the first step ignores its frame time
    // This has to be an ASSERT: the one entry checked here is what makes seen[seen.size() - 2]
    // valid in the first round of the loop below.
    ASSERT_EQ(seen, std::vector<float>{0.0f});
    // Covers every counted frame but the last. With 2 s in steps of 5 s the count is 1, so the
    // loop is skipped and the single frame below must clamp 2.5 to 1.
    for (int i = 1; i < c.framesAfterFirst; ++i) {
        frame(c.dt);
        ASSERT_FALSE(action->isDone()) << "frame " << i;
        ASSERT_LT(seen.back(), 1.0f);
        ASSERT_GT(seen.back(), seen[seen.size() - 2]);
    }
    // The exact frame count matters here: 1/60 has no exact float value, so 600 added steps carry
    // rounding error and may still not finish a 10 s action one frame early or late.
    frame(c.dt);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.framesAfterFirst) + 1);
    frame(c.dt);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.framesAfterFirst) + 1) << "stepped after done";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, IntervalClock,
                         ::testing::Values(ClockCase{1.0f, 0.25f, 4}, ClockCase{0.3f, 0.1f, 3},
                                           ClockCase{0.5f, 1 / 60.0f, 30}, ClockCase{1.0f, 1 / 60.0f, 60},
                                           ClockCase{10.0f, 1 / 60.0f, 600}, ClockCase{1.0f, 0.3f, 4},
                                           ClockCase{0.7f, 0.1f, 7}, ClockCase{2.0f, 5.0f, 1}));

// With no duration there is no progress to divide out, so the usual first step at 0 is left out
// and the log holds a single 1.
TEST_F(ActionTest, ZeroDurationIntervalFinishesOnItsFirstStep) {
    std::vector<float> seen;
    RefPtr<ProgressRecorder> action(ProgressRecorder::create(0, &seen));
    addNode()->runAction(action.get());
    frame(0.016f);
    EXPECT_EQ(seen, std::vector<float>{1.0f});
    EXPECT_TRUE(action->isDone());
}

TEST_F(ActionTest, NegativeOrNanFrameTimeDoesNotMoveTheClock) {
    std::vector<float> seen;
    addNode()->runAction(ProgressRecorder::create(1, &seen));
    frame(0);
    frame(-5);
    frame(std::nanf(""));
    frame(0.5f);
    // Every frame still calls update, hence four entries. The -5 and NaN frames repeat the old
    // progress, and only the last one moves it, by 0.5 s of a 1 s action.
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 0, 0.5f}));
}

TEST_F(ActionTest, NegativeDurationCountsAsZero) {
    EXPECT_EQ(MoveBy::create(-2, {1, 1})->getDuration(), 0.0f);
    // NaN needs its own check because it compares false with everything, so a plain "less than
    // zero" test would let it through as a duration.
    EXPECT_EQ(DelayTime::create(std::nanf(""))->getDuration(), 0.0f);
}

// [SECTION] Property actions at t = 0, 0.5 and 1

struct PropertyCase {
    const char* name;
    // May be null when the default node is already the wanted start; the test checks before
    // calling it.
    std::function<void(Node*)> prepare;
    // A factory rather than a finished action, so each test run gets a fresh one after the node is
    // prepared and the parameter list holds no reference-counted object.
    std::function<FiniteTimeAction*()> make;
    // Returns a list so that properties with one, two or three components can share one
    // comparison. Its length must match start, middle and end.
    std::function<std::vector<float>(const Node*)> read;
    std::vector<float> start, middle, end;
};

void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<float> position(const Node* n) {
    return {n->getPositionX(), n->getPositionY()};
}
std::vector<float> scale(const Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
std::vector<float> rotation(const Node* n) {
    return {n->getRotation()};
}
std::vector<float> skew(const Node* n) {
    return {n->getSkewX(), n->getSkewY()};
}
// Opacity is a whole number, so halfway values arrive rounded: FadeIn from 0 to 255 is at 127.5 at
// half time and is expected to read 128.
std::vector<float> opacity(const Node* n) {
    return {static_cast<float>(n->getOpacity())};
}
// The halves round up here too: tinting white to (0, 100, 201) passes 127.5, 177.5 and 228, which
// the table lists as 128, 178 and 228.
std::vector<float> color(const Node* n) {
    const Color3B c = n->getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}
void at(Node* n, float x, float y) {
    n->setPosition(x, y);
}

std::vector<PropertyCase> propertyCases() {
    // The lambdas capture this by copy since they run long after the function has returned. With
    // three points the second one falls exactly on t = 0.5 at any tension. CardinalSplineTo takes
    // the points as they are and leaves the node's (5, 5), while CardinalSplineBy adds it, giving
    // (105, 5) in the middle.
    const std::vector<Vec2> path{{0, 0}, {100, 0}, {100, 100}};
    return {
        {"MoveTo",
         [](Node* n) { at(n, 10, 20); },
         [] {
             return MoveTo::create(2, {30, 60});
         },
         position,
         {10, 20},
         {20, 40},
         {30, 60}},
        {"MoveBy",
         [](Node* n) { at(n, 10, 20); },
         [] {
             return MoveBy::create(2, {-10, 100});
         },
         position,
         {10, 20},
         {5, 70},
         {0, 120}},
        {"JumpTo",
         [](Node* n) { at(n, 0, 0); },
         [] {
             // One hop is at its top at half time, so y shows the full height of 50 there and is
             // back at 0 at the end.
             return JumpTo::create(2, {100, 0}, 50, 1);
         },
         position,
         {0, 0},
         {50, 50},
         {100, 0}},
        {"JumpBy two hops",
         [](Node* n) { at(n, 10, 10); },
         [] {
             // With two hops half time is the landing between them, so no height shows and only
             // the straight way is left: (10, 10) plus half of (40, 20) is (30, 20).
             return JumpBy::create(2, {40, 20}, 30, 2);
         },
         position,
         {10, 10},
         {30, 20},
         {50, 30}},
        {"ScaleTo", nullptr, [] { return ScaleTo::create(2, 3); }, scale, {1, 1}, {2, 2}, {3, 3}},
        {"ScaleTo per axis",
         nullptr,
         [] { return ScaleTo::create(2, 2, 0); },
         scale,
         {1, 1},
         {1.5f, 0.5f},
         {2, 0}},
        {"ScaleBy",
         [](Node* n) { n->setScale(2, 4); },
         [] { return ScaleBy::create(2, 3, 0.5f); },
         scale,
         {2, 4},
         {4, 3},
         {6, 2}},
        {"RotateBy several turns",
         nullptr,
         [] { return RotateBy::create(2, 720); },
         rotation,
         {0},
         {360},
         {720}},
        {"SkewTo",
         [](Node* n) { n->setSkewX(10); },
         [] { return SkewTo::create(2, 30, -20); },
         skew,
         {10, 0},
         {20, -10},
         {30, -20}},
        {"SkewBy",
         [](Node* n) { n->setSkewY(5); },
         [] { return SkewBy::create(2, 10, 10); },
         skew,
         {0, 5},
         {5, 10},
         {10, 15}},
        {"TintTo",
         nullptr,
         [] { return TintTo::create(2, 0, 100, 201); },
         color,
         {255, 255, 255},
         {128, 178, 228},
         {0, 100, 201}},
        {"FadeTo", nullptr, [] { return FadeTo::create(2, 55); }, opacity, {255}, {155}, {55}},
        {"FadeIn",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(2); },
         opacity,
         {0},
         {128},
         {255}},
        {"FadeOut",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeOut::create(2); },
         opacity,
         {200},
         {100},
         {0}},
        {"CardinalSplineTo",
         [](Node* n) { at(n, 5, 5); },
         [=] { return CardinalSplineTo::create(2, path, 0); },
         position,
         {0, 0},
         {100, 0},
         {100, 100}},
        {"CardinalSplineBy",
         [](Node* n) { at(n, 5, 5); },
         [=] { return CardinalSplineBy::create(2, path, 0.5f); },
         position,
         {5, 5},
         {105, 5},
         {105, 105}},
    };
}

class PropertyAction : public ActionTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyAction, StartsWhereItIsHalfwayAtHalfTimeAndEndsExactly) {
    const PropertyCase& c = GetParam();
    Node* node = addNode();
    if (c.prepare) c.prepare(node);
    node->runAction(c.make());
    // The first step ignores its frame time, so this shows the start although a full second is
    // passed in. The next two frames then reach 1 s and 2 s of the 2 s action.
    frame(1);
    EXPECT_EQ(c.read(node), c.start);
    frame(1);
    const std::vector<float> middle = c.read(node);
    // Stops the test before the loop indexes c.middle with a size taken from the other vector.
    ASSERT_EQ(middle.size(), c.middle.size());
    for (std::size_t i = 0; i < middle.size(); ++i) EXPECT_NEAR(middle[i], c.middle[i], 1e-3) << i;
    frame(1);
    EXPECT_EQ(c.read(node), c.end) << "must land exactly";
    // The manager has to drop the action in the same frame that finishes it, not one frame later.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "JumpBy two hops"
// becomes "JumpBytwohops". Case names must stay distinct once their spaces are gone.
INSTANTIATE_TEST_SUITE_P(Kinds, PropertyAction, ::testing::ValuesIn(propertyCases()), [](const auto& param) {
    std::string name = param.param.name;
    std::erase(name, ' ');
    return name;
});

// [SECTION] RotateTo

struct RotateCase {
    // The middle is an angle on the circle, compared modulo 360, so it may be given as 315 where
    // the node really reads -45.
    float from, to, middle;
};

void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << c.from << " to " << c.to;
}

class RotateToShortestWay : public ActionTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToShortestWay, TurnsAtMostHalfARoundAndLandsOnTheAngle) {
    const RotateCase c = GetParam();
    Node* node = addNode();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(2, c.to));
    frame(0);
    frame(1);
    // The remainder folds whole turns away. From 350 to 10 the short way is +20, so the node may
    // read 360 at half time, which counts as 0; the long way round would read 180 and fail.
    EXPECT_NEAR(std::remainder(node->getRotation() - c.middle, 360.0f), 0, 1e-3) << node->getRotation();
    frame(1);
    // The end is compared without folding: after 350 to 10 the node must read 10 itself, not the
    // equal angle 370.
    EXPECT_EQ(node->getRotation(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotateToShortestWay,
                         ::testing::Values(RotateCase{0, 90, 45}, RotateCase{350, 10, 0},
                                           RotateCase{10, 350, 0}, RotateCase{0, 270, 315},
                                           RotateCase{750, 60, 45}, RotateCase{-170, 170, 180},
                                           RotateCase{45, 45, 45}));

// [SECTION] Blink

TEST_F(ActionTest, BlinkTogglesEachHalfBlinkAndRestoresVisibilityAtTheEnd) {
    Node* node = addNode();
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    frame(0);
    // Each of the two blinks lasts 0.5 s. The samples at 0.1 and 0.2 are hidden, 0.3 and 0.4
    // shown, 0.5 to 0.7 hidden again and 0.8 and 0.9 shown. The last one, at 1.0, is the restored
    // state.
    for (int i = 0; i < 10; ++i) {
        frame(0.1f);
        seen.push_back(node->isVisible());
    }
    // Blink k covers [k/2, (k+1)/2): hidden in its first half, shown in its second.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, false, false, false, true, true, true}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BlinkStoppedEarlyRestoresTheOriginalVisibility) {
    // A node that was hidden beforehand must stay hidden, so simply showing it on stop would fail
    // the second round.
    for (bool original : {true, false}) {
        Node* node = addNode();
        node->setVisible(original);
        node->runAction(Blink::create(1, 4));
        frame(0);
        // Four blinks in 1 s take 0.25 s each, so 0.3 s lies in the hidden half of the second
        // blink. Stopping there leaves a visible node hidden unless the action puts it back.
        frame(0.3f);
        node->stopAllActions();
        EXPECT_EQ(node->isVisible(), original);
    }
}

// [SECTION] Position stacking

TEST_F(ActionTest, TwoMovesTogetherAddUp) {
    Node* node = addNode({0, 0});
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(1, {0, 50}));
    frame(0);
    frame(0.5f);
    // Each move has to add its own progress to the current position. If each wrote its start plus
    // its share, the later one would overwrite the first and leave (0, 25).
    EXPECT_EQ(node->getPosition(), Vec2(50, 25));
    frame(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(ActionTest, MoveKeepsAnOutsideMoveMadeWhileRunning) {
    Node* node = addNode({0, 0});
    node->runAction(MoveTo::create(1, {100, 0}));
    frame(0);
    frame(0.5f);
    node->setPosition(node->getPosition() + Vec2(0, 30));  // e.g. a drag
    frame(0.5f);
    // The move adds steps instead of writing its absolute target, so the 30 added from outside
    // survives and MoveTo ends beside its nominal (100, 0).
    EXPECT_EQ(node->getPosition(), Vec2(100, 30));
}

// [SECTION] Cardinal spline

TEST(CardinalSplinePoint, PassesThroughEveryPointAtEvenSteps) {
    const std::vector<Vec2> points{{0, 0}, {10, 30}, {50, 20}, {70, -10}, {90, 0}};
    for (float tension : {0.0f, 0.5f, 1.0f}) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Five points make four equal segments, so point i lies at i / 4. The 4 has to follow
            // the size of the list.
            Vec2 p = cardinalSplinePoint(points, tension, static_cast<float>(i) / 4);
            EXPECT_NEAR(p.x, points[i].x, 1e-4) << tension << " " << i;
            EXPECT_NEAR(p.y, points[i].y, 1e-4) << tension << " " << i;
        }
    }
}

TEST(CardinalSplinePoint, FullTensionGivesStraightSegmentsAndLowTensionBulges) {
    const std::vector<Vec2> points{{0, 0}, {100, 0}, {100, 100}};
    // Two segments share the range, so 0.25 is the middle of the first one, and full tension puts
    // it halfway along the straight line.
    Vec2 straight = cardinalSplinePoint(points, 1, 0.25f);
    EXPECT_NEAR(straight.x, 50, 1e-4);
    EXPECT_NEAR(straight.y, 0, 1e-4);
    Vec2 curved = cardinalSplinePoint(points, 0, 0.25f);
    // At mid segment a Catmull-Rom curve weighs the point after next with -1/16, so the y of 100
    // beyond the corner pulls the curve to about -6.25.
    EXPECT_LT(curved.y, -1) << "Catmull-Rom swings out before the corner";
}

// A single point makes no segment to divide t by, so any t has to give that point back.
TEST(CardinalSplinePoint, OnePointIsWhereItStays) {
    EXPECT_EQ(cardinalSplinePoint({{3, 4}}, 0, 0.7f), Vec2(3, 4));
}

// An empty list must not be indexed by the running action; it passes its second without moving the
// node.
TEST_F(ActionTest, SplineWithoutPointsLeavesTheNodeAlone) {
    Node* node = addNode({7, 8});
    node->runAction(CardinalSplineTo::create(1, {}, 0));
    frame(0);
    frame(1);
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
}

// [SECTION] Instant actions

TEST_F(ActionTest, InstantActionsActOnceOnTheFirstStep) {
    Node* node = addNode();
    int calls = 0;
    Node* seenTarget = nullptr;
    node->runAction(CallFunc::create([&] { ++calls; }));
    node->runAction(CallFuncN::create([&](Node* target) { seenTarget = target; }));
    node->runAction(Hide::create());
    node->runAction(CallFunc::create(nullptr));  // empty function: skipped
    frame(0.016f);
    // The second frame is the real check for "once": an action still running would raise calls to
    // 2.
    frame(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenTarget, node);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Show::create());
    frame(0.016f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// [SECTION] Eases

TEST_F(ActionTest, EasesReshapeProgressButKeepTheEnds) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float middle;
    };
    // EaseIn gives t^rate, so half time is 0.25 for rate 2 and 0.125 for rate 3. EaseOut is its
    // mirror, 1 - (1 - t)^rate = 0.75, and not t^(1/rate), which would put the node near 70.7. An
    // unusable rate such as -1 falls back to linear progress.
    const std::vector<Case> cases{
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 25},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 75},
        {"EaseIn 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 12.5f},
        {"EaseIn bad rate", [](ActionInterval* a) { return EaseIn::create(a, -1); }, 50},
    };
    for (const Case& c : cases) {
        Node* node = addNode({0, 0});
        node->runAction(c.wrap(MoveBy::create(1, {100, 0})));
        frame(0);
        EXPECT_EQ(node->getPositionX(), 0) << c.name;
        frame(0.5f);
        EXPECT_NEAR(node->getPositionX(), c.middle, 1e-3) << c.name;
        frame(0.5f);
        // Both ends are compared exactly, as an ease may only change what happens between them.
        EXPECT_EQ(node->getPositionX(), 100) << c.name;
    }
}

TEST_F(ActionTest, ElasticOutOvershootsThenSettlesExactly) {
    Node* node = addNode({0, 0});
    node->runAction(EaseElasticOut::create(MoveBy::create(1, {100, 0})));
    frame(0);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        frame(1 / 60.0f);
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 110);
    // In the usual elastic formula the swing has only decayed to about 2^-10 at t = 1, which would
    // leave the node slightly off 100, so the end has to be exact on its own account.
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, ReversedEaseRetracesTheEasedPathBackwards) {
    for (bool elastic : {false, true}) {
        auto make = [&]() -> ActionInterval* {
            ActionInterval* move = MoveBy::create(1, {100, 0});
            return elastic ? static_cast<ActionInterval*>(EaseElasticOut::create(move, 0.4f))
                           : EaseIn::create(move, 2.5f);
        };
        RefPtr<ActionInterval> forward(make());
        // The reverse must run the curve as 1 - e(1 - t), not merely ease the opposite move. For
        // EaseIn 2.5 at t = 0.1 the node has to be at 100 * 0.9^2.5, about 76.8, while easing in
        // the opposite move would leave it near 99.7.
        RefPtr<ActionInterval> backward(forward->reverse());
        ASSERT_TRUE(backward);
        Node* a = addNode({0, 0});
        Node* b = addNode({100, 0});
        a->runAction(forward.get());
        b->runAction(backward.get());
        std::vector<float> there, back;
        frame(0);
        // Sampling before each step, plus once after the loop, gives eleven values for t = 0, 0.1
        // up to 1, so index i pairs with 10 - i.
        for (int i = 0; i < 10; ++i) {
            there.push_back(a->getPositionX());
            back.push_back(b->getPositionX());
            frame(0.1f);
        }
        there.push_back(a->getPositionX());
        back.push_back(b->getPositionX());
        for (std::size_t i = 0; i < there.size(); ++i) {
            EXPECT_NEAR(back[i], there[there.size() - 1 - i], 1e-2) << "elastic " << elastic << " step " << i;
        }
    }
}

// [SECTION] ActionTween

class TweenedNode : public Node, public ActionTweenDelegate {
public:
    static TweenedNode* create() {
        auto* node = new TweenedNode;
        node->autorelease();
        return node;
    }
    // Keeps the key beside the value, so the test also sees that the name given to ActionTween
    // arrives unchanged.
    void updateTweenAction(float value, const std::string& key) override { values.emplace_back(key, value); }
    std::vector<std::pair<std::string, float>> values;
};

TEST_F(ActionTest, TweenFeedsTheDelegateFromStartToEnd) {
    auto* node = TweenedNode::create();
    // The root's reference keeps the node alive when frame() drains the pool, so node->values can
    // still be read at the end.
    root()->addChild(node);
    node->runAction(ActionTween::create(2, "width", 10, 20));
    frame(0);
    frame(1);
    frame(1);
    using Value = std::pair<std::string, float>;
    EXPECT_EQ(node->values, (std::vector<Value>{{"width", 10}, {"width", 15}, {"width", 20}}));
}

TEST_F(ActionTest, TweenOnANodeWithoutTheInterfaceDoesNothing) {
    Node* node = addNode({1, 2});
    node->runAction(ActionTween::create(1, "width", 0, 5));
    frame(0);
    frame(1);
    EXPECT_EQ(node->getPosition(), Vec2(1, 2));
    // The tween still lasts its full second and is then removed like any other action; it just has
    // nobody to report to.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// [SECTION] Clone and reverse

struct Look {
    // A property added here also needs a line in lookOf and in expectSameLook, or the reverse test
    // will not notice it.
    Vec2 position;
    float scaleX, scaleY, rotation, skewX, skewY;
    std::uint8_t opacity;
    bool visible;
};

// The values are assigned by position, so their order has to match the fields of Look.
Look lookOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(), n->getScaleY(),  n->getRotation(),
            n->getSkewX(),    n->getSkewY(),  n->getOpacity(), n->isVisible()};
}

// Positions, scales and angles get a tolerance because going there and back over many frames adds
// rounding errors. Opacity and visibility are discrete and must match exactly.
void expectSameLook(const Look& a, const Look& b, const std::string& name) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3) << name;
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3) << name;
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5) << name;
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5) << name;
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3) << name;
    EXPECT_NEAR(a.skewX, b.skewX, 1e-3) << name;
    EXPECT_NEAR(a.skewY, b.skewY, 1e-3) << name;
    EXPECT_EQ(a.opacity, b.opacity) << name;
    EXPECT_EQ(a.visible, b.visible) << name;
}

TEST_F(ActionTest, AnActionFollowedByItsReverseRestoresTheNode) {
    const std::vector<Vec2> path{{0, 0}, {30, 40}, {-20, 60}};
    using Make = std::function<FiniteTimeAction*(Node*)>;
    // The factories take the node because TargetedAction needs it when it is built; the others
    // ignore it.
    const std::vector<std::pair<std::string, Make>> cases{
        {"MoveBy",
         [](Node*) {
             return MoveBy::create(1, {30, -40});
         }},
        {"JumpBy",
         [](Node*) {
             return JumpBy::create(1, {30, 10}, 20, 3);
         }},
        {"ScaleBy", [](Node*) { return ScaleBy::create(1, 2, 4); }},
        {"RotateBy", [](Node*) { return RotateBy::create(1, 270); }},
        {"SkewBy", [](Node*) { return SkewBy::create(1, 10, -5); }},
        {"FadeOut", [](Node*) { return FadeOut::create(1); }},
        {"Hide", [](Node*) { return Hide::create(); }},
        {"CardinalSplineBy", [=](Node*) { return CardinalSplineBy::create(1, path, 0.2f); }},
        {"Sequence",
         [](Node*) {
             return Sequence::create(MoveBy::create(1, {10, 0}), ScaleBy::create(1, 2), nullptr);
         }},
        {"Spawn",
         [](Node*) {
             return Spawn::create(MoveBy::create(1, {10, 0}), RotateBy::create(2, 90), nullptr);
         }},
        {"Repeat",
         [](Node*) {
             return Repeat::create(MoveBy::create(0.5f, {5, 5}), 3);
         }},
        {"EaseIn",
         [](Node*) {
             return EaseIn::create(MoveBy::create(1, {10, 20}), 3);
         }},
        {"TargetedAction",
         [](Node* n) {
             return TargetedAction::create(n, MoveBy::create(1, {5, 5}));
         }},
        {"Blink", [](Node*) { return Blink::create(1, 3); }},
    };
    for (const auto& [name, make] : cases) {
        Node* node = addNode({50, 60});
        const Look before = lookOf(node);
        FiniteTimeAction* action = make(node);
        FiniteTimeAction* back = action->reverse();
        // Stops before a null reverse is handed to Sequence.
        ASSERT_NE(back, nullptr) << name;
        node->runAction(Sequence::create(action, back, nullptr));
        // The first step counts no time, so 299 frames give about 4.98 s. The longest pairs,
        // Sequence and Spawn with 2 s each way, need 4 s; a longer case needs more frames.
        for (int i = 0; i < 300; ++i) frame(1 / 60.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << name;
        // Only the end state is compared, so the way back itself, such as the height of a jump, is
        // not covered here.
        expectSameLook(lookOf(node), before, name);
    }
}

TEST_F(ActionTest, ActionsWithoutAReverseSayNull) {
    // These actions are held by plain pointers, which works because no frame() runs in this test
    // and so nothing drains the pool. The "To" kinds know only their target, ScaleBy 0 would need
    // a factor of 1 / 0, and a container with one such child has no reverse either.
    const std::vector<std::pair<const char*, FiniteTimeAction*>> cases{
        {"MoveTo", MoveTo::create(1, {})},
        {"JumpTo", JumpTo::create(1, {}, 1, 1)},
        {"ScaleTo", ScaleTo::create(1, 2)},
        {"ScaleBy 0", ScaleBy::create(1, 0)},
        {"RotateTo", RotateTo::create(1, 2)},
        {"SkewTo", SkewTo::create(1, 2, 2)},
        {"TintTo", TintTo::create(1, 1, 2, 3)},
        {"FadeTo", FadeTo::create(1, 2)},
        {"RemoveSelf", RemoveSelf::create()},
        {"Sequence holding a MoveTo",
         Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {}), nullptr)},
        {"Spawn holding a ScaleTo", Spawn::create(MoveBy::create(1, {}), ScaleTo::create(1, 1), nullptr)},
        {"Repeat of a FadeTo", Repeat::create(FadeTo::create(1, 0), 2)},
        {"EaseIn of a MoveTo", EaseIn::create(MoveTo::create(1, {}), 2)},
    };
    for (const auto& [name, action] : cases) EXPECT_EQ(action->reverse(), nullptr) << name;
}

TEST_F(ActionTest, CloneIsAnIndependentCopyThatBehavesTheSame) {
    // The parts last 1, 1, 0.5 and 1 s, so 3.5 s in all. The 40 frames below give 3.9 s of counted
    // time, enough for both to be done.
    RefPtr<FiniteTimeAction> original(Sequence::create(
        MoveBy::create(1, {10, 0}), Spawn::create(ScaleTo::create(1, 2), FadeTo::create(0.5f, 100), nullptr),
        Repeat::create(RotateBy::create(0.25f, 90), 2),
        EaseElasticOut::create(JumpBy::create(1, {0, 5}, 3, 2)), nullptr));
    RefPtr<FiniteTimeAction> copy(original->clone());
    ASSERT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    Node* a = addNode({1, 1});
    Node* b = addNode({1, 1});
    a->runAction(original.get());
    b->runAction(copy.get());
    for (int i = 0; i < 40; ++i) {
        // One frame steps both actions, so a child shared between original and copy would be
        // advanced or retargeted twice and the two nodes would drift apart. Equal steps mean equal
        // arithmetic, which is why the values can be compared exactly.
        frame(0.1f);
        const Look la = lookOf(a), lb = lookOf(b);
        EXPECT_EQ(la.position, lb.position);
        EXPECT_EQ(la.scaleX, lb.scaleX);
        EXPECT_EQ(la.rotation, lb.rotation);
        EXPECT_EQ(la.opacity, lb.opacity);
    }
    EXPECT_TRUE(original->isDone());
    EXPECT_TRUE(copy->isDone());
}

}  // namespace
}  // namespace action_test
