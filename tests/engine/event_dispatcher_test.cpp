// The event dispatcher: touch routing order, claiming and swallowing, covered and paused scenes and
// nodes, changes made during a dispatch, custom events, and the disabled dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::EventCustom;
using engine::EventDispatcher;
using engine::EventListenerTouchOneByOne;
using engine::EventTouch;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Touch;
using engine::Vec2;

using Log = std::vector<std::string>;

// Every listener built by the helpers here writes "name:event" strings into the shared log, so a
// test can compare the whole order of calls with one expected list. Routing is the dispatcher's
// work alone; the fixture only feeds it one Touch object through its phases.
class EventDispatcherTest : public ::testing::Test {
protected:
    // The zero-length frame runs before any test sends a touch, as scene changes asked of the
    // director are carried out by its main loop.
    void SetUp() override {
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0);
        touch->release();  // the RefPtr holds the only reference
    }
    // The director is a singleton, so its scene and the dispatcher's listeners would leak into the
    // next test. The next fixture object fetches a new instance through its own director member.
    void TearDown() override { Director::resetInstance(); }

    EventDispatcher& dispatcher() { return *director->getEventDispatcher(); }

    // Hands back a borrowed pointer: the parent's reference keeps the node alive, so the pointer
    // must not be used once the node is removed and freed. Nodes with equal z are drawn in the
    // order they were added.
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Builds a listener without registering it. The callbacks copy the name because callers pass
    // temporaries that are gone long before a touch arrives. The value of claim is what
    // onTouchBegan returns, and it decides whether the moved, ended and cancelled callbacks can
    // run at all.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*, engine::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, engine::Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, engine::Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, engine::Event*) {
            log.push_back(name + ":cancelled");
        };
        return listener;
    }

    // The priority follows the node's place in the drawing order. With the defaults the listener
    // hears only the start of a touch and leaves it to the listeners below.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = false,
                                       bool swallow = false) {
        EventListenerTouchOneByOne* listener = recorder(name, claim, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Lower numbers run first. Negative priorities come before the listeners bound to nodes, zero
    // and positive ones after them.
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claim = false,
                                            bool swallow = false) {
        EventListenerTouchOneByOne* listener = recorder(name, claim, swallow);
        dispatcher().addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // The same Touch object with id 0 serves for all phases, because claims are kept as Touch
    // pointers and a new object would match none of them. Only Began passes true, which sets the
    // start point again.
    void send(EventTouch::Phase phase, Vec2 point = {}) {
        touch->setTouchInfo(0, point, phase == EventTouch::Phase::Began);
        dispatcher().dispatchTouch(phase, touch.get());
    }
    void down() { send(EventTouch::Phase::Began); }
    void move() { send(EventTouch::Phase::Moved); }
    void up() { send(EventTouch::Phase::Ended); }
    // Empties the log as it returns it, so each expectation sees only the events since the
    // previous call.
    Log takeLog() { return std::exchange(log, {}); }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    RefPtr<Touch> touch{new Touch};
    Log log;
};

// Touch order is the drawing order reversed. The nodes are drawn under, scene, below, parent,
// above, sibling: a child with negative z goes before its own parent, the others after it. Read
// backwards, that gives the middle of the expected list.
TEST_F(EventDispatcherTest, BeganGoesToFixedNegativeThenTopmostDrawnNodeFirstThenFixedRest) {
    Node* parent = addNode(scene);
    Node* below = addNode(parent, -1);
    Node* above = addNode(parent, 1);
    Node* sibling = addNode(scene);  // same z as parent, added later: drawn over the parent's subtree
    Node* under = addNode(scene, -3);
    listen(below, "below");
    listen(parent, "parent");
    listen(parent, "parent second");  // listeners of one node keep the order they were added in
    listen(above, "above");
    listen(sibling, "sibling");
    listen(under, "under");
    listen(scene, "scene");
    listenFixed(2, "fixed 2");
    listenFixed(0, "fixed 0");
    listenFixed(-1, "fixed -1");
    listenFixed(-5, "fixed -5");

    down();
    EXPECT_EQ(takeLog(), (Log{"fixed -5:began", "fixed -1:began", "sibling:began", "above:began",
                              "parent:began", "parent second:began", "below:began", "scene:began",
                              "under:began", "fixed 0:began", "fixed 2:began"}));

    sibling->setLocalZOrder(-1);  // the order follows the graph as it is now
    // Sibling at z -1 is now drawn before the scene but after under at -3. It moves from index 2
    // to index 7, just behind scene at 6, and above takes its old place.
    down();
    Log order = takeLog();
    EXPECT_EQ(order[2], "above:began");
    EXPECT_EQ(order[7], "sibling:began");
}

// Bottom is willing to claim but hears nothing, since middle both claims and swallows. Top hears
// the start first, declines it, and so gets neither the move nor the end.
TEST_F(EventDispatcherTest, ClaimersAloneHearMovesAndEndsAndASwallowerHidesTheTouchBelowIt) {
    Node* bottom = addNode(scene);
    Node* middle = addNode(scene);
    Node* top = addNode(scene);
    listen(bottom, "bottom", true);
    listen(middle, "middle", true, true);
    auto* topListener = listen(top, "top", false);

    down();
    move();
    up();
    EXPECT_EQ(takeLog(), (Log{"top:began", "middle:began", "middle:moved", "middle:ended"}));
    EXPECT_TRUE(topListener->claimedTouches().empty());

    auto* fixedFirst = listenFixed(-1, "fixed", true);  // claims without swallowing: the rest still hear
    down();
    EXPECT_EQ(fixedFirst->claimedTouches(), std::vector<Touch*>{touch.get()});
    // A cancel reaches the claimers just as an end would and also clears their lists. Top stays
    // silent because it never claimed.
    send(EventTouch::Phase::Cancelled);
    EXPECT_EQ(takeLog(),
              (Log{"fixed:began", "top:began", "middle:began", "fixed:cancelled", "middle:cancelled"}));
    EXPECT_TRUE(fixedFirst->claimedTouches().empty());
}

// The stopper neither claims nor swallows, so the silence of the listener below can only come from
// stopPropagation. Replacing the callback after registration works because the listener's current
// callback is the one called.
TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    Node* top = addNode(scene);
    listen(addNode(scene, -1), "below", true);
    auto* stopper = listen(top, "stopper");
    stopper->onTouchBegan = [this](Touch*, engine::Event* event) {
        log.push_back("stopper:began");
        event->stopPropagation();
        return false;
    };
    down();
    EXPECT_EQ(takeLog(), Log{"stopper:began"});
}

