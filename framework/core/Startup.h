// Framework start-up and lifecycle hooks: vv_init (once per process, before anything else), the
// framework's scheduler whose frame step caps long stalls, and the background/foreground/exit hooks.
// Depends on the layout gate, the INI cache, the audio engine and the director. Engine thread only.
#pragma once

#include <functional>

#include "engine/time/Scheduler.h"

// The director's scheduler after vv_init: a frame time above 0.2 s counts as one normal frame, so a
// long stall (back from the background, a slow load) moves timers and actions by 1/60 s, not a jump.
class MyScheduler : public engine::Scheduler {
public:
    static constexpr float kLongestFrame = 0.2f;
    static constexpr float kNormalFrame = 0.016666668f;
    void update(float dt) override;
};

// The start-up sequence; later calls do nothing.
void vv_init();
// The online services that vv_init starts, which live in the platform layer above the framework: the
// heartbeat is sent as the last start-up step, and the ad slot runs each time the app is back in the
// foreground, after the director and the music resumed. Install them before vv_init; unset ones are
// skipped.
void vv_initSetOnlineServices(std::function<void()> sendHeartBeat, std::function<void()> foregroundAdSlot);
bool vv_isInited();

// Listeners for the engine's background and foreground events; they live as long as the process.
void vv_hookAtEnterBackground(std::function<void()> function);
void vv_hookAtEnterForeground(std::function<void()> function);
// Functions run, in the order added, when the director's scheduler is torn down at the end.
void vv_hookAtExit(std::function<void()> function);

// Kept for callers written for other builds; they do nothing here.
void vv_InitedAssert();
void vv_win32SetCBCanShow(bool canShow);
void vv_win32SetAdmobCanShow(bool canShow);
