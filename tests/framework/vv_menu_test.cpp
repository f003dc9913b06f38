// VVMenu buttons on the real built sheets, driven by touches through the event dispatcher frame by
// frame: the press effect's scales, shifts and timings (and its pixels), the three-node and label
// buttons, callbacks, the disabled state, the newest-scene rule (a button pressed while a push
// transition is under way does not fire), and the hand-over of a drag past 60 units to an enclosing
// scroll view, with a small listener node standing in for the scroll view; vv_eventChangeOwner.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"
#include "widget_fixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

const char* const kStart = "p2-08.png1";  // the popup's START button, 340 x 116 once trimmed

std::string point(Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A plain box of one colour and size.
engine::Sprite* box(Size size, engine::Color3B colour) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(Vec2(), size));
    sprite->setColor(colour);
    return sprite;
}

// A button of three 200 x 100 boxes (normal red, pressed green, disabled grey).
VVMenu* boxButton() {
    return VVMenu::createWithNode(box({200, 100}, {255, 0, 0}), box({200, 100}, {0, 255, 0}),
                                  box({200, 100}, {128, 128, 128}));
}

// What the button tests need of a scroll view: a node with a swallowing one-by-one touch listener of
// scene-graph priority that writes what it hears (world points) into a log.
class ScrollStandIn : public Node, public VVMenuScrollHost {
public:
    static ScrollStandIn* create(Size size, bool clipping, bool accepts, std::vector<std::string>* log) {
        auto* node = new ScrollStandIn;
        node->clipping_ = clipping;
        node->setContentSize(size);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [log, accepts](engine::Touch* t, engine::Event*) {
            log->push_back("began " + point(t->getLocation()));
            return accepts;
        };
        listener->onTouchMoved = [log](engine::Touch* t, engine::Event*) {
            log->push_back("moved " + point(t->getLocation()));
        };
        listener->onTouchEnded = [log](engine::Touch* t, engine::Event*) {
            log->push_back("ended " + point(t->getLocation()));
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, node);
        node->autorelease();
        return node;
    }
    bool isClippingToBounds() const override { return clipping_; }

private:
    bool clipping_ = true;
};

class Button : public widget_test::WidgetScreen {
protected:
    // A running VVScene holding the node, the newest scene as if the scene functions had put it on.
    VVScene* stage(Node* node) {
        VVScene* scene = VVScene::create();
        scene->addChild(node);
        show(scene);
        vv_setNewestSceneForMenu(scene);
        return scene;
    }
    // Counts the button's calls in calls ("selected", "unselected", "fired"), checking the button
    // handed to each callback.
    void record(VVMenu* button) {
        button->setSelectedCallback(
            [this, button](VVMenu* m) { calls.push_back(m == button ? "selected" : "?"); });
        button->setUnselectedCallback(
            [this, button](VVMenu* m) { calls.push_back(m == button ? "unselected" : "?"); });
        button->setMenuCallback([this, button](VVMenu* m) { calls.push_back(m == button ? "fired" : "?"); });
    }
    int fired() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "fired")); }

    engine::HeadlessApplication touches{0.05f};
    std::vector<std::string> calls;
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// [SECTION] Building buttons

TEST_F(Button, ImageButtonShowsOneFrameInThreeNodesAtItsGatePlace) {
    VVMenu* button = VVMenu::createWithImage(kStart, "", "");
    EXPECT_EQ(button->getPosition(), vv_gateGetPositionOfPng1InScreen(kStart));
    EXPECT_EQ(button->getContentSize(), Size(340, 116));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(button->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(button->getItem()->getPosition(), Vec2(170, 58));
    Node* nodes[] = {button->getNormalNode(), button->getSelectedNode(), button->getDisabledNode()};
    EXPECT_NE(nodes[0], nodes[1]);
    EXPECT_NE(nodes[1], nodes[2]);
    EXPECT_NE(nodes[0], nodes[2]);
    for (Node* node : nodes) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), static_cast<engine::Sprite*>(nodes[0])->getTexture());
        EXPECT_EQ(sprite->getTextureRect(), static_cast<engine::Sprite*>(nodes[0])->getTextureRect());
        EXPECT_EQ(node->getPosition(), Vec2(170, 58));
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    EXPECT_FALSE(button->isLabel());
    button->setString("ignored");
    EXPECT_EQ(button->getString(), "");
    EXPECT_EQ(button->getWString(), L"");
    EXPECT_EQ(button->getContentSize(), Size(340, 116));
}