// No touch is claimed here, so each down is routed afresh to whichever scene is running at that
// moment.
TEST_F(EventDispatcherTest, ScenesCoveredByAPushedSceneHearNothing) {
    listen(addNode(scene), "below");
    Scene* pushed = Scene::create();
    listen(addNode(pushed), "pushed");
    director->pushScene(pushed);
    down();
    EXPECT_EQ(takeLog(), Log{"below:began"}) << "the push takes effect at the next frame";

    director->mainLoop(0);
    down();
    EXPECT_EQ(takeLog(), Log{"pushed:began"});

    // Like the push, the pop is followed by a frame before the uncovered scene is expected to hear
    // touches again.
    director->popScene();
    director->mainLoop(0);
    down();
    EXPECT_EQ(takeLog(), Log{"below:began"});
}

// Four nodes set the cases apart: one paused, one without a parent, one entered but in a scene the
// director does not run, and one that qualifies.
TEST_F(EventDispatcherTest, PausedNodesAndNodesOffTheRunningSceneAreSkipped) {
    Node* node = addNode(scene);
    listen(node, "paused");
    node->pause();
    Node* loose = Node::create();
    listen(loose, "loose");
    Scene* elsewhere = Scene::create();  // entered by hand, never run by the director
    // Entering the scene by hand makes its nodes active, which shows that being entered is not
    // enough: the node must belong to the running scene.
    elsewhere->onEnter();
    listen(addNode(elsewhere), "elsewhere");
    listen(addNode(scene), "live");
    down();
    EXPECT_EQ(takeLog(), Log{"live:began"});

    node->resume();
    down();
    // Live comes first because it was added after the resumed node at the same z and is therefore
    // drawn over it.
    EXPECT_EQ(takeLog(), (Log{"live:began", "paused:began"}));
    // The director never ran this scene, so the test itself has to undo the entry it made.
    elsewhere->onExit();
    elsewhere->cleanup();
}

