// The director: scene stack operations with their enter/exit/cleanup calls, the pending next scene, the
// clean-up flag, transitions, ending, the frame loop (pause, stopped animation, draw hook, scheduler
// replacement), resetInstance; and the headless application that drives it.
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace {

using engine::AutoreleasePool;
using engine::Director;
using engine::Scene;
using engine::Scheduler;
using engine::Vec2;

// Tallies kept outside the scene, so a test can still read them after the scene has been
// destroyed.
struct Counts {
    int enter = 0, exit = 0, cleanup = 0;
    bool freed = false;
};

// A scene that reports its life cycle calls and its destruction to a Counts owned by the test.
class ProbeScene : public Scene {
public:
    explicit ProbeScene(Counts* counts) : counts_(counts) {}
    ~ProbeScene() override { counts_->freed = true; }
    // The scene is autoreleased, so it lives past the next frame only if something, normally the
    // director, has retained it by then.
    static ProbeScene* make(Counts& counts) { return engine::createAutoreleased<ProbeScene>(&counts); }

    void onEnter() override {
        // The base class runs first in these overrides, so a counter goes up only once the real
        // work of the call is done.
        Scene::onEnter();
        ++counts_->enter;
    }
    void onExit() override {
        Scene::onExit();
        ++counts_->exit;
    }
    void cleanup() override {
        Scene::cleanup();
        ++counts_->cleanup;
    }

private:
    // Borrowed, and written to by the destructor, so the Counts must outlive the scene.
    Counts* counts_;
};

// A transition in the way the director expects one: it enters the incoming scene itself, exits the
// outgoing one when it ends, and finishes by replacing itself with the incoming scene.
class FakeTransition : public ProbeScene {
public:
    // The outgoing scene is taken from the director at construction, so a transition has to be
    // made while the scene it replaces is still running. With nothing running, out_ stays null.
    FakeTransition(Counts* counts, Scene* in)
        : ProbeScene(counts), in_(in), out_(Director::getInstance()->getRunningScene()) {}
    static FakeTransition* make(Counts& counts, Scene* in) {
        return engine::createAutoreleased<FakeTransition>(&counts, in);
    }
    // This answer makes the director leave the exit of the old scene and the entry of the new one
    // to the transition.
    bool isTransitionScene() const override { return true; }

    void onEnter() override {
        ProbeScene::onEnter();
        // The incoming scene enters while the transition itself is the running scene, so both
        // scenes are active until finish takes effect.
        in_->onEnter();
    }
    void onExit() override {
        ProbeScene::onExit();
        if (out_) {
            out_->onExit();
            // Cleanup depends on the director's answer: a scene merely covered by a pushed
            // transition is still on the stack and must keep its callbacks, while a replaced one
            // is cleaned up.
            if (Director::getInstance()->shouldCleanUpOutgoingScene(out_.get())) out_->cleanup();
        }
        // Comes after the outgoing scene has left, so the incoming scene hears that the transition
        // is over only when it is alone.
        in_->onEnterTransitionDidFinish();
    }
    // Only makes the incoming scene the pending one; onExit above runs in the next mainLoop.
    void finish() { Director::getInstance()->replaceScene(in_.get()); }

private:
    // Strong references, because the stack may hold neither scene while the transition runs. A
    // replaced outgoing scene is therefore freed together with the transition.
    engine::RefPtr<Scene> in_, out_;
};

class DirectorTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so scenes still held by the director can
    // write to counts as they go.
    void TearDown() override { Director::resetInstance(); }

    // Runs scenes[0] and pushes the others, one frame each: the last one runs, the others are covered.
    void stack(int count) {
        // scenes[i] always reports to counts[i], so one index serves for both. The count must not
        // exceed the size of counts.
        for (int i = 0; i < count; ++i) {
            scenes.push_back(ProbeScene::make(counts[i]));
            if (i == 0) {
                director->runWithScene(scenes[0]);
            } else {
                director->pushScene(scenes[i]);
            }
            // A scene change is only pending until a frame runs, so a frame per scene lets each
            // one enter before it is covered. A step of 0 passes no time.
            director->mainLoop(0);
        }
    }

    Director* director = Director::getInstance();
    Counts counts[6];
    // Plain pointers without ownership. Once a scene is freed its entry dangles and may only be
    // compared, not dereferenced.
    std::vector<Scene*> scenes;
};

