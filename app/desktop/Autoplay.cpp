// The desktop game playing by itself (Autoplay.h).
#include "Autoplay.h"

#include "Classes/PageRun.h"
#include "Classes/ScreenButtons.h"
#include "Classes/replay/RecordedLevel.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"
#include "tools/play/Bot.h"

namespace desktop {

namespace {

// Plays level screens by sending made-up touches through the event dispatcher. start registers
// step with the scheduler, and a board tap spans two calls: one sends Began and sets touching_,
// the next sends Ended and does nothing else.
constexpr int kTouchId = 1;  // the mouse is touch 0
constexpr const char* kGuideOk = "p25-09.png1";

// The level screen of the running scene, or null.
PageRun* runningLevel() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<PageRun*>(scene->getChildren().front());
}

}  // namespace

Autoplay::Autoplay(std::uint32_t seed)
    : bot_(std::make_unique<play::Bot>(play::Strategy::Largest, seed)), touch_(new engine::Touch) {}

Autoplay::~Autoplay() {
    // The scheduled lambda holds this object's address, so it has to be removed before the object
    // goes.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    touch_->release();
}

void Autoplay::start() {
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { step(dt); }, this, 0, false,
                                                              "desktop_autoplay");
}

void Autoplay::step(float dt) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The release comes before the screen checks, so a touch that went down also comes up when the
    // level screen has gone meanwhile.
    if (touching_) {
        touching_ = false;
        dispatcher->dispatchTouch(engine::EventTouch::Phase::Ended, touch_);
        return;
    }
    // Time also adds up while no tap is possible, so the first tap can follow as soon as the
    // screen accepts one.
    sinceTap_ += dt;
    PageRun* page = runningLevel();
    if (!page || sinceTap_ < kTapInterval) return;
    // An explaining guide waits for its OK; a board guide takes only its own group.
    if (pressButton(findButton(page, kGuideOk))) {
        sinceTap_ = 0;
        return;
    }
    if (!page->inputOpen) return;
    const std::optional<int> tag =
        page->guideTargets.empty() ? bot_->choose(*page) : std::optional<int>(page->guideTargets.front());
    // With no cell chosen the timer is not reset, and the next frame asks again.
    if (!tag) return;
    sinceTap_ = 0;
    touching_ = true;
    touch_->setTouchInfo(kTouchId, play::cellTouchPoint(*page, *tag), true);
    dispatcher->dispatchTouch(engine::EventTouch::Phase::Began, touch_);
}

}  // namespace desktop
