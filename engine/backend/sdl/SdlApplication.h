// The desktop application loop on SDL2: a resizable portrait window or an offscreen frame.
//
// Window mode: a window of the configured size (shrunk to fit the screen's usable area, keeping its
// shape), drawn with vsync when the renderer offers it and paced to the director's animation
// interval otherwise; resizing keeps the design resolution (the view's policy, no-border by default)
// and maps the new frame; the left mouse button is the one touch, taken through the view's
// frameToDesign; focus loss or minimising calls the application's background handler and focus or
// restoring its foreground handler, once per change; Escape (and the system's back key) and Enter go to
// the application's key handler; closing the window calls its terminate handler, then ends the
// director and quits.
// Offscreen mode: the software renderer on a surface, no display or video driver needed; frames run
// at a fixed step through HeadlessApplication. In both modes a screenshot (PNG) of the last frame can
// be written after the given number of frames.
//
// Installs the SDL services (image codec, font rasteriser) for its lifetime and sets the director's
// view and draw hook. With audio set, each run also installs the SDL2_mixer audio engine (a run without
// an audio device logs one line and stays silent) and removes it again before SDL shuts down.
// Main thread only; one instance at a time.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Application;

struct SdlAppConfig {
    std::string title = "tilepop";
    int width = 450, height = 800;  // window points, or offscreen pixels
    Size designSize{720, 1280};     // the design resolution the view starts with (no-border)
    bool offscreen = false;
    unsigned frames = 0;         // frames to run; 0 = until the window closes (offscreen: 60)
    std::string screenshotPath;  // written after the last frame when not empty
    bool vsync = true;
    bool audio = false;  // play sound through SDL2_mixer during the run (else the installed engine)
    Color4B clearColor{0, 0, 0, 255};
};

class SdlApplication {
public:
    enum class Result { Finished, LaunchFailed, NoDisplay, RendererFailed, ScreenshotFailed };

    explicit SdlApplication(SdlAppConfig config);
    ~SdlApplication();
    SdlApplication(const SdlApplication&) = delete;
    SdlApplication& operator=(const SdlApplication&) = delete;

    // Runs the application until it ends, the window closes or the frames are done. NoDisplay means
    // no window could be opened (nothing ran; the caller may fall back to offscreen mode).
    Result run(Application& app);
    // True when the environment names a display (DISPLAY or WAYLAND_DISPLAY).
    static bool hasDisplay();
    unsigned getFramesRun() const { return framesRun_; }

private:
    Result runWindow(Application& app);
    Result runOffscreen(Application& app);

    SdlAppConfig config_;
    unsigned framesRun_ = 0;
};

}  // namespace engine
