// VVScene and the vv_scene functions, run frame by frame on the real director: each entry transition
// and the opposite one that a pop plays (kind and duration as the director receives them, and the
// pixels half way for one case), input blocked while either runs, name-based popping, the stack text,
// the newest scene, and the version check every page scene makes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../engine/render_scene_fixture.h"
#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/TransitionPageTurn.h"
#include "engine/scene/TransitionSlideIn.h"
#include "framework/vv.h"

namespace {

using engine::Director;
using engine::Scene;
using engine::TransitionScene;

// The effect of a transition scene in words, "" for anything else.
std::string describe(Scene* scene) {
    // A null scene or a plain one fails both casts and ends at "", so the tests can pass whatever
    // is pending without checking it first. The order of the two casts does not matter for the
    // result.
    if (auto* slide = dynamic_cast<engine::TransitionSlideIn*>(scene)) {
        switch (slide->getEdge()) {
            case engine::TransitionSlideIn::Edge::Left:
                return "slide from left";
            case engine::TransitionSlideIn::Edge::Right:
                return "slide from right";
            case engine::TransitionSlideIn::Edge::Top:
                return "slide from top";
            case engine::TransitionSlideIn::Edge::Bottom:
                return "slide from bottom";
        }
    }
    if (auto* page = dynamic_cast<engine::TransitionPageTurn*>(scene)) {
        return page->isBackward() ? "page backward" : "page forward";
    }
    return "";
}

// Launching succeeds without putting a scene on stage, so each test starts from an empty stack and
// pushes its own first scene.
struct NoLaunch : engine::Application {
    bool applicationDidFinishLaunching() override { return true; }
};

// A headless run with frames of 1/8 s, a log sink and message-box hook, and pages that count the
// touches that reach them.
class SceneStack : public ::testing::Test {
protected:
    // Both hooks capture this fixture, so TearDown has to remove them before the fixture goes
    // away. They are set before the run starts, so a message logged during launch is caught too.
    void SetUp() override {
        vv_osSetLogSink([this](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back(vv_wcharToUtf8(title) + " | " + vv_wcharToUtf8(text));
        });
        headless.run(launcher, 0);
    }
    // The director goes first, while the sink and the hook still point at a living fixture. The
    // newest scene is state outside the director and is cleared separately, or the next test would
    // start with this test's pointer.
    void TearDown() override {
        Director::resetInstance();
        vv_setNewestSceneForMenu(nullptr);
        vv_osSetLogSink(nullptr);
        vv_osSetMsgBoxHook(nullptr);
    }

    // A named VVScene whose whole area takes touches and counts them in touches[name].
    VVScene* page(const std::string& name) {
        // The listener claims the touch by returning true and swallows it, so a tap counts for one
        // page and not for a page beneath it. The name is captured by value because the listener
        // outlives this call.
        VVScene* scene = VVScene::create();
        scene->setSceneName(name.c_str());
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            ++touches[name];
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        return scene;
    }

    // A listener outside any scene that hears every touch the dispatcher delivers, in touches["any"].
    void listenEverywhere() {
        // It returns false so that the touch stays unclaimed and still reaches the page: one tap
        // on a running page raises both touches["any"] and that page's own count. Priority -1 puts
        // it ahead of the pages, which would otherwise swallow the touch first.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches["any"];
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }

    // Frames until no transition runs and no scene change is pending.
    void settle() {
        // Both conditions are needed. Right after a push the old scene still runs and only the
        // pending scene shows the change; once the transition is on stage nothing need be pending,
        // and only the running scene's type shows that it is not over.
        headless.runUntil(
            [this] { return !vv_sceneGetNext() && !dynamic_cast<TransitionScene*>(vv_sceneGetRunning()); },
            200);
    }

    // Gives null both when nothing is pending and when the pending scene is a plain one. It has to
    // be asked between the push or pop and the next frame, because that frame takes the pending
    // scene on stage.
    TransitionScene* pendingTransition() { return dynamic_cast<TransitionScene*>(vv_sceneGetNext()); }

    // Returns a copy, while vv_sceneGetSceneStack gives the director's own vector by reference, so
    // a result kept here does not change with later pushes.
    std::vector<Scene*> stack() { return vv_sceneGetSceneStack(); }