TEST_F(Button, NodeButtonIsAsLargeAsItsLargestNodeAndStartsAtTheVisibleCentre) {
    VVMenu* button = VVMenu::createWithNode(box({100, 40}, {255, 0, 0}), box({60, 90}, {0, 255, 0}), nullptr);
    EXPECT_EQ(button->getPosition(), vv_vsAt(0.5f, 0.5f));
    EXPECT_EQ(button->getContentSize(), Size(100, 90));
    EXPECT_EQ(button->getNormalNode()->getPosition(), Vec2(50, 45));
    EXPECT_EQ(button->getSelectedNode()->getPosition(), Vec2(50, 45));
    EXPECT_EQ(button->getDisabledNode(), nullptr);
    // A missing frame: a button all the same, of no size, and harmless to press.
    VVMenu* missing = VVMenu::createWithImage("no-such-button.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    stage(missing);
    touches.tap(missing->getPosition());
}

TEST_F(Button, LabelButtonChangesAllThreeLabelsAndResizes) {
    VVMenu* button = VVMenu::createWithBMFont("fonts/fnt32.fnt", "OK");
    ASSERT_TRUE(button->isLabel());
    auto* normal = dynamic_cast<VVLabel*>(button->getNormalNode());
    auto* pressed = dynamic_cast<VVLabel*>(button->getSelectedNode());
    auto* disabled = dynamic_cast<VVLabel*>(button->getDisabledNode());
    ASSERT_TRUE(normal && pressed && disabled);
    EXPECT_EQ(normal->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(disabled->getColor(), engine::Color3B(127, 127, 127));
    EXPECT_EQ(normal->getColor(), engine::Color3B(255, 255, 255));
    const Size small = button->getContentSize();
    EXPECT_EQ(small, normal->getContentSize());

    button->setString("CONTINUE");
    for (VVLabel* label : {normal, pressed, disabled}) EXPECT_EQ(label->getString(), "CONTINUE");
    EXPECT_EQ(button->getString(), "CONTINUE");
    const Size large = button->getContentSize();
    EXPECT_GT(large.width, small.width);
    EXPECT_EQ(large, normal->getContentSize());
    EXPECT_EQ(button->getItem()->getPosition(), Vec2(large.width / 2, large.height / 2));
    EXPECT_EQ(normal->getPosition(), Vec2(large.width / 2, large.height / 2));

    button->setWString(L"GO");
    EXPECT_EQ(pressed->getString(), "GO");
    EXPECT_EQ(button->getWString(), L"GO");
    EXPECT_LT(button->getContentSize().width, large.width);
}

// [SECTION] Press effect

// The pressed image grows and shifts over the effect's duration while the finger is down and the
// normal image springs back from there after it lifts. Frames of 0.05 s; an action's first step is
// its start.
TEST_F(Button, PressEffectGrowsShiftsAndSpringsBackOverItsDuration) {
    struct Case {
        const char* name;
        float scale;
        Vec2 offset;
        float duration;
        unsigned halfwayFrames;  // frames after the first step to reach half the duration
    } cases[] = {
        {"defaults: 120 %, (4, -4), 0.15 s", 1.2f, {4, -4}, 0.15f, 0},
        {"1.5, (10, 6), 0.3 s", 1.5f, {10, 6}, 0.3f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VVMenu* button = VVMenu::createWithImage(kStart);
        if (c.halfwayFrames > 0) {
            button->setEffectScale(c.scale);
            button->setEffectOffset(c.offset);
            button->setEffectDuration(c.duration);
        }
        EXPECT_FLOAT_EQ(button->getEffectScale(), c.scale);
        EXPECT_EQ(button->getEffectOffset(), c.offset);
        EXPECT_FLOAT_EQ(button->getEffectDuration(), c.duration);
        EXPECT_TRUE(button->isEffectEnable());
        stage(button);
        Node* normal = button->getNormalNode();
        Node* pressed = button->getSelectedNode();
        const Vec2 centre(170, 58);
        const unsigned framesPerDuration = static_cast<unsigned>(c.duration / 0.05f + 0.5f);

        touches.touchDown(button->getPosition());
        EXPECT_TRUE(pressed->isVisible());
        EXPECT_FALSE(normal->isVisible());
        ASSERT_NE(pressed->getActionByTag(VV_MENU_EFFECT_ACTION_TAG), nullptr);
        touches.runFrames(1 + framesPerDuration / 2);
        if (framesPerDuration % 2 == 0) {  // exactly half way
            EXPECT_FLOAT_EQ(pressed->getScaleX(), 1 + (c.scale - 1) / 2);
            expectNear(pressed->getPosition(), centre + c.offset * 0.5f);
        }
        touches.runFrames(framesPerDuration - framesPerDuration / 2 - 1);
        EXPECT_NE(pressed->getActionByTag(VV_MENU_EFFECT_ACTION_TAG), nullptr) << "done too early";
        touches.runFrames(1);
        EXPECT_EQ(pressed->getActionByTag(VV_MENU_EFFECT_ACTION_TAG), nullptr);
        EXPECT_FLOAT_EQ(pressed->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(pressed->getScaleY(), c.scale);
        expectNear(pressed->getPosition(), centre + c.offset);

        touches.touchUp(button->getPosition());
        EXPECT_TRUE(normal->isVisible());
        EXPECT_FALSE(pressed->isVisible());
        EXPECT_FLOAT_EQ(normal->getScaleX(), c.scale);  // takes over where the pressed image was
        expectNear(normal->getPosition(), centre + c.offset);
        touches.runFrames(1 + framesPerDuration);
        EXPECT_EQ(normal->getActionByTag(VV_MENU_EFFECT_ACTION_TAG), nullptr);
        EXPECT_FLOAT_EQ(normal->getScaleX(), 1);
        EXPECT_FLOAT_EQ(normal->getScaleY(), 1);
        expectNear(normal->getPosition(), centre);
        engine::Director::resetInstance();
    }
}

// The pressed START button as drawn: 120 % of its size, its centre 4 right and 4 down.
TEST_F(Button, PressedButtonIsDrawnLargerAndShifted) {
    VVMenu* button = VVMenu::createWithImage(kStart);
    stage(button);
    auto drawnBox = [this] {
        int minX = WIDTH, maxX = -1, minY = HEIGHT, maxY = -1;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (render_test::near(lastFrame_.pixelAt(x, y), render_test::BACKGROUND, 0)) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                maxY = std::max(maxY, y);
            }
        }
        return engine::Rect(static_cast<float>(minX), static_cast<float>(HEIGHT - 1 - maxY),
                            static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
    };
    const engine::Rect normal = drawnBox();
    touches.touchDown(button->getPosition());
    touches.runFrames(5);
    const engine::Rect pressed = drawnBox();
    EXPECT_NEAR(pressed.size.width, normal.size.width * 1.2f, 2);
    EXPECT_NEAR(pressed.size.height, normal.size.height * 1.2f, 2);
    EXPECT_NEAR(pressed.midX(), normal.midX() + 4, 1);
    EXPECT_NEAR(pressed.midY(), normal.midY() - 4, 1);
    touches.touchUp(button->getPosition());
    touches.runFrames(5);
    EXPECT_EQ(drawnBox(), normal);
}

TEST_F(Button, EffectOffOrDisabledButtonStaysStill) {
    VVMenu* still = boxButton();
    still->setEffectEnable(false);
    record(still);
    stage(still);
    touches.touchDown(still->getPosition());
    touches.runFrames(5);
    EXPECT_TRUE(still->getSelectedNode()->isVisible());
    EXPECT_FLOAT_EQ(still->getSelectedNode()->getScaleX(), 1);
    EXPECT_EQ(still->getSelectedNode()->getPosition(), Vec2(100, 50));
    touches.touchUp(still->getPosition());
    EXPECT_EQ(calls, (std::vector<std::string>{"selected", "unselected", "fired"}));

    calls.clear();
    still->setEnabled(false);
    EXPECT_FALSE(still->isEnabled());
    EXPECT_FALSE(still->getItem()->isEnabled());
    EXPECT_TRUE(still->getDisabledNode()->isVisible());
    EXPECT_FALSE(still->getNormalNode()->isVisible());
    touches.tap(still->getPosition());
    EXPECT_TRUE(calls.empty());
    still->setEnabled(true);
    touches.tap(still->getPosition());
    EXPECT_EQ(fired(), 1);
}

// [SECTION] Newest scene

TEST_F(Button, FiresOnlyInTheNewestScene) {
    VVMenu* button = boxButton();
    record(button);
    VVScene* scene = stage(button);
    VVScene* other = VVScene::create();
    vv_setNewestSceneForMenu(other);  // say, a scene pushed over this one
    touches.tap(button->getPosition());
    EXPECT_EQ(calls, (std::vector<std::string>{"selected", "unselected"}));  // pressed, but did not fire
    vv_setNewestSceneForMenu(nullptr);
    touches.tap(button->getPosition());
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(vv_getNewestSceneForMenu(), scene);  // a first press adopts its scene as the newest
    touches.tap(button->getPosition());
    EXPECT_EQ(fired(), 2);
}

// Scene A: START pushes scene B sliding in from the left; a second button counts. B's button pops.
// Once the push is made B is the newest scene, so A's buttons are dead: a press lifted before the
// transition has even started, one held across the push, and an activation during the transition.
// B fires after its transition; popping makes A the newest again and its buttons fire once the
// slide out is over.
TEST_F(Button, ButtonPressedWhileAPushTransitionRunsDoesNotFire) {
    VVScene* a = VVScene::create();
    VVScene* b = VVScene::create();
    engine::RefPtr<VVScene> keepB(b);  // until pushed
    VVMenu* start = VVMenu::createWithImage(kStart);
    start->setMenuCallback([b](VVMenu*) { vv_scenePushSlideInLeft(b, 0.5f); });
    VVMenu* counter = boxButton();
    counter->setPosition(360, 900);
    record(counter);
    VVMenu* back = boxButton();
    back->setMenuCallback([](VVMenu*) { vv_scenePop(); });
    b->addChild(back);
    a->addChild(start);
    a->addChild(counter);
    show(a);
    vv_setNewestSceneForMenu(a);
    auto settle = [this] {
        touches.runUntil(
            [] {
                return !vv_sceneGetNext() && !dynamic_cast<engine::TransitionScene*>(vv_sceneGetRunning());
            },
            100);
    };

    touches.tap(counter->getPosition());
    EXPECT_EQ(fired(), 1);

    // Two taps handled in one frame: START pushes B, then the counter is tapped before the frame runs.
    touches.touchDown(start->getPosition());
    touches.touchUp(start->getPosition());
    EXPECT_EQ(vv_getNewestSceneForMenu(), b);
    touches.touchDown(counter->getPosition());
    touches.touchUp(counter->getPosition());
    EXPECT_EQ(fired(), 1);

    touches.runFrames(2);
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(vv_sceneGetRunning()), nullptr);
    counter->getItem()->activate();  // as the menu would, were a touch to reach it now
    EXPECT_EQ(fired(), 1);
    settle();
    ASSERT_EQ(vv_sceneGetRunning(), b);

    touches.tap(back->getPosition());  // pops: A slides back in from the right
    EXPECT_EQ(vv_getNewestSceneForMenu(), a);
    settle();
    ASSERT_EQ(vv_sceneGetRunning(), a);
    touches.tap(counter->getPosition());
    EXPECT_EQ(fired(), 2);

    // Held across a push: the finger comes down in A, the push happens, the finger lifts.
    touches.touchDown(counter->getPosition());
    vv_scenePushSlideInLeft(VVScene::create(), 0.5f);
    touches.touchUp(counter->getPosition());
    EXPECT_EQ(fired(), 2);
    EXPECT_TRUE(boxes.empty());
}

// [SECTION] Inside a scroll view

// The stand-in covers world (100..600, 300..700); the button sits at its local (250, 200), world
// (350, 500), 200 x 100. The finger comes down on the button's centre, moves 20 right, then by `to`.
TEST_F(Button, DragPastSixtyUnitsGoesToTheScrollView) {
    struct Case {
        const char* name;
        Vec2 to;  // from the start point
        bool handedOver;
    } cases[] = {
        {"59 across", {59, 0}, false},     {"61 across", {61, 0}, true}, {"42, 42 (59.4)", {42, 42}, false},
        {"43, 43 (60.8)", {43, 43}, true}, {"61 back", {-61, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        calls.clear();
        ScrollStandIn* scroll = ScrollStandIn::create({500, 400}, true, true, &log);
        scroll->setPosition(100, 300);
        VVMenu* button = boxButton();
        button->setPosition(250, 200);
        record(button);
        scroll->addChild(button);
        stage(scroll);
        const Vec2 start(350, 500);

        touches.touchDown(start);
        touches.touchMove(start + Vec2(20, 0));
        touches.touchMove(start + c.to);
        if (!c.handedOver) {
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(button->getItem()->isSelected());
            touches.touchUp(start + c.to);
            EXPECT_EQ(calls, (std::vector<std::string>{"selected", "unselected", "fired"}));
        } else {
            // The scroll view sees the touch begin where it began, then both moves.
            EXPECT_EQ(log, (std::vector<std::string>{"began 350,500", "moved 370,500",
                                                     "moved " + point(start + c.to)}));
            EXPECT_FALSE(button->getItem()->isSelected());
            EXPECT_EQ(calls, (std::vector<std::string>{"selected", "unselected"}));
            touches.touchMove(start + Vec2(0, 100));
            touches.touchUp(start + Vec2(0, 100));
            EXPECT_EQ(log.back(), "ended 350,600");
            EXPECT_EQ(log.size(), 5u);
            EXPECT_EQ(fired(), 0);
        }
        engine::Director::resetInstance();
    }
}

TEST_F(Button, ScrollViewThatDeclinesLeavesTheTouchWithTheButton) {
    std::vector<std::string> log;
    ScrollStandIn* scroll = ScrollStandIn::create({500, 400}, true, false, &log);
    scroll->setPosition(100, 300);
    VVMenu* button = boxButton();
    button->setPosition(250, 200);
    record(button);
    scroll->addChild(button);
    stage(scroll);
    touches.touchDown({350, 500});
    touches.touchMove({370, 500});
    touches.touchMove({440, 500});
    EXPECT_EQ(log, std::vector<std::string>{"began 350,500"});
    EXPECT_TRUE(button->getItem()->isSelected());
    touches.touchUp({440, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"selected", "unselected", "fired"}));
}

// The button reaches 100 past the stand-in's right edge (local x 380..580 of 500).
TEST_F(Button, ClippingScrollViewCutsTouchesOutsideItsRectangle) {
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        std::vector<std::string> log;
        calls.clear();
        ScrollStandIn* scroll = ScrollStandIn::create({500, 400}, clipping, false, &log);
        scroll->setPosition(100, 300);
        VVMenu* button = boxButton();
        button->setPosition(480, 200);
        record(button);
        scroll->addChild(button);
        stage(scroll);
        touches.tap({640, 500});  // on the button, outside the view
        EXPECT_EQ(fired(), clipping ? 0 : 1);
        touches.tap({560, 500});  // on the button, inside the view
        EXPECT_EQ(fired(), clipping ? 1 : 2);
        engine::Director::resetInstance();
    }
}

// The scroll view is looked up once, at the first entry; a button moved out of it no longer hands
// drags to it, even after the scroll view is gone.
TEST_F(Button, ButtonMovedOutOfItsScrollViewKeepsItsDrags) {
    std::vector<std::string> log;
    VVScene* scene = VVScene::create();
    ScrollStandIn* scroll = ScrollStandIn::create({500, 400}, true, true, &log);
    VVMenu* button = boxButton();
    button->setPosition(250, 200);
    record(button);
    scroll->addChild(button);
    scene->addChild(scroll);
    show(scene);
    engine::RefPtr<VVMenu> keep(button);
    button->removeFromParentAndCleanup(false);
    button->setPosition(360, 640);
    scene->addChild(button);
    scroll->removeFromParent();
    engine::AutoreleasePool::current().drain();  // the stand-in is gone
    touches.touchDown({360, 640});
    touches.touchMove({440, 640});
    touches.touchUp({440, 640});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fired(), 1);
}

// [SECTION] Touch owners

// Two full-screen listeners on two nodes; the old one holds a touch that came down at (100, 100)
// and moved to (150, 120), then (180, 160).
class TouchOwner : public widget_test::WidgetScreen {
protected:
    void SetUp() override {
        WidgetScreen::SetUp();
        scene_ = engine::Scene::create();
        oldNode_ = Node::create();
        newNode_ = Node::create();
        scene_->addChild(newNode_);
        scene_->addChild(oldNode_);  // drawn on top: hears first
        oldListener_ = listen(oldNode_, "old", true);
        newListener_ = listen(newNode_, "new", true);
        show(scene_);
        touches.touchDown({100, 100});
        touches.touchMove({150, 120});
        touches.touchMove({180, 160});
        log.clear();
    }
    engine::EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool accepts) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, name, accepts](engine::Touch* t, engine::Event*) {
            log.push_back(name + " began " + point(t->getLocation()) + " from " +
                          point(t->getPreviousLocation()));
            return accepts;
        };
        listener->onTouchMoved = [this, name](engine::Touch* t, engine::Event*) {
            log.push_back(name + " moved " + point(t->getLocation()) + " from " +
                          point(t->getPreviousLocation()));
        };
        listener->onTouchEnded = [this, name](engine::Touch* t, engine::Event*) {
            log.push_back(name + " ended " + point(t->getLocation()));
        };
        listener->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " cancelled");
        };
        director_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    engine::Touch* touch() const { return (*VVClassDataGetter::getClaimedTouches(oldListener_))[0]; }

    engine::HeadlessApplication touches;
    engine::Scene* scene_ = nullptr;
    Node *oldNode_ = nullptr, *newNode_ = nullptr;
    engine::EventListenerTouchOneByOne *oldListener_ = nullptr, *newListener_ = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchOwner, AcceptedTouchMovesOverWithItsWholeWay) {
    ASSERT_EQ(VVClassDataGetter::getClaimedTouches(oldListener_)->size(), 1u);
    engine::Touch* t = touch();
    EXPECT_TRUE(vv_eventChangeOwner(newListener_, t, oldListener_));
    EXPECT_EQ(log,
              (std::vector<std::string>{"new began 100,100 from 100,100", "old cancelled",
                                        "new moved 150,120 from 100,100", "new moved 180,160 from 150,120"}));
    EXPECT_TRUE(VVClassDataGetter::getClaimedTouches(oldListener_)->empty());
    EXPECT_EQ(*VVClassDataGetter::getClaimedTouches(newListener_), std::vector<engine::Touch*>{t});
    touches.touchMove({200, 200});
    touches.touchUp({200, 200});
    EXPECT_EQ(log.back(), "new ended 200,200");
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(TouchOwner, DeclinedTouchStaysAsItWas) {
    newListener_->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        log.push_back("new declines at " + point(t->getLocation()));
        return false;
    };
    engine::Touch* t = touch();
    EXPECT_FALSE(vv_eventChangeOwner(newListener_, t, oldListener_));
    EXPECT_EQ(log, std::vector<std::string>{"new declines at 100,100"});
    EXPECT_EQ(t->getLocation(), Vec2(180, 160));
    EXPECT_EQ(t->getPreviousLocation(), Vec2(150, 120));
    EXPECT_EQ(*VVClassDataGetter::getClaimedTouches(oldListener_), std::vector<engine::Touch*>{t});
    touches.touchUp({190, 170});
    EXPECT_EQ(log.back(), "old ended 190,170");

    // No touch-began function: declined as well, with a log line instead of a throw.
    std::string logged;
    vv_osSetLogSink([&logged](const wchar_t* text) { logged += vv_wcharToUtf8(text); });
    touches.touchDown({100, 100});
    newListener_->onTouchBegan = nullptr;
    EXPECT_FALSE(vv_eventChangeOwner(newListener_, touch(), oldListener_));
    vv_osSetLogSink(nullptr);
    EXPECT_NE(logged.find("touch-began"), std::string::npos);
}

TEST_F(TouchOwner, NodeListenerLookupFindsOnlySceneGraphListeners) {
    EXPECT_EQ(vv_eventGetSceneGraphPriorityOneByOneListener(oldNode_), oldListener_);
    EXPECT_EQ(vv_eventGetSceneGraphPriorityOneByOneListener(scene_), nullptr);
    EXPECT_EQ(vv_eventGetSceneGraphPriorityOneByOneListener(nullptr), nullptr);
    VVMenu* button = boxButton();
    EXPECT_EQ(vv_eventGetSceneGraphPriorityOneByOneListener(button), button->getTouchListener());
}

}  // namespace
