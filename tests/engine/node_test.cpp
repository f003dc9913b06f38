// Scene-graph nodes and layers: child order, tag lookup, transforms and coordinate conversion, bounding
// boxes, lifecycle with removal, colour layers and opacity cascading.
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Rect;
using engine::Vec2;

// The director is reached through a shared instance. Resetting it after each test keeps a scene
// run by one test from reaching the next.
class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::resetInstance(); }
};

// A node that runs a hook when it leaves its parent (in onExit or cleanup), as game nodes do.
class HookNode : public Node {
public:
    // Either hook may stay empty. Calling an empty std::function throws, so both overrides test it
    // first.
    std::function<void(HookNode*)> onExitHook, onCleanupHook;
    // The base class exits first, so the hook sees a node that has already left the stage but
    // still has its parent. The hooks below rely on that when they call getParent() without a null
    // check.
    void onExit() override {
        Node::onExit();
        if (onExitHook) onExitHook(this);
    }
    void cleanup() override {
        Node::cleanup();
        if (onCleanupHook) onCleanupHook(this);
    }
    static HookNode* create() { return engine::createAutoreleased<HookNode>(); }
};

std::vector<int> tags(const Node& parent) {
    std::vector<int> result;
    for (const Node* child : parent.getChildren()) result.push_back(child->getTag());
    return result;
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// With z values 1, -1, 0, 1, 0 for tags 1 to 5, tag 2 comes first, then 3 and 5 at z 0, then 1 and
// 4 at z 1. Equal z keeps the order of arrival.
TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndReorderingArrivesAnew) {
    Node* parent = Node::create();
    const int zs[] = {1, -1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) parent->addChild(Node::create(), zs[i], i + 1);
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 5, 1, 4}));

    parent->reorderChild(parent->getChildByTag(1), 1);  // same z: moves behind its equals
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 5, 4, 1}));
    parent->getChildByTag(2)->setLocalZOrder(2);
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 5, 4, 1, 2}));
}

TEST_F(NodeTest, TagAndNameLookupFindTheFirstChildInDrawingOrder) {
    Node* parent = Node::create();
    Node* above = Node::create();
    Node* below = Node::create();
    parent->addChild(above, 5, 7);
    parent->addChild(below, -5, 7);
    // Both children carry tag 7. The one added second wins because its z of -5 puts it first in
    // drawing order.
    EXPECT_EQ(parent->getChildByTag(7), below);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // The lookup follows every later change: reordering, a child's new tag, removal, a new child.
    below->setLocalZOrder(9);
    EXPECT_EQ(parent->getChildByTag(7), above);
    above->setTag(8);
    EXPECT_EQ(parent->getChildByTag(7), below);
    EXPECT_EQ(parent->getChildByTag(8), above);
    parent->removeChild(below);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    Node* late = Node::create();
    parent->addChild(late, -1, 8);
    // The older child with tag 8 is still there at z 5, so the new one at z -1 has to take over as
    // the first match.
    EXPECT_EQ(parent->getChildByTag(8), late);

    Node* named = Node::create();
    parent->addChild(named, 0, "panel");
    EXPECT_EQ(parent->getChildByName("panel"), named);
    parent->removeChildByName("panel");
    EXPECT_EQ(parent->getChildByName("panel"), nullptr);
}

// The lookup kept up to date child by child agrees with a scan of the children in drawing order
// through a long mixed run of additions, removals, new tags and new orders with many shared tags.
TEST_F(NodeTest, TagLookupAgreesWithAScanThroughManyChanges) {
    Node* parent = Node::create();
    // The fixed seed repeats the same run every time, so a reported step number can be reproduced.
    // Unsigned arithmetic wraps, which the generator depends on.
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator that wraps at a power of two repeat after very few steps,
        // the lowest one simply alternating, so they are dropped before the remainder is taken.
        return (state >> 8) % bound;
    };
    // The reference answer: a plain walk that keeps no state between calls and so cannot go stale.
    auto scan = [parent](int tag) -> Node* {
        for (Node* child : parent->getChildren())
            if (child->getTag() == tag) return child;
        return nullptr;
    };
    for (int step = 0; step < 2000; ++step) {
        const auto& children = parent->getChildren();
        // An empty parent must not reach next(), where a bound of 0 would divide by zero. The
        // cases that need a child then do nothing.
        Node* some = children.empty() ? nullptr : children[next(static_cast<std::uint32_t>(children.size()))];
        const int tag = static_cast<int>(next(6));
        // Every third step draws from five cases instead of four, and case 4 is a second way to
        // add. Additions therefore outnumber removals on average, and the list grows instead of
        // hovering near empty.
        switch (next(step % 3 == 0 ? 5 : 4)) {
            case 0:
            case 4:
                parent->addChild(Node::create(), static_cast<int>(next(3)), tag);
                break;
            case 1:
                if (some) some->removeFromParent();
                break;
            case 2:
                if (some) some->setTag(tag);
                break;
            case 3:
                if (some) some->setLocalZOrder(static_cast<int>(next(3)));
                break;
        }
        // Children get tags 0 to 5, while the probe runs from 0 to 6, so 6 also tests the lookup
        // of a tag that no child has.
        const int probe = static_cast<int>(next(7));
        // Looking up only on even steps lets two changes pile up between lookups, so an update
        // that works only right after a single change is caught too.
        if (step % 2 == 0) ASSERT_EQ(parent->getChildByTag(probe), scan(probe)) << "step " << step;
    }
}

