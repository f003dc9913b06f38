// Several fingers at once: the touch feed's fingers by id through the event dispatcher, the headless
// injector's fingers, and the mouse wheel's drag and pinch gestures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchFeed.h"
#include "engine/input/WheelGestures.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::EventListenerTouchOneByOne;
using engine::Touch;
using engine::TouchFeed;
using engine::Vec2;
using engine::WheelGestures;

// %g drops trailing zeros, so 50.0f reads as "50"; the logs expected below are spelled that way.
// Text beyond 95 characters would be cut.
std::string describe(const char* phase, const Touch* touch) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d (%g,%g)", phase, touch->getId(), touch->getLocation().x,
                  touch->getLocation().y);
    return text;
}

class TouchFeedTest : public ::testing::Test {
protected:
    // The nodes made by listen() hang on this scene, so it is handed to the director and one frame
    // of zero length is run before a test sends its first touch.
    void SetUp() override {
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0);
    }
    // Each test has its own fixture object, whose initialiser asks for the director again, so
    // state left in the old one does not reach the next test.
    void TearDown() override { Director::resetInstance(); }

    // A swallowing listener on a new node that claims the touches beginning left of maxX and logs
    // what it hears, with the touch object it heard it for.
    EventListenerTouchOneByOne* listen(const std::string& name, float maxX) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // name and maxX are copied into the callbacks, which run long after listen() has returned;
        // log and objects are reached through this.
        listener->onTouchBegan = [=, this](Touch* t, engine::Event*) {
            // Returning false leaves the touch to the listener asked next. The limit itself is
            // still claimed: x = 100 passes for maxX = 100.
            if (t->getLocation().x > maxX) return false;
            log.push_back(name + ": " + describe("began", t));
            objects[t->getId()] = t;
            return true;
        };
        listener->onTouchMoved = [=, this](Touch* t, engine::Event*) {
            log.push_back(name + ": " + describe("moved", t));
            // The same Touch object has to carry a finger from its down through its moves. An id
            // that was never claimed has a null entry here and fails too.
            EXPECT_EQ(objects[t->getId()], t);
        };
        listener->onTouchEnded = [=, this](Touch* t, engine::Event*) {
            log.push_back(name + ": " + describe("ended", t));
        };
        listener->onTouchCancelled = [=, this](Touch* t, engine::Event*) {
            log.push_back(name + ": " + describe("cancelled", t));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    Director* director = Director::getInstance();
    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
    std::map<int, const Touch*> objects;  // the touch object each finger id began with
};

TEST_F(TouchFeedTest, OneListenerHearsTwoFingersDownTogetherEachAsItsOwnTouch) {
    listen("both", 1000);
    TouchFeed feed;
    feed.down(1, {50, 10});
    feed.down(2, {500, 10});
    EXPECT_EQ(feed.getCount(), 2u);
    // The second finger moves first, so a feed that matched touches by order instead of id would
    // log the wrong finger.
    feed.move(2, {520, 10});
    feed.move(1, {60, 10});
    // The up brings a place of its own, (60,12), after a last move to (60,10): the ended line
    // shows the new place, and no extra move is logged for the difference.
    feed.up(1, {60, 12});
    // Finger 2 goes on working after finger 1 has left.
    feed.move(2, {530, 10});
    feed.up(2, {530, 10});
    EXPECT_EQ(feed.getCount(), 0u);
    EXPECT_NE(objects[1], objects[2]);
    EXPECT_EQ(log, (std::vector<std::string>{"both: began 1 (50,10)", "both: began 2 (500,10)",
                                             "both: moved 2 (520,10)", "both: moved 1 (60,10)",
                                             "both: ended 1 (60,12)", "both: moved 2 (530,10)",
                                             "both: ended 2 (530,10)"}));
}

TEST_F(TouchFeedTest, EachFingerGoesToItsOwnClaimer) {
    // This one would take both fingers by its limit. It gets only finger 8, because the listener
    // added after it swallows finger 7.
    listen("wide", 1000);
    listen("narrow", 100);  // on top: asked first, claims only the left finger
    TouchFeed feed;
    feed.down(7, {50, 0});
    feed.down(8, {500, 0});
    feed.move(8, {510, 0});
    feed.move(7, {40, 0});
    // Each finger is cancelled at the last place it moved to, not where it went down: 7 at (40,0)
    // and 8 at (510,0).
    feed.cancelAll();
    EXPECT_EQ(log, (std::vector<std::string>{"narrow: began 7 (50,0)", "wide: began 8 (500,0)",
                                             "wide: moved 8 (510,0)", "narrow: moved 7 (40,0)",
                                             "narrow: cancelled 7 (40,0)", "wide: cancelled 8 (510,0)"}));
}

TEST_F(TouchFeedTest, ADownOnAFingerThatIsDownCancelsItAndUnknownFingersAreIgnored) {
    listen("all", 1000);
    TouchFeed feed;
    // No finger 3 is down yet, so a move, an up and a cancel for it must reach no listener.
    feed.move(3, {1, 1});
    feed.up(3, {1, 1});
    feed.cancel(3);
    EXPECT_TRUE(log.empty());
    feed.down(3, {1, 1});
    const Touch* first = objects[3];
    // The cancel of the old touch is logged at its own place (1,1) and before the new began at
    // (2,2), so a listener never holds two touches with one id.
    feed.down(3, {2, 2});
    EXPECT_NE(objects[3], first) << "a new down is a new touch";
    EXPECT_EQ(feed.getLocation(3), Vec2(2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"all: began 3 (1,1)", "all: cancelled 3 (1,1)",
                                             "all: began 3 (2,2)"}));
}