    // Pushes `names` plainly, bottom first, and runs until the top one runs.
    std::vector<VVScene*> stackOf(const std::vector<std::string>& names) {
        // On an empty stack the index in the result is the scene's place in the stack: [0] is the
        // bottom scene, and popping to level n leaves the first n of them. No frame runs between
        // the pushes.
        std::vector<VVScene*> scenes;
        for (const std::string& name : names) {
            scenes.push_back(page(name));
            vv_scenePush(scenes.back());
        }
        settle();
        return scenes;
    }

    Director* director = Director::getInstance();
    NoLaunch launcher;
    // 1/8 s is exact in binary, so the durations used here end on whole frames: 0.25 s is two
    // steps and 0.5 s is four, plus the frame in which a transition first appears.
    engine::HeadlessApplication headless{0.125f};
    // Looking up a name with [] creates an entry of 0, so a test that wants to see no touch at all
    // must call empty() before it reads any count.
    std::map<std::string, int> touches;
    // Both hold UTF-8 text; an entry in boxes is the title, " | " and the message.
    std::vector<std::string> logged, boxes;
};

using PushFunction = void (*)(Scene*, float);

// The entry and exit texts are compared with what describe returns, so they must match its wording
// exactly. The mark is what the pushed scene remembers, and a pop picks the exit effect from it.
struct PushCase {
    const char* name;
    PushFunction push;
    VVScene::TRANSITION mark;
    const char* entry;
    const char* exit;
};

// Each exit is the effect that runs the entry backwards: a page that slid in from the left leaves
// to the left, which is the scene below sliding in from the right.
const PushCase kPushCases[] = {
    {"slide in left", vv_scenePushSlideInLeft, VVScene::TRANSITION_SLIDE_IN_LEFT, "slide from left",
     "slide from right"},
    {"slide in right", vv_scenePushSlideInRight, VVScene::TRANSITION_SLIDE_IN_RIGHT, "slide from right",
     "slide from left"},
    {"slide in top", vv_scenePushSlideInTop, VVScene::TRANSITION_SLIDE_IN_TOP, "slide from top",
     "slide from bottom"},
    {"slide in bottom", vv_scenePushSlideInBottom, VVScene::TRANSITION_SLIDE_IN_BOTTOM, "slide from bottom",
     "slide from top"},
    {"page forward", vv_scenePushPageForward, VVScene::TRANSITION_PAGE_FORWARD, "page forward",
     "page backward"},
    {"page backward", vv_scenePushPageBackward, VVScene::TRANSITION_PAGE_BACKWARD, "page backward",
     "page forward"},
};

// Each round pushes one page over another, looks at the pending transition, taps while it runs and
// after it, then pops and does the same for the way back.
TEST_F(SceneStack, EachPushTransitionIsUndoneByItsOppositeOverHalfASecondWithInputBlockedThroughout) {
    for (const PushCase& c : kPushCases) {
        SCOPED_TRACE(c.name);
        touches.clear();
        // Registered anew in each round because the director is reset at the end of the previous
        // one. The later count of exactly 1 for "any" also shows that no listener from an earlier
        // round is left.
        listenEverywhere();
        VVScene* below = stackOf({"Below"})[0];
        VVScene* above = page("Above");

        // The push sets the mark, the newest scene and the pending transition at once, so all of
        // them are checked before a frame runs.
        c.push(above, 0.25f);
        EXPECT_EQ(above->getTransition(), c.mark);
        EXPECT_EQ(vv_getNewestSceneForMenu(), above);
        TransitionScene* entry = pendingTransition();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(describe(entry), c.entry);
        EXPECT_FLOAT_EQ(entry->getDuration(), 0.25f);
        EXPECT_EQ(entry->getInScene(), above);
        headless.runFrames(1);
        EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
        headless.tap({100, 100});
        EXPECT_TRUE(touches.empty()) << "a touch went through during the entry transition";
        // If a touch did slip through, this keeps it from spoiling the exact counts further down,
        // so one failure is reported once.
        touches.clear();
        settle();
        // The stack holds the pages themselves; the transition only passes through the director as
        // pending and then running scene and leaves no entry.
        EXPECT_EQ(stack(), (std::vector<Scene*>{below, above}));
        headless.tap({100, 100});
        EXPECT_EQ(touches["Above"], 1);
        EXPECT_EQ(touches["any"], 1);

        vv_scenePop();
        EXPECT_EQ(vv_getNewestSceneForMenu(), below);
        TransitionScene* exit = pendingTransition();
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(describe(exit), c.exit);
        // The exit takes its own fixed time and not the 0.25 s of the entry. The next check pins
        // the constant itself, since this one alone would follow any change to it.
        EXPECT_FLOAT_EQ(exit->getDuration(), EXIT_TRANSITION_SECONDS);
        EXPECT_FLOAT_EQ(EXIT_TRANSITION_SECONDS, 0.5f);
        EXPECT_EQ(exit->getInScene(), below);
        EXPECT_EQ(exit->getOutScene(), above);
        headless.runFrames(2);  // appears, then a quarter of the way
        EXPECT_EQ(vv_sceneGetRunning(), exit);
        EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
        headless.tap({100, 100});
        // The 1 is the tap made between the two transitions; a tap that got through now would make
        // it 2.
        EXPECT_EQ(touches["any"], 1) << "a touch went through during the exit transition";
        EXPECT_EQ(touches["Below"], 0);
        EXPECT_EQ(touches["Above"], 1);
        settle();
        EXPECT_EQ(stack(), std::vector<Scene*>{below});
        EXPECT_EQ(vv_sceneGetRunning(), below);
        headless.tap({100, 100});
        EXPECT_EQ(touches["Below"], 1);
        EXPECT_EQ(touches["any"], 2);
        // SetUp does not run between rounds of this loop, so the reset is what gives the next case
        // an empty stack.
        Director::resetInstance();
    }
}

using ReplaceFunction = void (*)(Scene*, bool, float);

TEST_F(SceneStack, ReplaceVariantsMarkTheirKindOrInheritAndPlayTheirOwnEffectEitherWay) {
    struct Case {
        const char* name;
        ReplaceFunction replace;
        VVScene::TRANSITION mark;
        const char* entry;
        const char* exit;
    } cases[] = {
        {"slide in left", vv_sceneReplaceSlideInLeft, VVScene::TRANSITION_SLIDE_IN_LEFT, "slide from left",
         "slide from right"},
        {"slide in right", vv_sceneReplaceSlideInRight, VVScene::TRANSITION_SLIDE_IN_RIGHT,
         "slide from right", "slide from left"},
        {"slide in top", vv_sceneReplaceSlideInTop, VVScene::TRANSITION_SLIDE_IN_TOP, "slide from top",
         "slide from bottom"},
        {"slide in bottom", vv_sceneReplaceSlideInBottom, VVScene::TRANSITION_SLIDE_IN_BOTTOM,
         "slide from bottom", "slide from top"},
        {"page forward", vv_sceneReplacePageForward, VVScene::TRANSITION_PAGE_FORWARD, "page forward",
         "page backward"},
        {"page backward", vv_sceneReplacePageBackward, VVScene::TRANSITION_PAGE_BACKWARD, "page backward",
         "page forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VVScene*> scenes = stackOf({"Root", "Covering"});
        VVScene* replacement = page("Replacement");
        // With false the replacement gets the mark of the function called, whatever the replaced
        // scene carried. Only the top entry changes: Root, Covering becomes Root, Replacement, so
        // the pop below has Root to return to.
        c.replace(replacement, false, 0.25f);
        EXPECT_EQ(replacement->getTransition(), c.mark);
        EXPECT_EQ(vv_getNewestSceneForMenu(), replacement);
        ASSERT_NE(pendingTransition(), nullptr);
        EXPECT_EQ(describe(pendingTransition()), c.entry);
        EXPECT_FLOAT_EQ(pendingTransition()->getDuration(), 0.25f);
        settle();
        EXPECT_EQ(stack(), (std::vector<Scene*>{scenes[0], replacement}));
        vv_scenePop();
        ASSERT_NE(pendingTransition(), nullptr);
        EXPECT_EQ(describe(pendingTransition()), c.exit);
        settle();

        // Inheriting: the running scene came plainly, so the replacement leaves plainly, whatever effect
        // brought it in.
        vv_scenePush(page("Plain"));
        settle();
        VVScene* heir = page("Heir");
        c.replace(heir, true, 0.25f);
        EXPECT_EQ(heir->getTransition(), VVScene::TRANSITION_NONE);
        // The effect played now comes from the function called, and the mark only decides the
        // later exit, so the two can differ: a slide in, then a pop without effect.
        EXPECT_EQ(describe(pendingTransition()), c.entry);
        settle();
        vv_scenePop();
        // The pending scene is Root itself and not a transition around it, which is how these
        // tests recognise a change without effect.
        EXPECT_EQ(vv_sceneGetNext(), scenes[0]) << "a plain pop";
        Director::resetInstance();
    }
}

TEST_F(SceneStack, AReplacementThatInheritsLeavesTheWayTheSceneItReplacedWouldHave) {
    VVScene* root = stackOf({"Root"})[0];
    vv_scenePushSlideInTop(page("Top"), 0.25f);
    settle();
    VVScene* heir = page("Heir");
    // The heir takes over the mark that Top got from its push, slide in top, though it appears
    // without an effect itself. The pop then plays the opposite, a slide from the bottom.
    vv_sceneReplace(heir, true);
    EXPECT_EQ(heir->getTransition(), VVScene::TRANSITION_SLIDE_IN_TOP);
    EXPECT_EQ(vv_sceneGetNext(), heir) << "a plain replace";
    settle();
    vv_scenePop();
    ASSERT_NE(pendingTransition(), nullptr);
    EXPECT_EQ(describe(pendingTransition()), "slide from bottom");
    EXPECT_EQ(pendingTransition()->getInScene(), root);

    // A replacement of a scene that is no VVScene inherits nothing; one that is no VVScene takes nothing.
    settle();
    Scene* plain = Scene::create();
    vv_scenePush(plain);
    settle();
    VVScene* orphan = page("Orphan");
    // The mark is set beforehand to show that inheriting overwrites it: with no VVScene to inherit
    // from, the result is TRANSITION_NONE and not the page turn set here.
    orphan->setTransition(VVScene::TRANSITION_PAGE_FORWARD);
    vv_sceneReplace(orphan, true);
    EXPECT_EQ(orphan->getTransition(), VVScene::TRANSITION_NONE);
    settle();
    Scene* plainHeir = Scene::create();
    // A plain Scene has no place for a mark, yet the entry effect is still played, as it needs
    // only the two scenes and the duration.
    vv_sceneReplaceSlideInLeft(plainHeir, false, 0.25f);
    EXPECT_EQ(describe(pendingTransition()), "slide from left");
    settle();
    EXPECT_EQ(vv_sceneGetRunning(), plainHeir);
}

TEST_F(SceneStack, OnlyTheLowestLeavingScenesTransitionCounts) {
    VVScene* root = stackOf({"A"})[0];
    vv_scenePushSlideInLeft(page("B"), 0.25f);
    settle();
    VVScene* top = page("C");
    vv_scenePushPageForward(top, 0.25f);
    settle();
    // The stack is A, B, C and one level stays, so B and C leave together. B's slide in from the
    // left decides the effect, but the scene seen going out is C, the one on screen.
    vv_scenePopToLevel(1);
    EXPECT_EQ(vv_getNewestSceneForMenu(), root);
    ASSERT_NE(pendingTransition(), nullptr);
    EXPECT_EQ(describe(pendingTransition()), "slide from right") << "B's exit, not C's";
    EXPECT_EQ(pendingTransition()->getOutScene(), top);
    settle();
    EXPECT_EQ(stack(), std::vector<Scene*>{root});
    EXPECT_EQ(vv_sceneGetRunning(), root);

    // A plain scene as the lowest leaving one gives a plain pop, whatever is above it.
    vv_scenePush(Scene::create());
    settle();
    vv_scenePushPageBackward(page("D"), 0.25f);
    settle();
    // The stack is A, the plain scene, D. D's page turn is ignored because the plain scene lies
    // directly above the one returned to and carries no mark.
    vv_scenePopToRoot();
    EXPECT_EQ(vv_sceneGetNext(), root);
}

TEST_F(SceneStack, PoppingWhileAPushTransitionRunsIsAPlainPop) {
    VVScene* root = stackOf({"A"})[0];
    vv_scenePushSlideInLeft(page("B"), 0.25f);
    settle();
    vv_scenePushPageForward(page("C"), 0.5f);  // would end while an exit effect ran
    // The first frame shows the transition and the second takes it to 0.125 of 0.5 s, so the pop
    // comes in the middle of it. Without that, B's mark would call for a slide from the right.
    headless.runFrames(2);
    ASSERT_NE(dynamic_cast<TransitionScene*>(vv_sceneGetRunning()), nullptr);
    vv_scenePopToLevel(1);
    EXPECT_EQ(vv_sceneGetNext(), root) << "no exit effect wraps a running transition";
    settle();
    EXPECT_EQ(stack(), std::vector<Scene*>{root});
    EXPECT_EQ(vv_sceneGetRunning(), root);
    // Ten frames are 1.25 s, well past the 0.375 s the transition had left. Input must also be
    // enabled again, although the transition that blocked it did not run to its end.
    headless.runFrames(10);  // the abandoned transition never comes back
    EXPECT_EQ(vv_sceneGetRunning(), root);
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
}

TEST_F(SceneStack, PopLevelsAndTheirLimits) {
    std::vector<VVScene*> s = stackOf({"L1", "L2", "L3", "L4"});
    // With four scenes, going back four or seven would leave none, and levels 4 and 9 ask for at
    // least as many as there are. All four calls return without a change or a log line.
    vv_scenePopBack(4);
    vv_scenePopBack(7);
    vv_scenePopToLevel(4);
    vv_scenePopToLevel(9);
    EXPECT_EQ(stack().size(), 4u) << "levels at or beyond the stack change nothing";
    EXPECT_EQ(vv_sceneGetNext(), nullptr);
    EXPECT_TRUE(logged.empty());

    vv_scenePopToLevel(-1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("超出场景栈界限level=-1：L1,L2,L3,L4"), std::string::npos) << logged[0];
    EXPECT_FALSE(director->isEnded()) << "a negative level never reaches the director";
    EXPECT_EQ(stack().size(), 4u);

    // Going back two of four leaves two, the same as popping to level 2; the stack and the newest
    // scene change at once, before a frame runs.
    vv_scenePopBack(2);
    EXPECT_EQ(stack(), (std::vector<Scene*>{s[0], s[1]}));
    EXPECT_EQ(vv_sceneGetNext(), s[1]);
    EXPECT_EQ(vv_getNewestSceneForMenu(), s[1]);
    settle();

    // Level 0 logs the stack like a negative level does, but it is carried out and ends the
    // director. Going back by the full height, as tried at the start of this test, does nothing
    // instead.
    vv_scenePopToLevel(0);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("level=0：L1,L2"), std::string::npos) << logged[1];
    EXPECT_TRUE(director->isEnded());
}

TEST_F(SceneStack, PoppingTheOnlySceneIsTheEnginesPlainPopWhichEnds) {
    VVScene* only = stackOf({"Only"})[0];
    // The mark has no effect here: with no scene below there is nothing to bring in, so no
    // transition can be built.
    only->setTransition(VVScene::TRANSITION_SLIDE_IN_LEFT);
    vv_scenePop();
    EXPECT_TRUE(stack().empty());
    EXPECT_TRUE(director->isEnded());
}

TEST_F(SceneStack, PopToClassReturnsToTheTopmostSceneOfThatName) {
    std::vector<VVScene*> s = stackOf({"PageMain", "PageMap", "PageRun", "PageMap", "PageTips"});
    EXPECT_TRUE(vv_sceneCanPop("PageMap"));
    EXPECT_FALSE(vv_sceneCanPop("PageHelp"));
    __vv_scenePopToClass("PageHelp");
    EXPECT_EQ(stack().size(), 5u);
    // PageMap is at index 1 and index 3. The search has to start from the top: it finds index 3
    // and only PageTips leaves, while a search from the bottom would also drop PageRun and the
    // upper PageMap.
    __vv_scenePopToClass("PageMap");
    EXPECT_EQ(stack(), (std::vector<Scene*>{s[0], s[1], s[2], s[3]}));
    EXPECT_EQ(vv_sceneGetNext(), s[3]);
    settle();
    __vv_scenePopToClass("PageMap");  // already on top
    EXPECT_EQ(stack().size(), 4u);
    __vv_scenePopToClass("PageMain");
    EXPECT_EQ(stack(), std::vector<Scene*>{s[0]});
    EXPECT_FALSE(vv_sceneCanPop("PageMap"));
}

TEST_F(SceneStack, StackStringNamesEachSceneAndMarksTheOthers) {
    EXPECT_EQ(vv_sceneGetSceneStackString(), "");
    // No frame runs in this test; a push changes the stack at once and the text is read from
    // there. A scene that is no VVScene shows as "*null", a VVScene without a name as "<null>".
    vv_scenePush(page("PageMain"));
    vv_scenePush(Scene::create());
    vv_scenePush(page("PageRun"));
    EXPECT_EQ(vv_sceneGetSceneStackString(), "PageMain,*null,PageRun");
    VVScene* unnamed = VVScene::create();
    vv_scenePush(unnamed);
    EXPECT_EQ(vv_sceneGetSceneStackString(), "PageMain,*null,PageRun,<null>");
}

TEST_F(SceneStack, DirectorStateIsSharedByReference) {
    std::vector<VVScene*> s = stackOf({"A", "B"});
    // Addresses are compared, not values: a function that returned a copy of the director's state
    // would give equal contents and still fail here.
    EXPECT_EQ(&vv_sceneGetSceneStack(), &director->sceneStack());
    EXPECT_EQ(&vv_sceneGetNext(), &director->nextScene());
    EXPECT_EQ(&vv_sceneGetSendCleanupFlag(), &director->sendCleanupToScene());
    EXPECT_EQ(vv_sceneGetRunning(), s[1]);
    EXPECT_FALSE(vv_sceneGetSendCleanupFlag()) << "the last change was a push";
}

TEST_F(SceneStack, NullStackedAndUnplayableScenesAreHandledSafely) {
    VVScene* root = stackOf({"Root"})[0];
    vv_setNewestSceneForMenu(root);
    vv_scenePush(nullptr);
    vv_sceneReplace(nullptr, true);
    vv_scenePushSlideInLeft(nullptr, 0.25f);
    vv_scenePushPageForward(root, 0.25f);  // already stacked: the transition could never hand over
    // The refused calls must leave nothing behind. Root's mark stays TRANSITION_NONE, so the page
    // push is turned down before it marks the scene, and each of the four calls logs one line.
    EXPECT_EQ(vv_sceneGetNext(), nullptr);
    EXPECT_EQ(vv_getNewestSceneForMenu(), root);
    EXPECT_EQ(root->getTransition(), VVScene::TRANSITION_NONE);
    EXPECT_EQ(logged.size(), 4u);

    // A duration the engine refuses: the scene still goes on stage, plainly, and keeps its mark.
    VVScene* next = page("Next");
    vv_scenePushSlideInRight(next, -1.0f);
    EXPECT_EQ(vv_sceneGetNext(), next);
    EXPECT_EQ(next->getTransition(), VVScene::TRANSITION_SLIDE_IN_RIGHT);
    settle();
    EXPECT_EQ(stack(), (std::vector<Scene*>{root, next}));
}

TEST_F(SceneStack, SceneDefaultsNamesAndClones) {
    VVScene* scene = VVScene::create();
    EXPECT_EQ(scene->getSceneName(), "<null>");
    EXPECT_EQ(scene->getTransition(), VVScene::TRANSITION_NONE);
    EXPECT_EQ(scene->getCreatorFile(), "");
    EXPECT_EQ(scene->getCreatorLine(), 0);
    // Without a callback both ways of cloning give null, and each logs its own line, hence two
    // entries.
    EXPECT_EQ(scene->cloneScene(), nullptr);
    EXPECT_EQ(scene->clone(), nullptr);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("no clone callback"), std::string::npos);

