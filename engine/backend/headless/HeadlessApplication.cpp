/*
 * Drives the director without a window, advancing each frame by a set frame time rather than
 * measured time. Frames go through runFrames, which stops early once the director has ended.
 */
#include "engine/backend/headless/HeadlessApplication.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/director/Director.h"

namespace engine {

HeadlessApplication::HeadlessApplication(float frameTime) {
    setFrameTime(frameTime);
}

HeadlessApplication::~HeadlessApplication() = default;

void HeadlessApplication::setFrameTime(float seconds) {
    // NaN, infinity, zero and negative values fall back to the default.
    frameTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : DEFAULT_FRAME_TIME;
}

bool HeadlessApplication::run(Application& app, unsigned frames) {
    if (!app_) {
        // Marks the app as launched, so later calls just run more frames. Only its address is
        // kept, so the app must outlive its use here.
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
    // Tests before each frame and once more at the end: maxFrames = 3 allows three frames and four
    // tests, and 0 a single test.
    for (unsigned i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        if (runFrames(1) == 0) break;
    }
    return predicate();
}

void HeadlessApplication::tap(Vec2 point) {
    touchDown(point);
    // Lets the program run one frame with the touch held down.
    runFrames(1);
    touchUp(point);
}

void HeadlessApplication::enterBackground() {
    // Repeated calls are ignored, so the app sees background and foreground strictly in turn.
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
