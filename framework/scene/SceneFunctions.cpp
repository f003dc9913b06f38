// The vv_scene functions over the director; log texts are GBK.
#include "framework/scene/SceneFunctions.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/TransitionPageTurn.h"
#include "engine/scene/TransitionSlideIn.h"
#include "framework/scene/VVScene.h"
#include "framework/util/Log.h"

namespace {

using engine::Director;
using engine::Scene;
using Edge = engine::TransitionSlideIn::Edge;

Scene* newestScene = nullptr;  // compared only, never dereferenced

Director* director() {
    return Director::getInstance();
}

// The effect of a transition kind wrapping `scene`; null for TRANSITION_NONE, an unknown value, or when
// the engine refuses (a negative duration, or `scene` is the running scene).
engine::TransitionScene* makeTransition(VVScene::TRANSITION kind, float duration, Scene* scene) {
    switch (kind) {
        case VVScene::TRANSITION_SLIDE_IN_LEFT:
            return engine::TransitionSlideIn::create(duration, scene, Edge::Left);
        case VVScene::TRANSITION_SLIDE_IN_RIGHT:
            return engine::TransitionSlideIn::create(duration, scene, Edge::Right);
        case VVScene::TRANSITION_SLIDE_IN_TOP:
            return engine::TransitionSlideIn::create(duration, scene, Edge::Top);
        case VVScene::TRANSITION_SLIDE_IN_BOTTOM:
            return engine::TransitionSlideIn::create(duration, scene, Edge::Bottom);
        case VVScene::TRANSITION_PAGE_FORWARD:
            return engine::TransitionPageTurn::create(duration, scene, false);
        case VVScene::TRANSITION_PAGE_BACKWARD:
            return engine::TransitionPageTurn::create(duration, scene, true);
        case VVScene::TRANSITION_NONE:
            break;
    }
    return nullptr;
}

// The kind that undoes a kind: the other edge of the same axis, the other page direction.
VVScene::TRANSITION oppositeOf(VVScene::TRANSITION kind) {
    switch (kind) {
        case VVScene::TRANSITION_SLIDE_IN_LEFT:
            return VVScene::TRANSITION_SLIDE_IN_RIGHT;
        case VVScene::TRANSITION_SLIDE_IN_RIGHT:
            return VVScene::TRANSITION_SLIDE_IN_LEFT;
        case VVScene::TRANSITION_SLIDE_IN_TOP:
            return VVScene::TRANSITION_SLIDE_IN_BOTTOM;
        case VVScene::TRANSITION_SLIDE_IN_BOTTOM:
            return VVScene::TRANSITION_SLIDE_IN_TOP;
        case VVScene::TRANSITION_PAGE_FORWARD:
            return VVScene::TRANSITION_PAGE_BACKWARD;
        case VVScene::TRANSITION_PAGE_BACKWARD:
            return VVScene::TRANSITION_PAGE_FORWARD;
        case VVScene::TRANSITION_NONE:
            break;
    }
    return VVScene::TRANSITION_NONE;
}

void mark(Scene* scene, VVScene::TRANSITION kind) {
    if (auto* vvScene = dynamic_cast<VVScene*>(scene)) vvScene->setTransition(kind);
}

void inheritRunningTransition(Scene* scene) {
    auto* vvScene = dynamic_cast<VVScene*>(scene);
    if (!vvScene) return;
    auto* running = dynamic_cast<VVScene*>(director()->getRunningScene());
    vvScene->setTransition(running ? running->getTransition() : VVScene::TRANSITION_NONE);
}

// A scene may go on stage when it exists and is not stacked yet: a stacked one would be refused by the
// director, and inside a transition it would leave the transition running for ever.
bool canGoOnStage(Scene* scene, const char* function) {
    const auto& stack = director()->sceneStack();
    if (scene && std::find(stack.begin(), stack.end(), scene) == stack.end()) return true;
    __VVLOG2("%s: %s scene ignored\n", function, scene ? "an already stacked" : "a null");
    return false;
}

void pushWith(VVScene::TRANSITION kind, Scene* scene, float duration, const char* function) {
    if (!canGoOnStage(scene, function)) return;
    mark(scene, kind);
    engine::TransitionScene* transition = makeTransition(kind, duration, scene);
    director()->pushScene(transition ? static_cast<Scene*>(transition) : scene);
    newestScene = scene;
}

void replaceWith(VVScene::TRANSITION kind, Scene* scene, bool inherit, float duration, const char* function) {
    if (!canGoOnStage(scene, function)) return;
    if (inherit) {
        inheritRunningTransition(scene);
    } else {
        mark(scene, kind);
    }
    engine::TransitionScene* transition = makeTransition(kind, duration, scene);
    director()->replaceScene(transition ? static_cast<Scene*>(transition) : scene);
    newestScene = scene;
}

int stackSize() {
    return static_cast<int>(director()->sceneStack().size());
}

}  // namespace

// [SECTION] Push and replace

void vv_scenePush(Scene* scene) {
    if (!canGoOnStage(scene, "vv_scenePush")) return;
    director()->pushScene(scene);
    newestScene = scene;
}

void vv_sceneReplace(Scene* scene, bool inherit) {
    if (!canGoOnStage(scene, "vv_sceneReplace")) return;
    if (inherit) inheritRunningTransition(scene);
    director()->replaceScene(scene);
    newestScene = scene;
}