TEST_F(DirectorTest, TheFirstSceneRunsFromTheNextFrame) {
    Scene* scene = ProbeScene::make(counts[0]);
    director->runWithScene(scene);
    // runWithScene changes nothing by itself: the scene waits in nextScene until a frame takes it
    // over.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->nextScene(), scene);
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(director->nextScene(), nullptr);
    EXPECT_EQ(director->sceneStack(), std::vector<Scene*>{scene});
    EXPECT_EQ(counts[0].enter, 1);
    EXPECT_TRUE(scene->isRunning());
    // The frame that brings the first scene in counts as a full frame.
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, PushCoversWithoutCleanupAndPopCleansUpAndUncovers) {
    stack(1);
    int ticks = 0;
    // The callback shows whether the covered scene keeps its schedule: cleanup would remove it,
    // whereas being covered only pauses it.
    scenes[0]->schedule([&](float) { ++ticks; }, "tick");
    Scene* top = ProbeScene::make(counts[1]);
    director->pushScene(top);
    EXPECT_FALSE(director->sendCleanupToScene());
    EXPECT_EQ(director->getRunningScene(), scenes[0]) << "nothing changes before the next frame";
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), top);
    EXPECT_EQ(director->sceneStack(), (std::vector<Scene*>{scenes[0], top}));
    EXPECT_EQ(counts[0].exit, 1);
    EXPECT_EQ(counts[0].cleanup, 0);
    EXPECT_TRUE(scenes[0]->isScheduled("tick"));
    // Taken after the push has been applied, so the comparisons below count only ticks from later
    // frames.
    const int ticksWhileCovered = ticks;
    director->mainLoop(0.1f);
    EXPECT_EQ(ticks, ticksWhileCovered) << "a covered scene is paused";

    director->popScene();
    EXPECT_TRUE(director->sendCleanupToScene());
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), scenes[0]);
    EXPECT_EQ(counts[1].exit, 1);
    EXPECT_EQ(counts[1].cleanup, 1);
    EXPECT_TRUE(counts[1].freed);
    // One entry from the first run and one from being uncovered.
    EXPECT_EQ(counts[0].enter, 2);
    // The frame that uncovers the scene already ticks it, because the director switches scenes
    // before it steps the scheduler.
    EXPECT_EQ(ticks, ticksWhileCovered + 1);
}

TEST_F(DirectorTest, ReplaceCleansUpAndFreesTheOutgoingScene) {
    stack(1);
    Scene* next = ProbeScene::make(counts[1]);
    director->replaceScene(next);
    EXPECT_TRUE(director->sendCleanupToScene());
    // The stack changes at the call, the running scene only in the next frame. Between the two
    // they disagree.
    EXPECT_EQ(director->sceneStack(), std::vector<Scene*>{next});
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(counts[0].exit, 1);
    EXPECT_EQ(counts[0].cleanup, 1);
    // The test holds only a plain pointer, so letting go of the scene in the director destroys it
    // within the same frame.
    EXPECT_TRUE(counts[0].freed);
    EXPECT_EQ(counts[1].enter, 1);
}

// One call of popToSceneStackLevel on a stack of four, with the state expected before and after
// the next frame.
struct PopToLevelCase {
    const char* name;
    int level;
    // Size right after the call. Level 0 gives 4 here, since ending leaves the stack alone until
    // the frame tears it down.
    std::size_t stackAfter;
    int runningAfter;  // index into the four stacked scenes, -1 for none
    // True when the call ends the director, in which case no scene survives whatever stackAfter
    // says.
    bool ends;
};

