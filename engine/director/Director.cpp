#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/action/ActionManager.h"
#include "engine/base/DrawRevision.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {

constexpr Size kDefaultDesignSize{720, 1280};

void exitScene(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
}

}  // namespace

Director* Director::getInstance() {
    static Director director;
    return &director;
}

Director::Director() {
    // The pool must outlive the director, whose destructor drains it: construct it first.
    AutoreleasePool::current();
    renewContext();
}

Director::~Director() {
    endAllScenes();
    AutoreleasePool::current().drain();
    renewContext();  // releases the working context with a director still able to serve what it frees
    // The fresh, empty context goes last; with no scheduler set, dying nodes no longer unregister.
    Scheduler* scheduler = std::exchange(scheduler_, nullptr);
    ActionManager* actionManager = std::exchange(actionManager_, nullptr);
    EventDispatcher* dispatcher = std::exchange(eventDispatcher_, nullptr);
    actionManager->release();
    dispatcher->release();
    scheduler->release();
    if (view_) std::exchange(view_, nullptr)->release();
    AutoreleasePool::current().drain();
}

void Director::resetInstance() {
    Director& director = *getInstance();
    director.endAllScenes();
    AutoreleasePool::current().drain();
    director.renewContext();
    if (director.view_) std::exchange(director.view_, nullptr)->release();
    director.renderer_ = nullptr;
    director.drawHook_ = nullptr;
    director.sendCleanupToScene_ = false;
    director.paused_ = false;
    director.animating_ = true;
    director.ended_ = false;
    director.scenesEnded_ = false;
    director.animationInterval_ = 1.0 / 60;
    director.totalFrames_ = 0;
    director.drawOnlyChanges_ = false;
    director.redrawRequested_ = true;
    director.frameDrawn_ = false;
    AutoreleasePool::current().drain();
}

void Director::renewContext() {
    Scheduler* oldScheduler = std::exchange(scheduler_, new Scheduler);
    ActionManager* oldActionManager = std::exchange(actionManager_, new ActionManager);
    EventDispatcher* oldDispatcher = std::exchange(eventDispatcher_, new EventDispatcher);
    scheduler_->scheduleUpdate(actionManager_, Scheduler::PRIORITY_SYSTEM, false,
                               [manager = actionManager_](float dt) { manager->update(dt); });
    // Actions retain their targets, so the action manager goes first; nodes it frees unregister from the
    // new scheduler and dispatcher, where they are not found.
    if (oldActionManager) oldActionManager->release();
    if (oldDispatcher) oldDispatcher->release();
    if (oldScheduler) oldScheduler->release();
}

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == scheduler_) return;
    scheduler->retain();
    // Deferred: this may be called from inside the old scheduler's own step.
    std::exchange(scheduler_, scheduler)->autorelease();
}

// [SECTION] Scenes

bool Director::isOnStack(const Scene* scene) const {
    return std::find(sceneStack_.begin(), sceneStack_.end(), scene) != sceneStack_.end();
}

bool Director::shouldCleanUpOutgoingScene(const Scene* outgoing) const {
    return sendCleanupToScene_ && outgoing && !isOnStack(outgoing);
}

void Director::dropScene(Scene* scene) {
    if (scene != runningScene_) {
        if (scene->isRunning()) exitScene(scene);
        scene->cleanup();
    }
    scene->release();
}

void Director::runWithScene(Scene* scene) {
    if (sceneStack_.empty()) {
        pushScene(scene);
    } else {
        replaceScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == nextScene_) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    if (isOnStack(scene)) {
        std::fprintf(stderr, "Director: cannot replace with a scene that is already on the stack\n");
        return;
    }
    scene->retain();
    Scene* outgoing = std::exchange(sceneStack_.back(), scene);
    // A pending scene that never ran is dropped like a popped one. Any other top scene is only released:
    // it is the running scene (cleaned up when the new one takes over), or one that the caller took off as
    // next scene to bring back inside the new (transition) scene.
    if (outgoing == nextScene_) {
        nextScene_ = nullptr;
        dropScene(outgoing);
    } else {
        outgoing->release();
    }
    sendCleanupToScene_ = true;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    if (isOnStack(scene)) {
        std::fprintf(stderr, "Director: cannot push a scene that is already on the stack\n");
        return;
    }
    scene->retain();
    sceneStack_.push_back(scene);
    sendCleanupToScene_ = false;
    nextScene_ = scene;
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    Scene* popped = sceneStack_.back();
    sceneStack_.pop_back();
    if (nextScene_ == popped) nextScene_ = nullptr;
    dropScene(popped);
    if (sceneStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::popToSceneStackLevel(int level) {
    if (level < 0) {
        std::fprintf(stderr, "Director: ignored popToSceneStackLevel(%d)\n", level);
        return;
    }
    if (level == 0) {
        end();
        return;
    }
    if (static_cast<std::size_t>(level) >= sceneStack_.size()) return;
    while (sceneStack_.size() > static_cast<std::size_t>(level)) {
        Scene* popped = sceneStack_.back();
        sceneStack_.pop_back();
        if (nextScene_ == popped) nextScene_ = nullptr;
        dropScene(popped);
    }
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::setNextScene() {
    Scene* incoming = std::exchange(nextScene_, nullptr);
    Scene* outgoing = runningScene_;
    if (!incoming || incoming == outgoing) return;
    DrawRevision::bump();
    if (outgoing && !incoming->isTransitionScene()) {
        if (outgoing->isRunning()) exitScene(outgoing);
        if (shouldCleanUpOutgoingScene(outgoing)) outgoing->cleanup();
    }
    incoming->retain();
    runningScene_ = incoming;
    // A scene that a transition has brought in is already running.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
}

void Director::endAllScenes() {
    nextScene_ = nullptr;
    if (runningScene_) {
        if (runningScene_->isRunning()) exitScene(runningScene_);
        runningScene_->cleanup();
    }
    while (!sceneStack_.empty()) {
        Scene* scene = sceneStack_.back();
        sceneStack_.pop_back();
        dropScene(scene);  // skips the running scene, ended above
    }
    if (runningScene_) std::exchange(runningScene_, nullptr)->release();
}

// [SECTION] Frame loop

void Director::mainLoop(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    frameDrawn_ = false;
    if (!ended_ && animating_) {
        if (nextScene_) setNextScene();
        if (!paused_) {
            RefPtr<Scheduler> scheduler(scheduler_);  // stays alive if replaced during its own step
            scheduler->update(dt);
        }
        drawFrame();
        ++totalFrames_;
    }
    if (ended_ && !scenesEnded_) {
        scenesEnded_ = true;
        endAllScenes();
        AutoreleasePool::current().drain();
        renewContext();
    }
    AutoreleasePool::current().drain();
}

void Director::drawFrame() {
    const std::uint64_t revision = DrawRevision::current();
    if (drawOnlyChanges_ && !redrawRequested_ && revision == drawnRevision_) return;
    // Taken before drawing: a change made while drawing shows in the next frame.
    drawnRevision_ = revision;
    redrawRequested_ = false;
    frameDrawn_ = true;
    if (drawHook_) {
        drawHook_(runningScene_);
    } else if (renderer_ && runningScene_) {
        runningScene_->visit(*renderer_, AffineTransform::identity());
    }
    TextureCache::getInstance().endDrawnFrame();
}

// [SECTION] View

void Director::setView(View* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : kDefaultDesignSize;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

}  // namespace engine