// The listener gets no cancel when its node is paused: the log holds only the start. The claim is
// dropped all the same, so resuming the node does not bring the old touch back.
TEST_F(EventDispatcherTest, AClaimerPausedDuringATouchLetsGoOfIt) {
    Node* node = addNode(scene);
    auto* listener = listen(node, "node", true);
    down();
    node->pause();
    move();
    up();
    EXPECT_EQ(takeLog(), Log{"node:began"});
    EXPECT_TRUE(listener->claimedTouches().empty());

    node->resume();
    move();  // a move that does not belong to a touch it claimed
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringADispatchAreNotCalledAndAddedOnesWaitForTheNext) {
    Node* top = addNode(scene);
    Node* bottom = addNode(scene, -1);
    auto* victim = listen(bottom, "victim", true);
    auto* remover = listen(top, "remover", true);
    EventListenerTouchOneByOne* added = nullptr;
    // Both changes hit listeners that come later in the order being walked: victim at z -1 and
    // added at z -2. A dispatcher that read its live list would skip the first but wrongly call
    // the second in this same pass.
    remover->onTouchBegan = [&](Touch*, engine::Event*) {
        log.push_back("remover:began");
        dispatcher().removeEventListener(victim);
        // The guard keeps the second touch from adding another listener, which would change the
        // list expected below.
        if (!added) added = listen(addNode(scene, -2), "added");
        return true;
    };
    down();
    up();
    EXPECT_EQ(takeLog(), (Log{"remover:began", "remover:ended"}));

    down();
    EXPECT_EQ(takeLog(), (Log{"remover:began", "added:began"}));
    EXPECT_TRUE(added->isRegistered());
}

