// Runs an application without a window, sound or real clock: each frame is one Director::mainLoop with
// a fixed frame time (default 1/60 s), so tests and the bot drive the real program frame by frame and
// get the same result every run. Touches are injected at design points (y up) and go straight to the
// event dispatcher (TouchFeed.h): the calls without an id move finger 0, the others any finger, so
// several fingers can be down at once. Background and foreground changes call the application's
// handlers. Depends on the director and the event dispatcher. Main thread only.
#pragma once

#include <functional>

#include "engine/app/Application.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchFeed.h"

namespace engine {

class Application;
class Touch;

class HeadlessApplication {
public:
    static constexpr float DEFAULT_FRAME_TIME = 1.0f / 60;

    // A frame time that is not positive and finite falls back to the default.
    explicit HeadlessApplication(float frameTime = DEFAULT_FRAME_TIME);
    ~HeadlessApplication();
    HeadlessApplication(const HeadlessApplication&) = delete;
    HeadlessApplication& operator=(const HeadlessApplication&) = delete;

    // Launches the application (the first call only) and runs `frames` frames. False, with no frame run,
    // when the launch fails.
    bool run(Application& app, unsigned frames);
    // Runs up to n frames, fewer when the director ends; returns how many ran.
    unsigned runFrames(unsigned n);
    // Runs frames until the predicate holds (asked before each frame and after the last), at most
    // maxFrames; true when it held.
    bool runUntil(const std::function<bool()>& predicate, unsigned maxFrames);

    // Finger 0. A touchDown while it is down cancels it first; a move or up while it is not down is
    // ignored. touchCancel cancels every finger that is down.
    void touchDown(Vec2 point) { touchDown(0, point); }
    void touchMove(Vec2 point) { touchMove(0, point); }
    void touchUp(Vec2 point) { touchUp(0, point); }
    void touchCancel() { touches_.cancelAll(); }
    // Any finger, by id, with the same rules.
    void touchDown(int id, Vec2 point) { touches_.down(id, point); }
    void touchMove(int id, Vec2 point) { touches_.move(id, point); }
    void touchUp(int id, Vec2 point) { touches_.up(id, point); }
    void touchCancel(int id) { touches_.cancel(id); }
    // Finger 0 down, one frame, up at the same point.
    void tap(Vec2 point);
    // True while any finger is down.
    bool isTouching() const { return touches_.getCount() > 0; }
    TouchFeed& getTouches() { return touches_; }

    // Calls the launched application's background or foreground handler, once per change.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    // Calls the launched application's key handler, as a desktop window does for a key going down.
    void pressKey(Key key);

    float getFrameTime() const { return frameTime_; }
    void setFrameTime(float seconds);
    double getElapsedTime() const { return elapsed_; }  // simulated seconds of the frames run
    unsigned getFramesRun() const { return framesRun_; }

private:
    Application* app_ = nullptr;  // not owned; set by the first run
    float frameTime_ = DEFAULT_FRAME_TIME;
    double elapsed_ = 0;
    unsigned framesRun_ = 0;
    TouchFeed touches_;
    bool inBackground_ = false;
};

}  // namespace engine