// Lets googletest print a case by name instead of as raw bytes. It is found by argument lookup, so
// it must stay in the namespace of the struct.
void PrintTo(const PopToLevelCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because DirectorTest already derives from testing::Test.
class DirectorPopToLevel : public DirectorTest, public ::testing::WithParamInterface<PopToLevelCase> {};

TEST_P(DirectorPopToLevel, KeepsTheBottomScenes) {
    const PopToLevelCase& c = GetParam();
    stack(4);
    director->popToSceneStackLevel(c.level);
    EXPECT_EQ(director->sceneStack().size(), c.stackAfter);
    EXPECT_EQ(director->isEnded(), c.ends);
    // Stops before index 3, the running scene, which has to exit in a frame before it can be
    // cleaned up. For level 1 this checks scenes 1 and 2; for level 3 and above there is nothing
    // to check.
    for (std::size_t i = c.stackAfter; i < 3 && !c.ends; ++i) {
        EXPECT_EQ(counts[i].cleanup, 1) << "covered scene " << i << " is cleaned up at once";
    }
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(),
              c.runningAfter < 0 ? nullptr : scenes[static_cast<std::size_t>(c.runningAfter)]);
    for (std::size_t i = 0; i < 4; ++i) {
        // When the director ends, all four scenes go, although the stack still had four entries
        // after the call.
        bool kept = i < c.stackAfter && !c.ends;
        EXPECT_EQ(counts[i].cleanup, kept ? 0 : 1) << "scene " << i;
        EXPECT_EQ(counts[i].freed, !kept) << "scene " << i;
    }
    // Scene 3 is left out because it was on top throughout and so entered just once. For level 1,
    // scene 0 has entered twice: in stack and after the pop.
    if (c.runningAfter >= 0 && c.runningAfter < 3) {
        EXPECT_EQ(counts[c.runningAfter].enter, 2) << "an uncovered scene enters again";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DirectorPopToLevel,
                         ::testing::Values(PopToLevelCase{"Root", 1, 1, 0, false},
                                           PopToLevelCase{"Three", 3, 3, 2, false},
                                           PopToLevelCase{"StackSize", 4, 4, 3, false},
                                           PopToLevelCase{"AboveStackSize", 9, 4, 3, false},
                                           PopToLevelCase{"ZeroEnds", 0, 4, -1, true},
                                           PopToLevelCase{"NegativeIsRefused", -1, 4, 3, false}),
                         [](const ::testing::TestParamInfo<PopToLevelCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return param.param.name;
                         });

TEST_F(DirectorTest, PoppingTheLastSceneEndsAfterTheFrame) {
    stack(1);
    Scheduler* oldScheduler = director->getScheduler();
    // Keeps the old scheduler alive past the teardown, so a new one cannot get the same address
    // and the count below can be read.
    oldScheduler->retain();
    director->popScene();
    EXPECT_TRUE(director->isEnded());
    EXPECT_TRUE(director->sceneStack().empty());
    // The popped scene goes on running until the next frame, though the stack is already empty.
    EXPECT_EQ(director->getRunningScene(), scenes[0]);
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(counts[0].exit, 1);
    EXPECT_EQ(counts[0].cleanup, 1);
    EXPECT_TRUE(counts[0].freed);
    EXPECT_NE(director->getScheduler(), oldScheduler) << "the scheduler is torn down with the scenes";
    // The one reference left is the test's own, which proves that the director and the scenes have
    // let go.
    EXPECT_EQ(oldScheduler->referenceCount(), 1u);
    oldScheduler->release();
    const unsigned frames = director->getTotalFrames();
    // Once ended, mainLoop is a no-op: not even the frame counter moves.
    director->mainLoop(0);
    EXPECT_EQ(director->getTotalFrames(), frames);
}

TEST_F(DirectorTest, APushedScenePoppedBeforeItRanNeverEnters) {
    stack(1);
    Scene* brief = ProbeScene::make(counts[1]);
    director->pushScene(brief);
    director->popScene();
    // The scene never ran, so there is no exit to wait for and the pop cleans it up at once.
    EXPECT_EQ(counts[1].cleanup, 1);
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), scenes[0]);
    // Scene 0 was never really covered, so it neither exits nor enters again: the push and the pop
    // cancel out before a frame saw them.
    EXPECT_EQ(counts[0].enter, 1);
    EXPECT_EQ(counts[0].exit, 0);
    EXPECT_EQ(counts[1].enter, 0);
    EXPECT_TRUE(counts[1].freed);
}

