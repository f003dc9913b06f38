#include "engine/backend/headless/HeadlessApplication.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine {

HeadlessApplication::HeadlessApplication(float frameTime) : touch_(new Touch) {
    touch_->release();  // the pointer holds the only reference
    setFrameTime(frameTime);
}

HeadlessApplication::~HeadlessApplication() = default;

void HeadlessApplication::setFrameTime(float seconds) {
    frameTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : DEFAULT_FRAME_TIME;
}

bool HeadlessApplication::run(Application& app, unsigned frames) {
    if (!app_) {
        app_ = &app;
        if (!app.applicationDidFinishLaunching()) return false;
    }
    runFrames(frames);
    return true;
}

unsigned HeadlessApplication::runFrames(unsigned n) {
    Director* director = Director::getInstance();
    unsigned ran = 0;
    for (; ran < n && !director->isEnded(); ++ran) {
        director->mainLoop(frameTime_);
        elapsed_ += frameTime_;
        ++framesRun_;
    }
    return ran;
}

bool HeadlessApplication::runUntil(const std::function<bool()>& predicate, unsigned maxFrames) {
    for (unsigned i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        if (runFrames(1) == 0) break;
    }
    return predicate();
}

void HeadlessApplication::sendTouch(EventTouch::Phase phase, Vec2 point, bool isStart) {
    touch_->setTouchInfo(0, point, isStart);
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, touch_.get());
}

void HeadlessApplication::touchDown(Vec2 point) {
    if (touching_) touchCancel();
    touching_ = true;
    sendTouch(EventTouch::Phase::Began, point, true);
}

void HeadlessApplication::touchMove(Vec2 point) {
    if (touching_) sendTouch(EventTouch::Phase::Moved, point, false);
}

void HeadlessApplication::touchUp(Vec2 point) {
    if (!touching_) return;
    touching_ = false;
    sendTouch(EventTouch::Phase::Ended, point, false);
}

void HeadlessApplication::touchCancel() {
    if (!touching_) return;
    touching_ = false;
    sendTouch(EventTouch::Phase::Cancelled, touch_->getLocation(), false);
}

void HeadlessApplication::tap(Vec2 point) {
    touchDown(point);
    runFrames(1);
    touchUp(point);
}

void HeadlessApplication::enterBackground() {
    if (!app_ || inBackground_) return;
    inBackground_ = true;
    app_->applicationDidEnterBackground();
}

void HeadlessApplication::enterForeground() {
    if (!app_ || !inBackground_) return;
    inBackground_ = false;
    app_->applicationWillEnterForeground();
}

void HeadlessApplication::pressKey(Key key) {
    if (app_) app_->applicationKeyPressed(key);
}

}  // namespace engine