struct ConversionCase {
    const char* name;
    Vec2 anchor;
    bool ignoreAnchor;
    float scaleX, scaleY, rotation;
    // One and the same point in both spaces, so each case checks the conversion in both
    // directions.
    Vec2 localPoint, worldPoint;
    Rect boundingBox;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeConversion : public NodeTest, public ::testing::WithParamInterface<ConversionCase> {};

// A 100 x 50 node at (100, 100), with no parent: its parent space is the world.
TEST_P(NodeConversion, MapsBetweenNodeAndWorldSpace) {
    const ConversionCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setPosition(100, 100);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);

    expectNear(node->convertToWorldSpace(c.localPoint), c.worldPoint);
    expectNear(node->convertToNodeSpace(c.worldPoint), c.localPoint);
    // The AR variant measures from the anchor, so the anchor's offset is taken off first. For
    // CentredAnchor, (0, 0) becomes (-50, -25) and must still land on (50, 75).
    expectNear(node->convertToWorldSpaceAR(c.localPoint - node->getAnchorPointInPoints()), c.worldPoint);
    // The box is upright in the parent's space, so a quarter turn swaps the sides: 100 x 50
    // becomes 50 x 100.
    Rect box = node->getBoundingBox();
    expectNear(box.origin, c.boundingBox.origin);
    EXPECT_NEAR(box.size.width, c.boundingBox.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.boundingBox.size.height, 1e-3f);
}

// ScaledAboutAnchor shows how the numbers arise: the anchor stays at (100, 100), and the
// bottom-left corner lies half the scaled size away, at 100 - 0.5 * 100 * 2 = 0 and 100 - 0.5 * 50
// * 3 = 25. The trailing function turns each case name into part of the test name, so names must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeConversion,
    ::testing::Values(
        ConversionCase{"BottomLeftAnchor", {0, 0}, false, 1, 1, 0, {0, 0}, {100, 100}, {100, 100, 100, 50}},
        ConversionCase{"CentredAnchor", {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {50, 75}, {50, 75, 100, 50}},
        ConversionCase{"IgnoredAnchor", {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {100, 100}, {100, 100, 100, 50}},
        ConversionCase{"ScaledAboutAnchor", {0.5f, 0.5f}, false, 2, 3, 0, {0, 0}, {0, 25}, {0, 25, 200, 150}},
        ConversionCase{"FlippedX", {0, 0}, false, -1, 1, 0, {10, 0}, {90, 100}, {0, 100, 100, 50}},
        // Clockwise with y up: the right-hand middle point swings down below the anchor.
        ConversionCase{
            "Rotated90AboutCentre", {0.5f, 0.5f}, false, 1, 1, 90, {100, 25}, {100, 50}, {75, 50, 50, 100}},
        ConversionCase{
            "Rotated90AboutCorner", {0, 0}, false, 1, 1, 90, {0, 10}, {110, 100}, {100, 0, 50, 100}},
        ConversionCase{"Rotated180", {0.5f, 0.5f}, false, 1, 1, 180, {0, 0}, {150, 125}, {50, 75, 100, 50}}),
    [](const ::testing::TestParamInfo<ConversionCase>& param) { return param.param.name; });

TEST_F(NodeTest, ConversionComposesParentTransforms) {
    Node* parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(5, 0);
    parent->addChild(child);
    // The child's origin is 5 units along the parent's x axis, which points down after the rotation.
    expectNear(child->convertToWorldSpace({0, 0}), {10, 0});
    expectNear(child->convertToNodeSpace({10, 0}), {0, 0});
    // The point is (6, 0) in the parent, (12, 0) after scaling and (0, -12) after the clockwise
    // turn. Adding the parent's position (10, 10) gives (10, -2).
    expectNear(child->convertToWorldSpace({1, 0}), {10, -2});
}

TEST_F(NodeTest, AddingToARunningParentEntersAndRemovalWithCleanupUnschedules) {
    Director* director = Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);

    Node* child = Node::create();
    // The test uses the child across frames and after its removal from the scene, when no parent
    // holds it. This reference keeps it alive until the release at the end.
    child->retain();
    int updates = 0;
    child->schedule([&](float) { ++updates; }, "tick");
    director->mainLoop(0.1f);
    EXPECT_EQ(updates, 0) << "a node off the stage is paused";

    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    director->mainLoop(0.1f);
    EXPECT_EQ(updates, 1);

    // Without cleanup the child only pauses: its callback stays scheduled but does not run in the
    // next frame, so the count remains 1.
    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_TRUE(child->isScheduled("tick"));
    director->mainLoop(0.1f);
    EXPECT_EQ(updates, 1);

    scene->addChild(child);
    // The plain removal does clean up, which drops the callback. That also ends the use of the
    // captured local counter.
    child->removeFromParent();
    EXPECT_FALSE(child->isScheduled("tick"));
    child->release();
}