TEST_F(TouchFeedTest, TheHeadlessInjectorMovesSeveralFingers) {
    listen("all", 1000);
    engine::HeadlessApplication headless;
    // The form without an id is finger 0, as the log shows, and it runs beside finger 5.
    headless.touchDown({10, 10});
    headless.touchDown(5, {90, 10});
    EXPECT_TRUE(headless.isTouching());
    headless.touchMove(5, {95, 10});
    headless.touchUp({10, 10});
    // Finger 0 is up but 5 is still down, so the injector goes on touching until its last finger
    // is gone.
    EXPECT_TRUE(headless.isTouching());
    headless.touchCancel();
    EXPECT_FALSE(headless.isTouching());
    EXPECT_EQ(
        log, (std::vector<std::string>{"all: began 0 (10,10)", "all: began 5 (90,10)", "all: moved 5 (95,10)",
                                       "all: ended 0 (10,10)", "all: cancelled 5 (95,10)"}));
}

// The wheel's fingers as they go: per finger id, its points from down to its end.
class WheelGesturesTest : public TouchFeedTest {
protected:
    // Moves go to path instead of the log, so the log keeps only the beginnings and ends. The
    // cancelled line loses its "all: " prefix, which the checks below rely on. The began callback
    // from listen() stays, so path starts with the first move and not with the down point.
    void SetUp() override {
        TouchFeedTest::SetUp();
        auto* listener = listen("all", 100000);
        listener->onTouchMoved = [this](Touch* t, engine::Event*) {
            path[t->getId()].push_back(t->getLocation());
        };
        listener->onTouchCancelled = [this](Touch* t, engine::Event*) {
            log.push_back(describe("cancelled", t));
        };
    }
    // Frames of 1/60 s until the gesture ends; how many ran.
    int runOut() {
        // The cap of 600 frames, ten seconds, turns a gesture that never ends into a failed check
        // instead of a hang.
        int frames = 0;
        while (wheel.isActive() && frames < 600) {
            wheel.update(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    TouchFeed feed;
    // Declared after feed, which its initialiser uses; members are built in this order and
    // destroyed in the reverse one.
    WheelGestures wheel{feed};
    std::map<int, std::vector<Vec2>> path;
};

TEST_F(WheelGesturesTest, AWheelStepUpDragsOneFingerDownSmoothlyAndCancelsItWhenIdle) {
    // Two steps here and one more a frame later make the three steps of kDragPerStep that the end
    // point is checked against.
    wheel.wheel({300, 600}, 2, false);
    wheel.update(1.0f / 60);
    wheel.wheel({300, 600}, 1, false);  // a further step joins the running drag
    const int frames = runOut();
    const std::vector<Vec2>& way = path[WheelGestures::kDragId];
    ASSERT_GE(way.size(), 5u);
    // The first move is the nudge alone; the distance of the steps comes on top of it.
    EXPECT_FLOAT_EQ(way.front().y, 600 - WheelGestures::kStartNudge);
    EXPECT_NEAR(way.back().y, 600 - WheelGestures::kStartNudge - 3 * WheelGestures::kDragPerStep, 0.01);
    for (std::size_t i = 1; i < way.size(); ++i) {
        EXPECT_EQ(way[i].x, 300);
        EXPECT_LT(way[i].y, way[i - 1].y) << "the finger only goes down";
        // No frame may cover 35% or more of the whole three-step distance, which also holds for
        // the frame where the extra step joins.
        EXPECT_LT(way[i - 1].y - way[i].y, 0.35f * WheelGestures::kDragPerStep * 3) << "no jump";
    }
    EXPECT_LT(way[way.size() - 2].y - way.back().y, 1.0f) << "it lets go slowly";
    EXPECT_LT(frames, 60);
    // rfind with position 0 tests only the start of the text, so the place of the cancel is left
    // open.
    EXPECT_EQ(log.back().rfind("cancelled 101", 0), 0u) << log.back();
    EXPECT_EQ(feed.getCount(), 0u);
}

TEST_F(WheelGesturesTest, ZoomStepsPinchTwoFingersAroundThePointAndTheOtherKindEndsTheGesture) {
    wheel.wheel({360, 640}, 3, true);
    // Both fingers are down as soon as the wheel turns, before the first update.
    ASSERT_EQ(feed.getCount(), 2u);
    runOut();
    const Vec2 a = path[WheelGestures::kPinchIdA].back(), b = path[WheelGestures::kPinchIdB].back();
    // The gap begins at twice the radius and is multiplied by kPinchPerStep for each step, so
    // three steps give its third power.
    EXPECT_NEAR(b.x - a.x, 2 * WheelGestures::kPinchRadius * std::pow(WheelGestures::kPinchPerStep, 3), 0.1);
    EXPECT_NEAR((a.x + b.x) / 2, 360, 0.01);
    EXPECT_EQ(a.y, 640);

    path.clear();
    log.clear();
    wheel.wheel({360, 640}, -1, true);
    // One frame lets the pinch fingers move, so that path has points for both when it is read at
    // the end.
    wheel.update(1.0f / 60);
    wheel.wheel({360, 640}, 1, false);  // a drag step: the pinch is cancelled first
    // Two begans for the pinch, its two cancels, then the began of the drag finger; the moves are
    // not in this log.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].rfind("cancelled 102", 0), 0u) << log[2];
    EXPECT_EQ(log[3].rfind("cancelled 103", 0), 0u) << log[3];
    EXPECT_EQ(log[4], "all: began 101 (360,640)");
    EXPECT_LT(path[WheelGestures::kPinchIdB].back().x - path[WheelGestures::kPinchIdA].back().x,
              2 * WheelGestures::kPinchRadius)
        << "a step down brings the fingers together";
}

}  // namespace
