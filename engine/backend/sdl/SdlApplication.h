// The desktop application loop on SDL2: a resizable portrait window or an offscreen frame.
//
// Window mode: a window of the configured size (shrunk to fit the screen's usable area, keeping its
// shape), drawn with vsync when the renderer offers it and paced to the director's animation
// interval otherwise; a frame in which nothing drawn changed (Director::setDrawOnlyChanges) is not
// drawn, the window keeps the last one and the loop sleeps until the next frame's time or an event;
// resizing keeps the design resolution (the view's policy, no-border by default) and maps the new frame;
// the left mouse button is finger 0, taken through the view's frameToDesign, and the wheel drags, or
// with Ctrl pinches, through fingers of its own (WheelGestures.h); focus loss or minimising calls the
// application's background handler and focus or restoring its foreground handler, once per change;
// Escape (and the system's back key) and Enter also go to the application's key handler; closing the
// window calls its terminate handler, then ends the director and quits.
// The window shows the whole design area at any shape (View's whole-design mode): centred, the rest of
// the window filled by a dimmed copy of the frame scaled to cover it. F11 and Alt+Enter toggle desktop
// fullscreen (DesktopFullscreen.h: without a window manager to carry it out, the window covers its
// display itself); Ctrl+Q calls onQuit and quits; other keys go to onKey, and the pointer's design point
// while no button is held to onPointer. The window's last place and size are kept for getWindowState.
// Offscreen mode: the software renderer on a surface, no display or video driver needed; frames run
// at a fixed step through HeadlessApplication. In both modes a screenshot (PNG) of the last frame can
// be written after the given number of frames, and a frame hook (beforeFrame) may end the run before
// any frame; with a fixed frame time as well, a window runs the same frames as offscreen (a replay).
//
// Installs the SDL services (image codec, font rasteriser) for its lifetime and sets the director's
// view and draw hook. With audio set, each run also installs the SDL2_mixer audio engine (a run without
// an audio device logs one line and stays silent) and removes it again before SDL shuts down.
// Main thread only; one instance at a time.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Application;

// A key press of the window, in the engine's own terms.
enum class WindowKey { Up, Down, Left, Right, Enter, Space, Escape, Other };
struct KeyPress {
    WindowKey key = WindowKey::Other;
    bool down = true;     // false: released
    bool repeat = false;  // a key held down repeating
};

// Where the window was and whether it was fullscreen (the windowed place and size either way).
struct WindowState {
    int x = 0, y = 0;
    int width = 0, height = 0;  // points
    bool fullscreen = false;
};

// How the window is drawn. Auto: GL where a GPU can run it (a render node under /dev/dri), else
// straight into the window's surface in software, since GL without a GPU is a software rasteriser
// that costs more memory and start-up; the standard SDL_RENDER_DRIVER variable, when set, decides
// instead ("software" for the window surface, anything else for that SDL driver).
enum class WindowRenderer { Auto, Gpu, Software };

struct SdlAppConfig {
    std::string title = "tilepop";
    int width = 450, height = 800;  // window points, or offscreen pixels
    Size designSize{720, 1280};     // the design resolution the view starts with (no-border)
    bool offscreen = false;
    unsigned frames = 0;         // frames to run; 0 = until the window closes or beforeFrame ends the run
                                 // (offscreen without beforeFrame: 60)
    std::string screenshotPath;  // written after the last frame when not empty
    bool vsync = true;
    WindowRenderer windowRenderer = WindowRenderer::Auto;
    bool audio = false;  // play sound through SDL2_mixer during the run (else the installed engine)
    Color4B clearColor{0, 0, 0, 255};
    // Called before each frame with the frames run so far (0 before the first); false ends the run there.
    // A run it may end keeps every frame drawn in a window for the screenshot.
    std::function<bool(unsigned framesRun)> beforeFrame;
    // Window mode only.
    float frameTime = 0;       // seconds each frame moves the game on, paced to real time; 0: the time
                               // measured since the last frame
    bool pointerInput = true;  // false: the mouse and wheel do not touch the game
    std::optional<int> x, y;   // the window's position; unset: centred
    bool fullscreen = false;   // start in desktop fullscreen
    std::string iconPath;      // a PNG for the window's icon; empty or unreadable: none
    std::function<void(const KeyPress&)> onKey;
    std::function<void(std::optional<Vec2>)> onPointer;  // design point; nullopt when it left the window
    std::function<void()> onQuit;                        // before Ctrl+Q or closing the window quits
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
    // The window's state when run() returned (window mode; unset otherwise).
    const std::optional<WindowState>& getWindowState() const { return windowState_; }

private:
    Result runWindow(Application& app);
    Result runOffscreen(Application& app);

    SdlAppConfig config_;
    unsigned framesRun_ = 0;
    std::optional<WindowState> windowState_;
};

}  // namespace engine
