// VVScene: the scene of every screen. It carries a name (the key of name-based navigation), the
// transition it came on stage with (which decides the one it leaves with, see SceneFunctions.h) and a
// callback that builds a fresh instance of the same screen.
//
// A page class makes its scene like this: vv_checkVersion(3, 406); VVScene::create(); setSceneName with
// the class name; setCloneCallback(&Page::createScene); add the page layer (window size) as only child.
// Depends on the engine's scene node. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "framework/scene/VVClonable.h"

class VVScene : public engine::Scene, public VVClonable {
public:
    // How the scene came on stage. The values are stable: 0 none, 1-4 slides, 5-6 page turns.
    enum TRANSITION {
        TRANSITION_NONE = 0,
        TRANSITION_SLIDE_IN_LEFT = 1,
        TRANSITION_SLIDE_IN_RIGHT = 2,
        TRANSITION_SLIDE_IN_TOP = 3,
        TRANSITION_SLIDE_IN_BOTTOM = 4,
        TRANSITION_PAGE_FORWARD = 5,
        TRANSITION_PAGE_BACKWARD = 6,
    };
    using CloneCallback = std::function<VVScene*()>;

    // Autoreleased; null when initialisation fails.
    static VVScene* create();
    VVScene() = default;
    bool init() override;

    // The clone callback's new scene seen as a clonable, or null.
    VVClonable* clone() const override;
    // Calls the clone callback; without one, logs the mistake and returns null.
    virtual VVScene* cloneScene() const;
    // "<null>" until the creator names the scene.
    virtual const std::string& getSceneName() const { return sceneName_; }
    // A null name counts as "<null>".
    virtual void setSceneName(const char* name);

    void setTransition(TRANSITION transition) { transition_ = transition; }
    TRANSITION getTransition() const { return transition_; }
    void setCloneCallback(CloneCallback callback) { cloneCallback_ = std::move(callback); }
    CloneCallback getCloneCallback() const { return cloneCallback_; }

    // Where the scene was made, from the stack-information query; empty ("" and 0) on this platform.
    const std::string& getCreatorFile() const { return creatorFile_; }
    int getCreatorLine() const { return creatorLine_; }

protected:
    ~VVScene() override = default;

private:
    std::string sceneName_ = "<null>";
    TRANSITION transition_ = TRANSITION_NONE;  // set when the scene goes on stage, read when it leaves
    CloneCallback cloneCallback_;
    std::string creatorFile_;
    int creatorLine_ = 0;
};
