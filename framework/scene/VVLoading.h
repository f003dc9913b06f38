// VVLoading: a ready-made loading screen. It runs a list of tasks, one per frame, under a progress bar
// and a "Loading..." label, then replaces its scene with a new one from the next-scene clone (taking
// over the loading scene's transition). The bar fills from the left by index * 100 / count per cent
// after each task, so the next scene goes on stage in the frame after the last task (or, when a
// transition is still bringing the loading scene in, in the frame after that transition ends).
//
// The last task list and next-scene clone given to any VVLoading are kept process-wide, so that
// cloneLoading rebuilds the same loading scene. An empty task is skipped and a missing next-scene clone
// leaves the loading screen up, each with a log line. Depends on the scene functions, the built-in bar
// images (a grey and a white bar stand in when no image codec is installed) and the system font.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "framework/scene/VVScene.h"

class VVLoading : public engine::Layer {
public:
    using Task = std::function<void()>;
    using SceneClone = std::function<VVScene*()>;

    // A VVScene named "VVLoading" (clone callback: cloneLoading) holding one VVLoading of window size.
    static VVScene* createScene(std::vector<Task> tasks, SceneClone nextSceneClone);
    // createScene with the last task list and next-scene clone given to any VVLoading.
    static VVScene* cloneLoading();
    static VVLoading* create();
    bool init() override;

    // Each also becomes the process-wide copy.
    void setTasks(std::vector<Task> tasks);
    void setNextSceneClone(SceneClone nextSceneClone);
    // The VVScene the layer is in, or null.
    VVScene* getVVScene() const;

    engine::Sprite* getBarBackground() const { return barBackground_; }
    engine::ProgressTimer* getProgressBar() const { return progressBar_; }
    std::size_t getNextTaskIndex() const { return nextTask_; }

    void update(float dt) override;

private:
    std::vector<Task> tasks_;
    std::size_t nextTask_ = 0;
    SceneClone nextSceneClone_;
    engine::Sprite* barBackground_ = nullptr;       // a child
    engine::ProgressTimer* progressBar_ = nullptr;  // a child
};