// removeChild used to remember the child's index across the child's own exit and cleanup calls; a
// hook that sorted or edited the parent's children then made it erase the wrong child.
TEST_F(NodeTest, RemovalSurvivesAChildThatLooksAtItsSiblingsWhileLeaving) {
    Node* parent = Node::create();
    HookNode* leaving = HookNode::create();
    leaving->onCleanupHook = [](HookNode* self) { self->getParent()->getChildByTag(99); };  // sorts siblings
    parent->addChild(leaving, 0, 1);
    parent->addChild(Node::create(), -1, 2);  // arrives later with a lower z: the children need sorting

    // On arrival the leaving child has index 0. Once the hook's lookup sorts the children, tag 2
    // at z -1 takes index 0, so erasing by the earlier index would remove the wrong node.
    parent->removeChild(leaving);
    EXPECT_EQ(tags(*parent), std::vector<int>{2});
    EXPECT_EQ(leaving->getParent(), nullptr);
}

TEST_F(NodeTest, RemovalSurvivesAChildThatRemovesASiblingWhileLeaving) {
    Director* director = Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    // The parent goes into a running scene because the hook hangs on onExit, which belongs to
    // leaving the stage, unlike the cleanup hook in the test above.
    director->runWithScene(scene);
    director->mainLoop(0);
    Node* parent = Node::create();
    scene->addChild(parent);
    parent->addChild(Node::create(), 0, 1);
    HookNode* leaving = HookNode::create();
    leaving->onExitHook = [](HookNode* self) {
        if (Node* sibling = self->getParent()->getChildByTag(1)) sibling->removeFromParent();
    };
    parent->addChild(leaving, 0, 2);
    parent->addChild(Node::create(), 0, 3);

    // Tag 2 starts at index 1. Its hook removes tag 1, which shifts it to index 0 and puts tag 3
    // at index 1, so the position must be found after the hook has run.
    parent->removeChildByTag(2);
    EXPECT_EQ(tags(*parent), std::vector<int>{3});

    parent->addChild(Node::create(), 0, 4);
    HookNode* last = HookNode::create();
    last->onExitHook = [](HookNode* self) { self->getParent()->removeChildByTag(3); };
    parent->addChild(last, 0, 5);
    // The hook of the last child edits the same list while it is being emptied. Its request to
    // remove tag 3 must do no harm whether that child is still there or already gone.
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenSwitchedOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    // The child's own opacity is kept apart from the displayed one, so it comes back in full once
    // the parent is opaque.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setOpacity(0);
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "a removed child no longer takes its parent's opacity";
}

TEST_F(NodeTest, LayersCoverTheDesignAreaAndColourLayersKeepTheirColour) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getWinSize());
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 720, 1280)) << "placed by its bottom-left corner";

    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, 128});
    EXPECT_EQ(dim->getContentSize(), (engine::Size{720, 1280}));
    EXPECT_EQ(dim->getColor4B(), (engine::Color4B{0, 0, 0, 128}));
    // The fourth colour component doubles as the opacity of the layer.
    EXPECT_EQ(dim->getDisplayedOpacity(), 128);
    Node* panel = Node::create();
    dim->addChild(panel);
    EXPECT_EQ(panel->getDisplayedOpacity(), 255) << "a dimming layer does not dim what is placed on it";

    engine::LayerColor* box = engine::LayerColor::create({10, 20, 30, 40}, 200, 100);
    EXPECT_EQ(box->getContentSize(), (engine::Size{200, 100}));
    EXPECT_EQ(box->getColor(), (engine::Color3B{10, 20, 30}));
    // A negative width is raised to 0, while the valid height is kept.
    EXPECT_EQ(engine::LayerColor::create({}, -5, 100)->getContentSize(), (engine::Size{0, 100}));
}

}  // namespace

namespace {

TEST(NodeMisuse, SecondParentAndNullChildAreRefused) {
    // The RefPtrs hold both parents through the drain at the end of the test, and the first parent
    // holds the child.
    engine::RefPtr<engine::Node> first = engine::Node::create();
    engine::RefPtr<engine::Node> second = engine::Node::create();
    engine::Node* child = engine::Node::create();
    first->addChild(child, 0, 5);
    second->addChild(child, 0, 6);
    EXPECT_EQ(child->getParent(), first.get());
    // The refused call must change nothing at all, so the child keeps tag 5 instead of taking the
    // 6 passed with it.
    EXPECT_EQ(child->getTag(), 5);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    second->addChild(nullptr);
    second->addChild(nullptr, 3, 4);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    second->reorderChild(child, 9);  // not its child: ignored
    EXPECT_EQ(child->getLocalZOrder(), 0);
    // Gives up the pool's references here, since this test uses no fixture and runs no frame.
    engine::AutoreleasePool::current().drain();
}

}  // namespace