    scene->setSceneName("PageMain");
    EXPECT_EQ(scene->getSceneName(), "PageMain");
    // A null name puts the default back; it does not keep the previous name.
    scene->setSceneName(nullptr);
    EXPECT_EQ(scene->getSceneName(), "<null>");

    int made = 0;
    // The callback counts in a local variable captured by reference, so the scene must not be
    // cloned through it after this test returns. Both cloneScene and clone go through it, one call
    // each, which makes 2.
    scene->setCloneCallback([&made] {
        ++made;
        VVScene* copy = VVScene::create();
        copy->setSceneName("Copy");
        return copy;
    });
    VVScene* copy = scene->cloneScene();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSceneName(), "Copy");
    VVClonable* clonable = scene->clone();
    EXPECT_EQ(made, 2);
    ASSERT_NE(dynamic_cast<VVScene*>(clonable), nullptr);
    EXPECT_EQ(dynamic_cast<VVScene*>(clonable)->getSceneName(), "Copy");
    EXPECT_TRUE(static_cast<bool>(scene->getCloneCallback()));
}

TEST_F(SceneStack, VersionCheckPassesOnlyForThisVersion) {
    vv_checkVersion(3, 406);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(director->isEnded());
    // One step below the passing 406 is already refused, so an older number is not accepted as
    // compatible. The box names both sides, the library's version first and the caller's second,
    // and the director ends.
    vv_checkVersion(3, 405);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "头文件和库文件不匹配 | 头文件和库文件不匹配；库 = v3.406, 头文件 = v3.405");
    EXPECT_TRUE(director->isEnded());
}

