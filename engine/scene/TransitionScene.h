// The base of transition scenes: a scene that brings an incoming scene on stage over a duration
// while the outgoing one (the running scene when the transition is made) leaves, drawing both.
//
// Protocol with the director (which sees isTransitionScene() and leaves these calls to us): on entry
// the input dispatcher is switched off, the outgoing scene gets onExitTransitionDidStart and the
// incoming one onEnter; each frame the progress advances (the first frame shows progress 0, like
// timed actions); at the end the transition replaces itself by the incoming scene, and when the
// director then exits the transition the outgoing scene gets onExit (and cleanup when the director
// says it has left the stack), the incoming one onEnterTransitionDidFinish, and input is switched on.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // False (and a logged line) without an incoming scene, with a negative duration, or when the
    // incoming scene is the running one.
    bool initWithDuration(float duration, Scene* inScene);
    bool isTransitionScene() const override { return true; }

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    // Elapsed time over duration, in [0, 1].
    float getProgress() const;
    // Ends at once: the incoming scene replaces the transition in the next frame.
    void finish();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    // Draws both scenes at progress t.
    virtual void drawScenes(Renderer& renderer, const AffineTransform& parentTransform, float t) = 0;

private:
    RefPtr<Scene> inScene_, outScene_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool firstStep_ = true;
    bool finished_ = false;
};

}  // namespace engine