// A replace that overwrites a pending push leaves the covered scene on the stack: it must keep its
// callbacks for when it comes back.
TEST_F(DirectorTest, ReplacingAPendingPushDoesNotCleanUpTheCoveredScene) {
    stack(1);
    int ticks = 0;
    scenes[0]->schedule([&](float) { ++ticks; }, "tick");
    director->pushScene(ProbeScene::make(counts[1]));
    Scene* replacement = ProbeScene::make(counts[2]);
    // Replaces the top of the stack, which is the pending scene and not the running one. The stack
    // goes from scene 0 and scene 1 to scene 0 and the replacement.
    director->replaceScene(replacement);
    EXPECT_EQ(counts[1].cleanup, 1);
    director->mainLoop(0);
    EXPECT_EQ(director->sceneStack(), (std::vector<Scene*>{scenes[0], replacement}));
    EXPECT_EQ(counts[0].exit, 1);
    // Scene 0 is the one that stops running in this frame, yet it is still on the stack. The
    // clean-up flag has to follow the pending push, not the later replace.
    EXPECT_EQ(counts[0].cleanup, 0);
    EXPECT_TRUE(counts[1].freed);

    director->popScene();
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), scenes[0]);
    // Just the last frame counts: in the earlier one scene 0 was covered before the scheduler was
    // stepped.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, RefusesToStackASceneTwice) {
    // Leaves scene 0 covered and scene 1 running, so the calls below offer a scene that is already
    // further down the stack.
    stack(2);
    director->pushScene(scenes[0]);
    director->replaceScene(scenes[0]);
    EXPECT_EQ(director->sceneStack(), (std::vector<Scene*>{scenes[0], scenes[1]}));
    // A refused call leaves no pending scene behind either, so the next frame would change
    // nothing.
    EXPECT_EQ(director->nextScene(), nullptr);
}

TEST_F(DirectorTest, ATransitionTakesOverTheExitAndEntryOfTheScenesItReplaces) {
    stack(1);
    Scene* incoming = ProbeScene::make(counts[1]);
    // Made while scene 0 is running, which is how the transition learns what it replaces.
    FakeTransition* transition = FakeTransition::make(counts[2], incoming);
    director->replaceScene(transition);
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), transition);
    EXPECT_EQ(counts[0].exit, 0) << "the director leaves the outgoing scene to the transition";
    EXPECT_TRUE(scenes[0]->isRunning());
    EXPECT_EQ(counts[1].enter, 1);

    // The second replace swaps the transition for the incoming scene. In the next frame the
    // transition's onExit ends scene 0, and the director then cleans up the transition.
    transition->finish();
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_EQ(director->sceneStack(), std::vector<Scene*>{incoming});
    EXPECT_EQ(counts[1].enter, 1) << "the transition already entered it";
    EXPECT_EQ(counts[2].exit, 1);
    EXPECT_EQ(counts[2].cleanup, 1);
    EXPECT_TRUE(counts[2].freed);
    EXPECT_EQ(counts[0].exit, 1);
    EXPECT_EQ(counts[0].cleanup, 1);
    // The transition held the last reference to scene 0, so both are freed in the same frame.
    EXPECT_TRUE(counts[0].freed);
}

TEST_F(DirectorTest, APushedTransitionLeavesTheCoveredSceneUncleaned) {
    stack(1);
    Scene* incoming = ProbeScene::make(counts[1]);
    FakeTransition* transition = FakeTransition::make(counts[2], incoming);
    director->pushScene(transition);
    director->mainLoop(0);
    // Here the replace affects only the transition on top, so scene 0 stays below the incoming
    // scene and shouldCleanUpOutgoingScene must answer no for it.
    transition->finish();
    director->mainLoop(0);
    EXPECT_EQ(director->sceneStack(), (std::vector<Scene*>{scenes[0], incoming}));
    EXPECT_EQ(counts[0].exit, 1);
    EXPECT_EQ(counts[0].cleanup, 0);
}

