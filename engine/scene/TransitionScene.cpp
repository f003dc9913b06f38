/*
 * Runs a timed handover between two scenes: initWithDuration() captures both, update() advances
 * the clock, visit() passes the progress to the subclass's drawScenes(), and finish() asks the
 * director to swap in the incoming scene. The director's exit call then completes the lifecycle
 * calls of both scenes.
 */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/base/DrawRevision.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/services/Log.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    Director* director = Director::getInstance();
    // Written as a negated comparison so that a NaN duration is refused as well.
    if (!inScene || !(duration >= 0) || inScene == director->getRunningScene()) {
        logMessage("a transition needs a new incoming scene and a duration of 0 or more");
        return false;
    }
    Scene::init();
    duration_ = duration;
    inScene_ = inScene;
    outScene_ = director->getRunningScene();
    return true;
}

float TransitionScene::getProgress() const {
    // A zero duration would divide by zero, so progress jumps from 0 to 1 when finished.
    if (duration_ <= 0) return finished_ ? 1.0f : 0.0f;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    DrawRevision::bump();
    if (firstStep_) {
        firstStep_ = false;  // the frame the transition appears in shows progress 0
    } else {
        elapsed_ += dt;
    }
    // With duration 0.5 and steps of 0.25, the third update finishes; a zero duration finishes in
    // the first.
    if (elapsed_ >= duration_) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    elapsed_ = duration_;
    unscheduleUpdate();
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director* director = Director::getInstance();
    // The check keeps a scene that has already stopped from getting a second onExit().
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
        if (director->shouldCleanUpOutgoingScene(outScene_.get())) outScene_->cleanup();
    }
    inScene_->onEnterTransitionDidFinish();
    director->getEventDispatcher()->setEnabled(true);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    drawScenes(renderer, parentTransform * getNodeToParentTransform(), getProgress());
}

}  // namespace engine
