// The director: the engine's context. It owns the scheduler, the action manager and the event
// dispatcher, keeps the stack of scenes (bottom first; each retained) with the running scene and the
// pending next scene (applied at the start of the next frame), runs the frame loop body, and knows the
// view's design resolution. One instance per process (getInstance). Main thread only.
//
// Scene changes: push, replace and pop only edit the stack and name the next scene; the next frame's
// setNextScene sends the outgoing running scene onExit (and cleanup when the clean-up flag is set and the
// scene has left the stack) and the incoming one onEnter. A transition scene (Scene::isTransitionScene)
// takes over those calls: the director does not send onExit/cleanup to the scene a transition replaces,
// nor onEnter to a scene that a finishing transition has already entered. A scene popped off the stack
// that is not the running scene (a covered scene, or a pending one that never ran) is exited and cleaned
// up at once; so is a pending scene that a replace overwrites.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class View;

class Director {
public:
    // Called once per drawn frame with the running scene (null when there is none); set by the render
    // backend, which begins the frame, visits the scene and presents.
    using DrawHook = std::function<void(Scene* runningScene)>;

    static Director* getInstance();
    // Ends and releases every scene, drains the autorelease pool, and restores a fresh director: new
    // scheduler, action manager and event dispatcher, no view, renderer or draw hook, counters at zero.
    // For tests between cases and for the end of the program.
    static void resetInstance();

    Scheduler* getScheduler() const { return scheduler_; }
    // Installs a replacement scheduler (retained; the old one is released at the end of the frame). Whoever
    // replaces it schedules the action manager's update on the new one; the old one's callbacks are dropped.
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // [SECTION] Scenes
    // Starts with a scene; when scenes are already stacked this is a replace.
    void runWithScene(Scene* scene);
    // Replaces the top of the stack; the outgoing scene is cleaned up.
    void replaceScene(Scene* scene);
    // Covers the running scene, which is exited but not cleaned up. A scene already on the stack is refused.
    void pushScene(Scene* scene);
    // With one scene left, popping ends the director.
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    // Keeps the bottom `level` scenes; the top one of them becomes the next scene. Level 0 ends; a level
    // at or above the stack size does nothing; a negative level is refused with a message.
    void popToSceneStackLevel(int level);
    Scene* getRunningScene() const { return runningScene_; }
    // The pending next scene, the scene stack and the clean-up flag, as the framework reads and edits them.
    // The stack's entries are each retained by the director; the next scene, when set, is one of them.
    Scene*& nextScene() { return nextScene_; }
    std::vector<Scene*>& sceneStack() { return sceneStack_; }
    bool& sendCleanupToScene() { return sendCleanupToScene_; }
    // True when an outgoing scene is to be cleaned up: the flag is set and the scene is off the stack (a
    // covered scene keeps its actions and callbacks). Transition scenes ask this for the scene they replace.
    bool shouldCleanUpOutgoingScene(const Scene* outgoing) const;

    // [SECTION] Frame loop
    // One frame: apply the next scene, step the scheduler by dt (unless paused), draw, drain the
    // autorelease pool, count the frame. With drawing only changes on, the frame is drawn only when
    // the draw revision (DrawRevision.h) moved since the last drawn frame or a redraw was asked for;
    // otherwise the screen keeps the last frame. While animation is stopped only the pool is drained. In the
    // frame in which the director ends, every scene is ended and released after drawing and the context
    // renewed (so the old scheduler's callbacks are released); later calls only drain the pool.
    void mainLoop(float dt);
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The wanted time between frames (default 1/60 s); the application loop paces itself by it.
    void setAnimationInterval(double seconds) {
        if (seconds > 0) animationInterval_ = seconds;
    }
    double getAnimationInterval() const { return animationInterval_; }
    // Asks the application loop to finish after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    unsigned getTotalFrames() const { return totalFrames_; }
    // Off by default (every frame draws); the window loop turns it on to idle on a still screen.
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    bool isDrawingOnlyChanges() const { return drawOnlyChanges_; }
    // The next frame draws whatever changed (the window was exposed, a frame is to be captured).
    void requestRedraw() { redrawRequested_ = true; }
    // Whether the last mainLoop drew its frame.
    bool wasFrameDrawn() const { return frameDrawn_; }

    // [SECTION] View and drawing
    void setView(View* view);  // retained
    View* getView() const { return view_; }
    Size getWinSize() const;      // the design resolution (720 x 1280 without a view)
    Size getVisibleSize() const;  // the part of the design area the frame shows
    Vec2 getVisibleOrigin() const;
    // With a renderer and no draw hook, each frame visits the running scene into the renderer.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setDrawHook(DrawHook hook) { drawHook_ = std::move(hook); }

private:
    Director();
    ~Director();
    void setNextScene();
    void drawFrame();  // skipped when only changes are drawn and nothing changed
    // A scene taken off the stack: exited and cleaned up unless it is the running scene, which
    // setNextScene deals with; then released.
    void dropScene(Scene* scene);
    void endAllScenes();
    // Installs a new scheduler, action manager and dispatcher first, then releases the old ones, so that
    // whatever their release frees (nodes, callbacks) finds a working director.
    void renewContext();
    bool isOnStack(const Scene* scene) const;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;  // not owned
    DrawHook drawHook_;

    std::vector<Scene*> sceneStack_;
    Scene* runningScene_ = nullptr;  // retained apart from the stack: it runs until the next scene takes over
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;

    bool paused_ = false, animating_ = true, ended_ = false, scenesEnded_ = false;
    bool drawOnlyChanges_ = false, redrawRequested_ = true, frameDrawn_ = false;
    std::uint64_t drawnRevision_ = 0;  // the draw revision the last drawn frame showed
    double animationInterval_ = 1.0 / 60;
    unsigned totalFrames_ = 0;
};

}  // namespace engine