// How the framework pops with an exit effect: pop to the level, take the next scene back and bring it
// in through a transition.
TEST_F(DirectorTest, PoppingThroughATransitionBringsTheSceneBelowBackIntact) {
    stack(2);
    // Scene 1 is still running after this call; scene 0 is only pending, and would come straight
    // back in the next frame.
    director->popToSceneStackLevel(1);
    EXPECT_EQ(director->nextScene(), scenes[0]);
    // nextScene returns a reference, so the pending scene can be taken back. The director then no
    // longer brings scene 0 in itself, and the transition can do it.
    director->nextScene() = nullptr;
    // Its outgoing scene is scene 1, still running because no frame has passed since the pop.
    FakeTransition* transition = FakeTransition::make(counts[2], scenes[0]);
    director->replaceScene(transition);
    // The replace takes scene 0 off the stack, but the transition will bring it back, so its
    // callbacks have to survive.
    EXPECT_EQ(counts[0].cleanup, 0);
    director->mainLoop(0);
    EXPECT_EQ(counts[1].exit, 0);
    EXPECT_EQ(counts[0].enter, 2);

    transition->finish();
    director->mainLoop(0);
    EXPECT_EQ(director->getRunningScene(), scenes[0]);
    // Still two: the entry made by the transition stands, and the director does not enter the
    // scene again when the transition is replaced.
    EXPECT_EQ(counts[0].enter, 2);
    EXPECT_EQ(counts[0].cleanup, 0);
    EXPECT_EQ(counts[1].exit, 1);
    EXPECT_EQ(counts[1].cleanup, 1);
    EXPECT_TRUE(counts[1].freed);
}

TEST_F(DirectorTest, PauseStopsTheSchedulerButNotDrawing) {
    stack(1);
    std::vector<Scene*> drawn;
    // The hook is called once for a drawn frame and is given the running scene, so it records both
    // how often and what was drawn.
    director->setDrawHook([&](Scene* scene) { drawn.push_back(scene); });
    int ticks = 0;
    scenes[0]->schedule([&](float) { ++ticks; }, "tick");
    director->pause();
    director->mainLoop(0.1f);
    EXPECT_TRUE(director->isPaused());
    // Time passed to mainLoop while paused is dropped, not saved up: after resume one frame gives
    // one tick.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(drawn, std::vector<Scene*>{scenes[0]});
    director->resume();
    director->mainLoop(0.1f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(drawn.size(), 2u);
}

// Drawing only changes: a frame draws when something drawn changed since the last drawn frame (a node
// property, the children, a scene change) or a redraw was asked for, and is skipped otherwise.
TEST_F(DirectorTest, DrawingOnlyChangesSkipsFramesInWhichNothingDrawnChanged) {
    stack(1);
    int draws = 0;
    director->setDrawHook([&](Scene*) { ++draws; });
    director->setDrawOnlyChanges(true);
    engine::Node* node = engine::Node::create();
    // The child is added before the first step, whose own change is empty, so that step shows that
    // a change made outside the loop still counts.
    scenes[0]->addChild(node);
    // A change, applied just before one frame, and whether that frame must draw.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    // The order matters, as a step starts from the state left by the one before: the first
    // "nothing changed" step is skipped only because the frame before it was drawn and used up the
    // pending change.
    const Step steps[] = {
        {"a child added before the frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a position set to the value it has", [&] { node->setPosition(node->getPosition()); }, false},
        {"a new position", [&] { node->setPosition(3, 4); }, true},
        {"a scheduled callback that changes nothing", [&] { node->scheduleOnce([](float) {}, 0, "idle"); },
         false},
        {"a callback that changes the opacity",
         [&] { node->scheduleOnce([node](float) { node->setOpacity(9); }, 0, "fade"); }, true},
        {"a new child", [&] { node->addChild(engine::Node::create()); }, true},
        {"a hidden node", [&] { node->setVisible(false); }, true},
        {"a redraw asked for", [&] { director->requestRedraw(); }, true},
        {"a new scene", [&] { director->replaceScene(ProbeScene::make(counts[1])); }, true},
        {"still nothing", [] {}, false},
    };
    for (const Step& step : steps) {
        const int before = draws;
        step.change();
        // Callbacks scheduled by a step run inside this frame and before the decision to draw, so
        // the opacity set by "fade" is seen in the same frame.
        director->mainLoop(1 / 60.0f);
        // Comparing the hook's count with wasFrameDrawn as well makes sure the director reports
        // what it really did.
        EXPECT_EQ(draws - before, step.drawn ? 1 : 0) << step.what;
        EXPECT_EQ(director->wasFrameDrawn(), step.drawn) << step.what;
    }
    director->setDrawOnlyChanges(false);
    director->mainLoop(1 / 60.0f);
    EXPECT_TRUE(director->wasFrameDrawn()) << "every frame draws again once switched off";
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    stack(1);
    int ticks = 0, draws = 0;
    director->setDrawHook([&](Scene*) { ++draws; });
    scenes[0]->schedule([&](float) { ++ticks; }, "tick");
    // Left pending on purpose, to show that a stopped director does not switch scenes either.
    director->pushScene(ProbeScene::make(counts[1]));
    director->stopAnimation();
    const unsigned frames = director->getTotalFrames();
    director->mainLoop(0.1f);
    EXPECT_FALSE(director->isAnimating());
    // Neither count can go below zero, so a sum of 0 means both are 0.
    EXPECT_EQ(ticks + draws, 0);
    EXPECT_EQ(director->getRunningScene(), scenes[0]) << "the next scene waits too";
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    director->mainLoop(0.1f);
    // The first frame after the restart takes in the pending scene and draws it.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(DirectorTest, BadFrameTimesStepTheSchedulerByZero) {
    stack(1);
    std::vector<float> seen;
    scenes[0]->schedule([&](float dt) { seen.push_back(dt); }, "tick");
    director->mainLoop(-1);
    director->mainLoop(std::nanf(""));
    director->mainLoop(INFINITY);
    // The callback still runs in all three frames; just the time is replaced by 0. A negative, NaN
    // or infinite step would otherwise spoil the timers' elapsed time.
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 0}));
    // An interval of 0 is not taken over: the value read back is 1/60, while the valid 1/30 below
    // is kept.
    director->setAnimationInterval(0);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    director->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
}