// The exit transition's pixels half way: a blue scene pushed with a slide in from the left over a red
// one, then popped: the red scene comes back from the right edge over 0.5 s.
class ExitTransitionRender : public render_test::SceneRenderTest {
protected:
    // Anchored at its lower left corner, a rectangle of screen size at the origin covers the whole
    // screen, so every sampled pixel shows the colour of the page drawn there.
    static VVScene* colourPage(const char* name, engine::Color3B colour) {
        VVScene* scene = VVScene::create();
        scene->setSceneName(name);
        engine::Sprite* fill = engine::Sprite::create();
        fill->setTextureRect(engine::Rect(0, 0, WIDTH, HEIGHT));
        fill->setColor(colour);
        fill->setAnchorPoint({0, 0});
        scene->addChild(fill);
        return scene;
    }
    void TearDown() override {
        vv_setNewestSceneForMenu(nullptr);
        SceneRenderTest::TearDown();
    }
};

TEST_F(ExitTransitionRender, PoppedSlideFromLeftBringsTheSceneBelowInFromTheRightHalfWayAtAQuarterSecond) {
    const engine::Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    vv_scenePush(colourPage("Red", {255, 0, 0}));
    // A frame in which no time passes puts Red on stage, so that the slide has a running scene to
    // replace.
    director_->mainLoop(0);
    vv_scenePushSlideInLeft(colourPage("Blue", {0, 0, 255}), 0.25f);
    // Six frames are 0.75 s: one to show the transition, two for its 0.25 s, and the rest to let
    // Blue take over.
    for (int i = 0; i < 6; ++i) director_->mainLoop(0.125f);
    ASSERT_EQ(vv_sceneGetSceneStackString(), "Red,Blue");
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, WIDTH / 2, HEIGHT / 2, blue));

    vv_scenePop();
    director_->mainLoop(0.1f);  // the exit transition appears at progress 0
    // Red comes in through this edge, so blue two pixels from it shows that nothing has moved yet.
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, WIDTH - 2, HEIGHT / 2, blue));
    // The 0.1 s of the first frame does not count towards the progress. These two steps make 0.25
    // s of 0.5 s, exactly one half.
    director_->mainLoop(0.125f);
    director_->mainLoop(0.125f);
    auto* exit = dynamic_cast<engine::TransitionSlideIn*>(vv_sceneGetRunning());
    ASSERT_NE(exit, nullptr);
    EXPECT_FLOAT_EQ(exit->getProgress(), 0.5f);
    // Red enters through the right edge and covers the right half; blue leaves through the left.
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, WIDTH * 3 / 4, HEIGHT / 2, red));
    // The border between the scenes is now at the middle of the screen; a quarter and three
    // quarters of the width lie as far from it as from the edges.
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, WIDTH / 4, HEIGHT / 2, blue));
    // Two of these frames finish the remaining 0.25 s and the others leave time for the hand-over
    // to Red. The pixel checked last was blue half way, so it proves the slide went on to its end.
    for (int i = 0; i < 4; ++i) director_->mainLoop(0.125f);
    EXPECT_EQ(vv_sceneGetSceneStackString(), "Red");
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, WIDTH / 4, HEIGHT / 2, red));
}

}  // namespace