void vv_scenePushSlideInLeft(Scene* scene, float duration) {
    pushWith(VVScene::TRANSITION_SLIDE_IN_LEFT, scene, duration, __func__);
}
void vv_scenePushSlideInRight(Scene* scene, float duration) {
    pushWith(VVScene::TRANSITION_SLIDE_IN_RIGHT, scene, duration, __func__);
}
void vv_scenePushSlideInTop(Scene* scene, float duration) {
    pushWith(VVScene::TRANSITION_SLIDE_IN_TOP, scene, duration, __func__);
}
void vv_scenePushSlideInBottom(Scene* scene, float duration) {
    pushWith(VVScene::TRANSITION_SLIDE_IN_BOTTOM, scene, duration, __func__);
}
void vv_scenePushPageForward(Scene* scene, float duration) {
    pushWith(VVScene::TRANSITION_PAGE_FORWARD, scene, duration, __func__);
}
void vv_scenePushPageBackward(Scene* scene, float duration) {
    pushWith(VVScene::TRANSITION_PAGE_BACKWARD, scene, duration, __func__);
}

void vv_sceneReplaceSlideInLeft(Scene* scene, bool inherit, float duration) {
    replaceWith(VVScene::TRANSITION_SLIDE_IN_LEFT, scene, inherit, duration, __func__);
}
void vv_sceneReplaceSlideInRight(Scene* scene, bool inherit, float duration) {
    replaceWith(VVScene::TRANSITION_SLIDE_IN_RIGHT, scene, inherit, duration, __func__);
}
void vv_sceneReplaceSlideInTop(Scene* scene, bool inherit, float duration) {
    replaceWith(VVScene::TRANSITION_SLIDE_IN_TOP, scene, inherit, duration, __func__);
}
void vv_sceneReplaceSlideInBottom(Scene* scene, bool inherit, float duration) {
    replaceWith(VVScene::TRANSITION_SLIDE_IN_BOTTOM, scene, inherit, duration, __func__);
}
void vv_sceneReplacePageForward(Scene* scene, bool inherit, float duration) {
    replaceWith(VVScene::TRANSITION_PAGE_FORWARD, scene, inherit, duration, __func__);
}
void vv_sceneReplacePageBackward(Scene* scene, bool inherit, float duration) {
    replaceWith(VVScene::TRANSITION_PAGE_BACKWARD, scene, inherit, duration, __func__);
}

// [SECTION] Pop

void vv_scenePop() {
    if (stackSize() <= 1) {
        director()->popScene();
    } else {
        vv_scenePopToLevel(stackSize() - 1);
    }
}

void vv_scenePopBack(int n) {
    if (n >= stackSize()) return;
    vv_scenePopToLevel(stackSize() - n);
}

void vv_scenePopToRoot() {
    vv_scenePopToLevel(1);
}

void vv_scenePopToLevel(int level) {
    if (level <= 0) {
        // GBK "超出场景栈界限level=%d：%s"
        __VVLOG(__FILE__, __LINE__)
        ("\xB3\xAC\xB3\xF6\xB3\xA1\xBE\xB0\xD5\xBB\xBD\xE7\xCF\xDElevel=%d\xA3\xBA%s", level,
         vv_sceneGetSceneStackString().c_str());
        // Level 0 ends the application; a negative level never reaches the director.
        if (level == 0) director()->popToSceneStackLevel(0);
        return;
    }
    if (level >= stackSize()) return;
    const auto& stack = director()->sceneStack();
    Scene* top = stack[static_cast<std::size_t>(level) - 1];
    newestScene = top;
    auto* leaving = dynamic_cast<VVScene*>(stack[static_cast<std::size_t>(level)]);
    // While a transition runs the pop is plain: an exit effect would keep that transition alive, and
    // when it ended it would put its popped scene back on stage.
    const bool changing = director()->getRunningScene() && director()->getRunningScene()->isTransitionScene();
    // Made before the pop, while the running scene is still the one going out. Null when the leaving
    // scene came without a transition, or when `top` has not left the stage (a push still pending).
    engine::TransitionScene* exit =
        leaving && !changing
            ? makeTransition(oppositeOf(leaving->getTransition()), EXIT_TRANSITION_SECONDS, top)
            : nullptr;
    director()->popToSceneStackLevel(level);
    if (!exit) return;
    // The pop named `top` as next scene; it comes in through the transition instead.
    director()->nextScene() = nullptr;
    director()->replaceScene(exit);
}

void __vv_scenePopToClass(const std::string& name) {
    const auto& stack = director()->sceneStack();
    for (std::size_t i = stack.size(); i-- > 0;) {
        auto* scene = dynamic_cast<VVScene*>(stack[i]);
        if (scene && scene->getSceneName() == name) {
            vv_scenePopToLevel(static_cast<int>(i) + 1);
            return;
        }
    }
}

bool vv_sceneCanPop(const std::string& name) {
    const auto& stack = director()->sceneStack();
    return std::any_of(stack.begin(), stack.end(), [&name](Scene* entry) {
        auto* scene = dynamic_cast<VVScene*>(entry);
        return scene && scene->getSceneName() == name;
    });
}

// [SECTION] Director state

Scene* vv_sceneGetRunning() {
    return director()->getRunningScene();
}
Scene*& vv_sceneGetNext() {
    return director()->nextScene();
}
std::vector<Scene*>& vv_sceneGetSceneStack() {
    return director()->sceneStack();
}
bool& vv_sceneGetSendCleanupFlag() {
    return director()->sendCleanupToScene();
}

std::string vv_sceneGetSceneStackString() {
    std::string text;
    const auto& stack = director()->sceneStack();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) text += ",";
        auto* scene = dynamic_cast<VVScene*>(stack[i]);
        text += scene ? scene->getSceneName() : "*null";
    }
    return text;
}

// [SECTION] Newest scene

void vv_setNewestSceneForMenu(Scene* scene) {
    newestScene = scene;
}
Scene* vv_getNewestSceneForMenu() {
    return newestScene;
}