TEST_F(DirectorTest, AReplacementSchedulerIsSteppedAndTheOldOneReleased) {
    // Counts the steps and passes them on to the base class, without which the scheduled callback
    // would not fire.
    struct CountingScheduler : Scheduler {
        int steps = 0;
        void update(float dt) override {
            ++steps;
            Scheduler::update(dt);
        }
    };
    stack(1);
    Scheduler* old = director->getScheduler();
    // Lets the test read the reference count of the old scheduler after the director has let go of
    // it.
    old->retain();
    auto* replacement = new CountingScheduler;
    director->setScheduler(replacement);
    // Gives up the reference from new; from here on the director alone keeps the replacement
    // alive.
    replacement->release();
    EXPECT_EQ(director->getScheduler(), replacement);
    int ticks = 0;
    // Scheduled after the swap, so this also shows that nodes register with the new scheduler.
    scenes[0]->schedule([&](float) { ++ticks; }, "tick");
    director->mainLoop(0.1f);
    EXPECT_EQ(replacement->steps, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(old->referenceCount(), 1u) << "released by the director at the end of the frame";
    old->release();
}

TEST_F(DirectorTest, ResetEndsEveryStackedSceneAndRenewsTheContext) {
    stack(2);
    Scheduler* oldScheduler = director->getScheduler();
    engine::EventDispatcher* oldDispatcher = director->getEventDispatcher();
    // Both are kept alive so that the renewed objects cannot land at the same addresses, which
    // would make the inequality checks below meaningless.
    oldScheduler->retain();
    oldDispatcher->retain();
    director->pause();
    // Sets the ended flag, as pause sets the paused one, so that the reset has both to clear.
    director->end();
    // Resets the director in place: the checks below go through the same pointer as before.
    Director::resetInstance();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(counts[i].exit, 1) << i;
        EXPECT_EQ(counts[i].cleanup, 1) << i;
        EXPECT_TRUE(counts[i].freed) << i;
    }
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(director->sceneStack().empty());
    EXPECT_NE(director->getScheduler(), oldScheduler);
    EXPECT_NE(director->getEventDispatcher(), oldDispatcher);
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(director->isEnded());
    EXPECT_EQ(director->getTotalFrames(), 0u);
    // Nothing is left waiting in the pool, so no object of this test can be released during a
    // later one.
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    oldScheduler->release();
    oldDispatcher->release();
}