TEST_F(EventDispatcherTest, AListenerMayRemoveAndFreeItsOwnNodeAndOthers) {
    // Reports its own destruction through a flag in the test, so the callback can tell a freed
    // node from one merely detached. The flag pointer must be set before the node can die, as the
    // destructor writes through it unconditionally.
    struct MortalNode : Node {
        bool* freed = nullptr;
        ~MortalNode() override { *freed = true; }
    };
    bool doomedFreed = false, topFreed = false;
    auto* top = engine::createAutoreleased<MortalNode>();
    top->freed = &topFreed;
    scene->addChild(top, 2);
    auto* doomed = engine::createAutoreleased<MortalNode>();
    doomed->freed = &doomedFreed;
    scene->addChild(doomed, 1);
    listen(doomed, "doomed");
    listen(addNode(scene, 0), "survivor", true);
    auto* killer = listen(top, "killer", true);
    // Doomed is next in the order when it is freed, so the dispatcher must not touch it
    // afterwards. The callback itself keeps running after its own node is gone and uses only the
    // test's variables, not the node.
    killer->onTouchBegan = [&](Touch*, engine::Event*) {
        log.push_back("killer:began");
        doomed->removeFromParent();  // freed here: the scene held its only reference
        top->removeFromParent();     // and so is the node of the listener being called
        log.push_back(doomedFreed && topFreed ? "both freed" : "still alive");
        return true;
    };
    // Creation leaves a reference in the autorelease pool. Without this drain the nodes would
    // outlive removeFromParent and the log would say "still alive".
    engine::AutoreleasePool::current().drain();
    down();
    // Killer claimed the touch, but its node has gone, so the survivor alone hears the rest.
    move();
    up();
    EXPECT_EQ(takeLog(),
              (Log{"killer:began", "both freed", "survivor:began", "survivor:moved", "survivor:ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// Moves and ends go to the listeners whose claimedTouches list holds the touch, so editing those
// lists hands it over. Scroller cannot have claimed it by itself, since button swallowed the
// start.
TEST_F(EventDispatcherTest, AClaimedTouchCanBeHandedToAnotherListener) {
    Node* button = addNode(scene, 1);
    Node* scroller = addNode(scene, 0);
    auto* buttonListener = listen(button, "button", true, true);
    auto* scrollerListener = listen(scroller, "scroller", true);
    // The two moves give one "button:moved" and one "scroller:moved": the move that does the
    // handing over stops at the button, and scroller hears from the next one on.
    buttonListener->onTouchMoved = [&](Touch* t, engine::Event*) {
        log.push_back("button:moved");
        std::erase(buttonListener->claimedTouches(), t);
        scrollerListener->claimedTouches().push_back(t);
    };
    down();
    move();
    move();
    up();
    EXPECT_EQ(takeLog(), (Log{"button:began", "button:moved", "scroller:moved", "scroller:ended"}));
}

TEST_F(EventDispatcherTest, RemovingAndPausingByTargetCanReachTheSubtree) {
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    listen(parent, "parent");
    listen(child, "child");
    EXPECT_EQ(dispatcher().getListenersForTarget(child).size(), 1u);

    // The flag true extends the call to child, whose listener would otherwise still answer.
    dispatcher().pauseEventListenersForTarget(parent, true);
    down();
    EXPECT_TRUE(takeLog().empty());
    // Resumed before the removal, so that the second silence is due to the removal and not to a
    // leftover pause.
    dispatcher().resumeEventListenersForTarget(parent, true);
    dispatcher().removeEventListenersForTarget(parent, true);
    down();
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(dispatcher().getListenersForTarget(child).empty());
}

// Switching off is tried at both levels, first the one listener and then the whole dispatcher, for
// touches and custom events alike.
TEST_F(EventDispatcherTest, DisabledListenersAndADisabledDispatcherDeliverNothing) {
    auto* listener = listen(addNode(scene), "node", true);
    int customs = 0;
    dispatcher().addCustomEventListener("ping", [&](EventCustom*) { ++customs; });
    listener->setEnabled(false);
    down();
    EXPECT_TRUE(takeLog().empty());

    listener->setEnabled(true);
    dispatcher().setEnabled(false);
    down();
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(customs, 0);
    // The count ends at 1, not 2: an event sent while the dispatcher is off is dropped, not kept
    // for later. The registration itself survives.
    dispatcher().setEnabled(true);
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(customs, 1);
}

// Listeners are registered in an order unlike the expected one, so only priority can explain the
// result. The one added by addCustomEventListener runs after the node's, in the place of fixed
// priority 1.
TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameInPriorityOrder) {
    Log heard;
    int payload = 42;
    dispatcher().addCustomEventListener("ping", [&](EventCustom* e) {
        // User data travels as an untyped pointer, so sender and listener must agree on the type;
        // here it points at payload, which outlives the dispatch.
        heard.push_back("fixed 1 got " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher().addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create("ping", [&](EventCustom*) { heard.push_back("fixed -1"); }), -1);
    Node* node = addNode(scene);
    dispatcher().addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("ping",
                                            [&](EventCustom* e) {
                                                heard.push_back(
                                                    e->getCurrentTarget() == node ? "node" : "wrong target");
                                            }),
        node);
    dispatcher().addCustomEventListener("pong", [&](EventCustom* e) { heard.push_back(e->getEventName()); });

    dispatcher().dispatchCustomEvent("ping", &payload);
    EXPECT_EQ(heard, (Log{"fixed -1", "node", "fixed 1 got 42"}));

    heard.clear();
    // Pausing a node silences its custom listeners too, while those with a fixed priority carry
    // on.
    node->pause();
    dispatcher().removeCustomEventListeners("pong");
    dispatcher().dispatchCustomEvent("pong");
    dispatcher().dispatchCustomEvent("ping", &payload);
    EXPECT_EQ(heard, (Log{"fixed -1", "fixed 1 got 42"}));
}

// A clone takes over the callbacks and the swallow flag but not the registration, so it can be
// added on its own.
TEST_F(EventDispatcherTest, ListenersCanBeClonedAndAddedOnceOnly) {
    auto* original = listen(addNode(scene), "original", true, true);
    EventListenerTouchOneByOne* copy = original->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    dispatcher().addEventListenerWithFixedPriority(original, 1);  // already added: ignored
    EXPECT_EQ(original->getFixedPriority(), 0);

    // The copied callback still logs the name "original". A single entry therefore means that one
    // of the two was called, and priority -1 puts the copy ahead of the node.
    dispatcher().addEventListenerWithFixedPriority(copy, -1);
    down();
    EXPECT_EQ(takeLog(), Log{"original:began"}) << "the swallowing copy runs first and hides the touch";
}

// Passing true starts the touch at (10, 20); each later call moves the current point into the
// previous one. The delta covers the last step only: (18, 30) minus (15, 28) is (3, 2).
TEST(Touch, KeepsStartPreviousAndCurrentPoints) {
    RefPtr<Touch> touch(new Touch);
    touch->release();
    touch->setTouchInfo(3, {10, 20}, true);
    touch->setTouchInfo(3, {15, 28}, false);
    touch->setTouchInfo(3, {18, 30}, false);
    EXPECT_EQ(touch->getId(), 3);
    EXPECT_EQ(touch->getStartLocation(), (Vec2{10, 20}));
    EXPECT_EQ(touch->getPreviousLocation(), (Vec2{15, 28}));
    EXPECT_EQ(touch->getLocation(), (Vec2{18, 30}));
    EXPECT_EQ(touch->getDelta(), (Vec2{3, 2}));
}

}  // namespace
