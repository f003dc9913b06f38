// The director: the engine's context. It owns the scheduler, the action manager and the event
// dispatcher, keeps the stack of scenes (bottom first; each retained) with the running scene and the
// pending next scene (applied at the start of the next frame), runs the frame loop body, and knows the
// view's design resolution. One instance per process (getInstance). Main thread only.
#pragma once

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
    static Director* getInstance();
    // Ends every scene and restores a fresh director state (for tests and for the end of the program).
    static void resetInstance();

    Scheduler* getScheduler() const { return scheduler_; }
    // Installs a replacement scheduler (retained). Whoever replaces it schedules the action manager's
    // update on the new one; the old one's callbacks are dropped.
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // [SECTION] Scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // With one scene left, popping ends the director.
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    // Keeps the bottom `level` scenes; the top one of them becomes the next scene. Level 0 ends.
    void popToSceneStackLevel(int level);
    Scene* getRunningScene() const { return runningScene_; }
    // The pending next scene, the scene stack and the clean-up flag, as the framework reads and edits them.
    Scene*& nextScene() { return nextScene_; }
    std::vector<Scene*>& sceneStack() { return sceneStack_; }
    bool& sendCleanupToScene() { return sendCleanupToScene_; }

    // [SECTION] Frame loop
    // One frame: apply the next scene, step the scheduler by dt (unless paused), draw the running scene
    // when a renderer is set, drain the autorelease pool.
    void mainLoop(float dt);
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Asks the application loop to finish after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    unsigned getTotalFrames() const { return totalFrames_; }

    // [SECTION] View and drawing
    void setView(View* view);  // retained
    View* getView() const { return view_; }
    Size getWinSize() const;       // the design resolution
    Size getVisibleSize() const;   // the part of the design area the frame shows
    Vec2 getVisibleOrigin() const;
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

private:
    Director();
    ~Director();
    void setNextScene();

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;  // not owned

    std::vector<Scene*> sceneStack_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;

    bool paused_ = false, animating_ = true, ended_ = false;
    double animationInterval_ = 1.0 / 60;
    unsigned totalFrames_ = 0;
};

}  // namespace engine