// Runs in a child process, as the order of release at exit can only be seen by exiting. The test
// drops its own references first, because std::exit does not destroy locals; the lambdas then hold
// the last ones, and a message appears when its callback is destroyed.
TEST(DirectorDeathTest, ProgramExitEndsTheScenesThenReleasesTheSchedulersCallbacks) {
    EXPECT_EXIT(
        {
            struct Announcer : engine::Ref {
                explicit Announcer(const char* text) : text_(text) {}
                // Writes to stderr because that is the output the exit test matches against its
                // pattern.
                ~Announcer() override { std::fprintf(stderr, "%s\n", text_); }
                const char* text_;
            };
            Director* director = Director::getInstance();
            engine::RefPtr<Announcer> hook(new Announcer("callbacks released"));
            hook->release();
            director->getScheduler()->schedule([keep = hook](float) {}, hook.get(), 1, true, "hook");
            Scene* scene = Scene::create();
            engine::RefPtr<Announcer> sceneGuard(new Announcer("scene callbacks released"));
            sceneGuard->release();
            scene->schedule([keep = sceneGuard](float) {}, "guard");
            hook.reset();
            sceneGuard.reset();
            director->runWithScene(scene);
            director->mainLoop(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "scene callbacks released.*callbacks released");
}

// [SECTION] Headless application

class TestApp : public engine::Application {
public:
    // What the launch does in a given test; left empty, the launch simply succeeds.
    std::function<bool()> onLaunch;
    int launches = 0;
    bool applicationDidFinishLaunching() override {
        ++launches;
        return onLaunch ? onLaunch() : true;
    }
};

// Adds the headless driver to the director fixture. Both use the same director, which the
// inherited TearDown resets after a test.
class HeadlessTest : public DirectorTest {
protected:
    engine::HeadlessApplication headless;
    TestApp app;
};

TEST_F(HeadlessTest, LaunchesOnceAndRunsFixedFrames) {
    app.onLaunch = [&] {
        director->runWithScene(ProbeScene::make(counts[0]));
        return true;
    };
    EXPECT_TRUE(headless.run(app, 3));
    // A second run on the same application continues and does not launch again, so frames and time
    // add up: 3 + 2 = 5 frames, or 5/60 of a second.
    EXPECT_TRUE(headless.run(app, 2));
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(headless.getFramesRun(), 5u);
    EXPECT_EQ(director->getTotalFrames(), 5u);
    EXPECT_NEAR(headless.getElapsedTime(), 5.0 / 60, 1e-6);
    EXPECT_EQ(counts[0].enter, 1);

    // A negative frame time is not stored; the default takes its place.
    headless.setFrameTime(-1);
    EXPECT_FLOAT_EQ(headless.getFrameTime(), engine::HeadlessApplication::DEFAULT_FRAME_TIME);
}

TEST_F(HeadlessTest, AFailedLaunchRunsNothing) {
    app.onLaunch = [] { return false; };
    // The result of the launch is passed on, and with false none of the three frames is run.
    EXPECT_FALSE(headless.run(app, 3));
    EXPECT_EQ(headless.getFramesRun(), 0u);
}

TEST_F(HeadlessTest, StopsWhenTheDirectorEnds) {
    app.onLaunch = [&] {
        Scene* scene = ProbeScene::make(counts[0]);
        scene->schedule(
            [this](float) {
                // The frame counter goes up after the scheduler step, so it reads 2 during the
                // third frame. The pop then ends the director in that frame, and runFrames returns
                // 3 of the 10 asked for.
                if (director->getTotalFrames() == 2) director->popScene();
            },
            "quit");
        director->runWithScene(scene);
        return true;
    };
    // With 0 frames this only launches the application, leaving the frames to the counted call
    // below.
    headless.run(app, 0);
    EXPECT_EQ(headless.runFrames(10), 3u);
    EXPECT_TRUE(director->isEnded());
    EXPECT_TRUE(counts[0].freed);
}

TEST_F(HeadlessTest, RunUntilStopsWhenThePredicateHolds) {
    // No application has been launched: frames run without one. The limit of 10 is not reached, as
    // the predicate holds after 4.
    EXPECT_TRUE(headless.runUntil([&] { return director->getTotalFrames() == 4; }, 10));
    EXPECT_EQ(headless.getFramesRun(), 4u);
    // A predicate that never holds uses up its limit and gives false; the 3 frames are added to
    // the 4 already run.
    EXPECT_FALSE(headless.runUntil([] { return false; }, 3));
    EXPECT_EQ(headless.getFramesRun(), 7u);
}

TEST_F(HeadlessTest, InjectedTouchesReachListenersAtDesignPoints) {
    stack(1);
    engine::Node* button = engine::Node::create();
    button->setContentSize({100, 100});
    button->setPosition(50, 50);
    scenes[0]->addChild(button);
    std::vector<std::string> log;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        // Logged before the hit test, so a press that misses the button leaves a line as well.
        log.push_back("began at frame " + std::to_string(director->getTotalFrames()));
        // The answer decides whether the listener claims the touch. On false it gets no move, end
        // or cancel for that touch.
        return button->getBoundingBox().containsPoint(t->getLocation());
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        log.push_back("moved by " + std::to_string(static_cast<int>(t->getDelta().x)));
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) {
        log.push_back("ended at frame " + std::to_string(director->getTotalFrames()));
    };
    listener->onTouchCancelled = [&](engine::Touch*, engine::Event*) { log.push_back("cancelled"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);

    // A tap presses, runs one frame and releases, which is why the end is logged one frame after
    // the start.
    headless.tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"began at frame 1", "ended at frame 2"}));
    log.clear();
    headless.tap({500, 500});
    // The point (500, 500) is outside the button, so the touch is not claimed and no end follows.
    // The tap still runs its frame, taking the counter to 3.
    EXPECT_EQ(log, std::vector<std::string>{"began at frame 2"});
    log.clear();

    // The single touch calls run no frame, so all the lines they log carry frame 3. The move from
    // x 60 to 70 gives the delta of 10.
    headless.touchDown({60, 60});
    headless.touchMove({70, 60});
    headless.touchDown({80, 80});  // a second press while one is down cancels the first
    headless.touchUp({80, 80});
    headless.touchUp({80, 80});  // nothing is down any more
    EXPECT_EQ(log, (std::vector<std::string>{"began at frame 3", "moved by 10", "cancelled",
                                             "began at frame 3", "ended at frame 3"}));
    EXPECT_FALSE(headless.isTouching());
}

TEST_F(HeadlessTest, BackgroundAndForegroundReachCustomListenersOncePerChange) {
    std::vector<std::string> heard;
    auto* dispatcher = director->getEventDispatcher();
    dispatcher->addCustomEventListener("event_come_to_background",
                                       [&](engine::EventCustom*) { heard.push_back("background"); });
    dispatcher->addCustomEventListener("event_come_to_foreground",
                                       [&](engine::EventCustom*) { heard.push_back("foreground"); });
    // Ignored before a launch, and not remembered: the first event heard later comes from the
    // calls after run.
    headless.enterBackground();
    EXPECT_TRUE(heard.empty()) << "no application has launched";

    headless.run(app, 1);
    headless.enterBackground();
    // Repeating the current state sends nothing, so four calls give two events.
    headless.enterBackground();
    EXPECT_TRUE(headless.isInBackground());
    headless.enterForeground();
    headless.enterForeground();
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
}

}  // namespace
