/*
 * Drives one application through the director, either in an SDL window or on an offscreen surface.
 * Both modes go the same way: make a renderer, hook it into the director, install audio if wanted,
 * launch the application, run frames, unhook. In a window, a turn of the loop first empties the
 * event queue into fingers, key handlers and window state, then works out the time step, runs the
 * director and waits out the rest of the frame. The draw hook refers to locals of the running
 * mode, so once connected, every way out has to pass through disconnectDirector before those
 * locals are destroyed.
 */
#include "engine/backend/sdl/SdlApplication.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/backend/sdl/DesktopFullscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/backend/sdl/audio/SdlMixerAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/TouchFeed.h"
#include "engine/input/WheelGestures.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr unsigned DEFAULT_OFFSCREEN_FRAMES = 60;
constexpr int kMouseFinger = 0;
constexpr double LONGEST_FRAME = 0.25;  // seconds; a stall (window drag, debugger) counts as this much
// Alpha 200 of 255 covers about 78% with black, so roughly a fifth of the backdrop's brightness is
// left.
constexpr Color4B BACKDROP_DIMMING{0, 0, 0, 200};  // over the copy of the frame that fills the window

// Around a frame that does not fill the window: the scene scaled to cover the window, dimmed.
void drawBackdrop(Renderer& renderer, Scene& scene, const View& view) {
    // Leaves the renderer's mapping as it found it for the view, because the draw hook visits the
    // scene a second time right after this, for the real picture.
    const Size window = view.getWindowSize();
    const Rect viewport = view.getViewportRect();
    // Half a unit of tolerance absorbs rounding: a viewport 449.6 wide in a 450 wide window counts
    // as filling it, and no backdrop is drawn.
    if (viewport.size.width >= window.width - 0.5f && viewport.size.height >= window.height - 0.5f) return;
    const Rect cover = view.getCoverRect();
    const float scale = cover.size.width / view.getDesignResolutionSize().width;
    // World y points up and frame y down, hence the negative scale and the offset from the
    // window's bottom. For a 720x1280 design covering a 1000x800 window, scale is 1.389 and the
    // cover's origin.y about -489: world y 0 lands at 1289 and world y 1280 at -489, equally far
    // outside both edges.
    renderer.setWorldToFrame({scale, 0, 0, -scale, cover.origin.x, window.height - cover.origin.y});
    scene.visit(renderer, AffineTransform::identity());
    // Drops the scale but keeps the flip, so that the dimming rectangle can be given in window
    // units from the bottom-left corner.
    renderer.setWorldToFrame({1, 0, 0, -1, 0, window.height});
    renderer.drawRect({0, 0, window.width, window.height}, BACKDROP_DIMMING, AffineTransform::identity(),
                      BlendMode::Alpha);
    renderer.setWorldToFrame(worldToFrameForView(view));
}

// The director's view for a frame of this size, the renderer following it, and the draw hook.
// `capture` (when set) receives the pixels of frames drawn while *captureNext is true.
void connectDirector(const SdlAppConfig& config, SdlRenderer& renderer, Image* capture, bool* captureNext) {
    // The draw hook set here keeps a reference to the renderer and the two capture pointers, so
    // all three have to outlive it. Both pointers may be null, which turns capturing off.
    Director* director = Director::getInstance();
    Size frame = renderer.getFrameSize();
    View* view = View::create(config.title, frame);
    view->setShowsWholeDesign(true);
    view->setDesignResolutionSize(config.designSize.width, config.designSize.height,
                                  ResolutionPolicy::NoBorder);
    director->setView(view);
    attachRendererToView(*view, renderer);
    director->setRenderer(&renderer);
    Color4B clear = config.clearColor;
    // The clear colour is copied into the hook, and the view is looked up again for each drawn
    // frame, so a view the application puts in later is the one used for the backdrop.
    director->setDrawHook([&renderer, clear, capture, captureNext](Scene* scene) {
        renderer.beginFrame(clear);
        const View* shown = Director::getInstance()->getView();
        if (scene && shown) drawBackdrop(renderer, *scene, *shown);
        if (scene) scene->visit(renderer, AffineTransform::identity());
        // Read before endFrame: once a frame is presented, SDL no longer guarantees what the back
        // buffer holds.
        if (capture && captureNext && *captureNext) *capture = renderer.readPixels();
        renderer.endFrame();
    });
}

// Ends the scenes (one last frame) and unhooks the renderer from the director.
void disconnectDirector() {
    Director* director = Director::getInstance();
    // A director that ended by itself has nothing left to close. Otherwise end() is followed by
    // one loop pass with zero time, and the hook and renderer stay in place until that pass is
    // over, since it may still draw.
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0);
    }
    director->setDrawHook(nullptr);
    director->setRenderer(nullptr);
}

// The SDL2_mixer audio engine for as long as it lives, when asked for; it goes before SDL shuts down.
class AudioDevice {
public:
    // When audio is not wanted, neither constructor nor destructor touches the engine, so one
    // installed by the caller stays in use.
    explicit AudioDevice(bool wanted) : installed_(wanted) {
        if (installed_) AudioEngine::setInstance(SdlMixerAudioEngine::create());
    }
    ~AudioDevice() {
        if (installed_) AudioEngine::setInstance(nullptr);
    }
    // A copy would remove the engine when it is destroyed, while the original still counts on it.
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    bool installed_;
};

bool writeScreenshot(const Image& image, const std::string& path) {
    // Happens when the run ended before a frame was captured; the false result becomes
    // ScreenshotFailed in the caller.
    if (image.empty()) {
        logMessage("no frame was drawn; no screenshot written to \"%s\"", path.c_str());
        return false;
    }
    return image.saveToPNG(path);
}

// The window size: the configured one, shrunk (keeping its shape) to fit the usable screen area.
void fitToScreen(int& width, int& height) {
    // When SDL cannot tell the usable area, the size stays as configured. The divisions rely on
    // width and height being positive, which the constructor's clamp ensures.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The 1.0 keeps a small window from being enlarged, and 0.95 leaves a margin. A 450x800 window
    // on a usable area of 1366x728 gets scale 0.8645 from the height and becomes 389x691.
    double scale = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

// A saved position is used only while the window's centre lies on a display (a screen since removed
// would hide the window).
bool onSomeDisplay(int x, int y, int width, int height) {
    // For a 450 wide window saved at x 1900 the centre is at 2125, off a lone 1920 wide display,
    // so the position is refused although the window's left edge would show.
    SDL_Point centre{x + width / 2, y + height / 2};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return true;
    }
    return false;
}

// With the error_code form, a missing or unreadable directory gives an empty range instead of an
// exception, so it counts as no GPU. Names such as card0 do not count, only those starting with
// renderD.
bool hasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

// An icon that cannot be loaded is logged and the run goes on. SDL keeps its own copy of the
// pixels, so the surface is freed at once.
void setWindowIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        logMessage("no window icon: %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Both Enter keys become one, and an unlisted key is still reported, as Other. That includes the
// system's back key, which is Escape only for the application's key handler.
WindowKey keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
            return WindowKey::Up;
        case SDLK_DOWN:
            return WindowKey::Down;
        case SDLK_LEFT:
            return WindowKey::Left;
        case SDLK_RIGHT:
            return WindowKey::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return WindowKey::Enter;
        case SDLK_SPACE:
            return WindowKey::Space;
        case SDLK_ESCAPE:
            return WindowKey::Escape;
        default:
            return WindowKey::Other;
    }
}

// The first source that has an answer decides: the configured choice, then the environment
// variable, then the render node. An empty variable counts as unset; "opengl" gives false even
// without a render node.
bool drawsInSoftware(WindowRenderer choice) {
    if (choice != WindowRenderer::Auto) return choice == WindowRenderer::Software;
    if (const char* driver = std::getenv("SDL_RENDER_DRIVER"); driver && *driver)
        return std::string_view(driver) == "software";
    return !hasRenderNode();
}

}  // namespace

SdlApplication::SdlApplication(SdlAppConfig config) : config_(std::move(config)) {
    // The lower bound also keeps fitToScreen from dividing by zero.
    config_.width = std::clamp(config_.width, 16, 8192);
    config_.height = std::clamp(config_.height, 16, 8192);
}

SdlApplication::~SdlApplication() = default;

// Either variable is enough, and an empty one counts as unset. No connection is tried, so opening
// a window can still fail after a true result.
bool SdlApplication::hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

SdlApplication::Result SdlApplication::run(Application& app) {
    // The services are a local declared first, so they are still installed while either mode runs
    // and while the view is dropped afterwards.
    SdlServices services;
    Result result = config_.offscreen ? runOffscreen(app) : runWindow(app);
    Director::getInstance()->setView(nullptr);
    return result;
}

SdlApplication::Result SdlApplication::runOffscreen(Application& app) {
    auto renderer = SdlRenderer::createOffscreen(config_.width, config_.height);
    if (!renderer) return Result::RendererFailed;
    // No capture is needed here, since the surface can be read once the frames are done.
    connectDirector(config_, *renderer, nullptr, nullptr);
    AudioDevice audio(config_.audio);
    HeadlessApplication headless;
    // With a hook and no frame count, the limit is the largest unsigned value, which leaves the
    // end of the run to the hook.
    const unsigned frames = config_.frames > 0    ? config_.frames
                            : config_.beforeFrame ? std::numeric_limits<unsigned>::max()
                                                  : DEFAULT_OFFSCREEN_FRAMES;
    // Asking for zero frames launches the application without running any, so that the hook is
    // asked before the very first frame too.
    const bool launched = headless.run(app, 0);
    // The order of the conditions matters: with 3 frames the hook sees 0, 1 and 2, and at 3 the
    // count stops the loop before the hook is asked again. A result of 0 from runFrames means the
    // director has ended.
    while (launched && headless.getFramesRun() < frames &&
           (!config_.beforeFrame || config_.beforeFrame(headless.getFramesRun())) &&
           headless.runFrames(1) == 1) {
    }
    framesRun_ = headless.getFramesRun();
    // The offscreen surface keeps the last frame after it is shown.
    Image last = renderer->readPixels();
    // Comes after the pixels are read, because the closing pass may draw over the surface.
    disconnectDirector();
    if (!launched) return Result::LaunchFailed;
    if (!config_.screenshotPath.empty() && !writeScreenshot(last, config_.screenshotPath)) {
        return Result::ScreenshotFailed;
    }
    return Result::Finished;
}

SdlApplication::Result SdlApplication::runWindow(Application& app) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logMessage("no video: %s", SDL_GetError());
        return Result::NoDisplay;
    }
    // Declared before the window, renderer and audio device, so it is destroyed after them on
    // every return below.
    struct VideoGuard {
        ~VideoGuard() { SDL_Quit(); }  // all of SDL: its D-Bus connection goes only with SDL_Quit
    } videoGuard;
    int width = config_.width, height = config_.height;
    fitToScreen(width, height);
    int left = SDL_WINDOWPOS_CENTERED, top = SDL_WINDOWPOS_CENTERED;
    // A saved position needs both coordinates, and is tested with the fitted size, as that decides
    // where the centre lies.
    if (config_.x && config_.y && onSomeDisplay(*config_.x, *config_.y, width, height)) {
        left = *config_.x;
        top = *config_.y;
    }
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow(config_.title.c_str(), left, top, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
        SDL_DestroyWindow);
    if (!window) {
        logMessage("cannot open a window: %s", SDL_GetError());
        return Result::NoDisplay;
    }
    const bool software = drawsInSoftware(config_.windowRenderer);
    // If the window surface cannot be used, the SDL renderer is tried instead; only when that
    // fails too does the run give up, with NoDisplay so that the caller can go offscreen.
    std::unique_ptr<SdlRenderer> renderer =
        software ? SdlRenderer::createForWindowSurface(window.get()) : nullptr;
    if (!renderer) renderer = SdlRenderer::createForWindow(window.get(), config_.vsync);
    if (!renderer) return Result::NoDisplay;
    setWindowIcon(window.get(), config_.iconPath);
    // left and top may still be SDL's "centred" markers rather than coordinates; the first
    // noteWindowedPlace call replaces them with the real place.
    WindowState state{left, top, width, height, false};
    auto noteWindowedPlace = [&] {
        // The flag is tested besides SDL's own, since a window that covers its display without a
        // window manager has no fullscreen flag set in SDL.
        if (state.fullscreen || (SDL_GetWindowFlags(window.get()) &
                                 (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
            return;
        SDL_GetWindowPosition(window.get(), &state.x, &state.y);
        SDL_GetWindowSize(window.get(), &state.width, &state.height);
    };
    noteWindowedPlace();
    // Leaving fullscreen puts the window back where it was (a desktop without a window manager would
    // leave it at the screen's size).
    auto toggleFullscreen = [&] {
        // Noted before the flag flips: on the way in this saves the current windowed place, on the
        // way out the flag is still true and the saved place is kept. A window at 100,50 sized
        // 450x800 therefore comes back exactly there.
        noteWindowedPlace();
        state.fullscreen = !state.fullscreen;
        setDesktopFullscreen(window.get(), state.fullscreen);
        if (!state.fullscreen) {
            SDL_SetWindowSize(window.get(), state.width, state.height);
            SDL_SetWindowPosition(window.get(), state.x, state.y);
        }
    };
    // Starting in fullscreen takes the same way as the key, after the renderer exists, so that the
    // frame is mapped from the size change like any other.
    if (config_.fullscreen) toggleFullscreen();

    // These two are shared with the draw hook: the loop sets captureNext before a frame, and the
    // hook fills capture while drawing it.
    Image capture;
    bool captureNext = false;
    connectDirector(config_, *renderer, &capture, &captureNext);
    AudioDevice audio(config_.audio);
    Director* director = Director::getInstance();
    if (!app.applicationDidFinishLaunching()) {
        disconnectDirector();
        return Result::LaunchFailed;
    }
    // The application may have replaced the view or changed its design resolution.
    View* view = director->getView();
    auto mapFrame = [&] {
        // Without a view there is nothing to map, and the mouse and wheel cases below are skipped
        // as well.
        if (!view) return;
        view->setShowsWholeDesign(true);
        // The renderer catches up with the window's surface before its frame size is read and
        // passed on to the view.
        renderer->followWindowSurface();
        view->setFrameSize(renderer->getFrameSize());
        attachRendererToView(*view, *renderer);
    };
    mapFrame();

    // The left mouse button is finger 0; the wheel drags or pinches with fingers of its own.
    TouchFeed touches;
    WheelGestures wheel(touches);
    auto toDesign = [&](int x, int y) {
        // Mouse positions are in window points; the frame may have more pixels (high-DPI screens).
        int windowW = 1, windowH = 1;
        // Callers check that there is a view before they come here.
        SDL_GetWindowSize(window.get(), &windowW, &windowH);
        Size frame = renderer->getFrameSize();
        // In a 450x800 point window with a 900x1600 pixel frame, the mouse at 225,200 becomes
        // pixel 450,400. The max guards against a window of zero size.
        Vec2 pixel(x * frame.width / std::max(1, windowW), y * frame.height / std::max(1, windowH));
        // Every mouse event may change what is drawn (a touch, the hover highlight).
        director->requestRedraw();
        return view->frameToDesign(pixel);
    };
    auto cancelTouch = [&] {
        wheel.cancel();
        touches.cancelAll();
    };
    bool background = false, minimised = false;
    auto setBackground = [&](bool goingAway) {
        // Minimising can bring both a minimised and a focus-lost event; the first calls the
        // handler and the second ends here.
        if (goingAway == background) return;
        background = goingAway;
        if (goingAway) {
            // Fingers are lifted before the application hears of the change, so no touch stays
            // down while it is in the background.
            cancelTouch();
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
        }
    };

    // A still screen is not drawn again: the window keeps the last frame and the loop waits for the next
    // frame's time or an event.
    director->setDrawOnlyChanges(true);
    director->requestRedraw();
    // A fixed step has to be paced even with vsync: on a 144 Hz display, a step of 1/60 s per
    // refresh would run the game 2.4 times too fast.
    bool paced = !renderer->hasVsync() || config_.frameTime > 0;
    Uint64 frequency = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit && !director->isEnded()) {
        SDL_Event event;
        // The queue is emptied before each frame, also after a quit event, so several inputs can
        // act on the same frame.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    quit = true;
                    app.applicationWillTerminate();
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const SDL_Keysym& key = event.key.keysym;
                    const bool down = event.type == SDL_KEYDOWN, repeat = event.key.repeat != 0;
                    const bool alt = (key.mod & KMOD_ALT) != 0, ctrl = (key.mod & KMOD_CTRL) != 0;
                    director->requestRedraw();
                    // Repeats are left out, or holding the key would flip the window back and
                    // forth.
                    if (down && !repeat && (key.sym == SDLK_F11 || (alt && key.sym == SDLK_RETURN))) {
                        toggleFullscreen();
                        break;
                    }
                    if (down && ctrl && key.sym == SDLK_q) {
                        quit = true;
                        break;
                    }
                    // Combinations with Alt or Ctrl end here, after the window's own shortcuts,
                    // and never reach the game.
                    if (alt || ctrl) break;
                    // Escape (and the back key) and Enter press the screen's own buttons first; every key
                    // then goes on to onKey (the board's cursor).
                    if (down && !repeat && (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK)) {
                        app.applicationKeyPressed(Key::Escape);
                    } else if (down && !repeat && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
                        app.applicationKeyPressed(Key::Enter);
                    }
                    // Releases and repeats are passed on as well, unlike to the application's
                    // handler above, which gets first presses only.
                    if (config_.onKey) config_.onKey({keyOf(key.sym), down, repeat});
                    break;
                }
                case SDL_WINDOWEVENT:
                    director->requestRedraw();  // shown, exposed, resized: the window's pixels may be gone
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            // The view is given the new frame size before the next frame is laid
                            // out and drawn.
                            mapFrame();
                            noteWindowedPlace();
                            break;
                        case SDL_WINDOWEVENT_MOVED:
                            noteWindowedPlace();
                            break;
                        case SDL_WINDOWEVENT_LEAVE:
                            if (config_.onPointer) config_.onPointer(std::nullopt);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            // Kept apart from the background flag: a window that merely lost focus
                            // may still be visible and goes on running frames, a minimised one
                            // does not.
                            minimised = true;
                            setBackground(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            minimised = false;
                            setBackground(false);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            setBackground(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            setBackground(false);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (view && config_.pointerInput && event.button.button == SDL_BUTTON_LEFT &&
                        !touches.isDown(kMouseFinger)) {
                        // The wheel's fingers are lifted first, so a press does not join them as
                        // one more finger, and the hover point is withdrawn for as long as the
                        // button is held.
                        wheel.cancel();
                        if (config_.onPointer) config_.onPointer(std::nullopt);
                        touches.down(kMouseFinger, toDesign(event.button.x, event.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (!view || !config_.pointerInput) break;
                    // The same motion is a drag while finger 0 is down and a hover otherwise,
                    // never both.
                    if (touches.isDown(kMouseFinger)) {
                        touches.move(kMouseFinger, toDesign(event.motion.x, event.motion.y));
                    } else if (config_.onPointer) {
                        config_.onPointer(toDesign(event.motion.x, event.motion.y));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    // No isDown test is needed: an up for a finger that is not down, for example
                    // one cancelled by focus loss, is ignored by the touch feed.
                    if (view && config_.pointerInput && event.button.button == SDL_BUTTON_LEFT)
                        touches.up(kMouseFinger, toDesign(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEWHEEL:
                    if (view && config_.pointerInput && !touches.isDown(kMouseFinger)) {
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        // The precise value keeps the fractions of a step that touchpads send. A
                        // flipped direction arrives with its sign reversed, so -1 flipped counts
                        // as 1.
                        float steps = event.wheel.preciseY;
                        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                        wheel.wheel(toDesign(x, y), steps, (SDL_GetModState() & KMOD_CTRL) != 0);
                    }
                    break;
                default:
                    break;
            }
        }
        // Leaves before the frame hook is asked, so a closed window runs no further frame of this
        // loop.
        if (quit) break;
        if (minimised) {
            // Passing null leaves the event in the queue for the poll above. The clock is
            // restarted after the wait, so that minimised time does not enter the next step.
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw; do not spin
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (config_.beforeFrame && !config_.beforeFrame(framesRun_)) break;
        Uint64 now = SDL_GetPerformanceCounter();
        // A fixed frame time ignores the clock altogether. A measured one is capped, so a stall of
        // 2 s moves the game on by 0.25 s.
        double dt =
            config_.frameTime > 0
                ? config_.frameTime
                : std::min(LONGEST_FRAME, static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        // With 10 frames asked for, only the one starting at framesRun_ 9 is captured. A hook may
        // stop the run before any frame, so the last one cannot be known ahead and each drawn
        // frame replaces the capture.
        captureNext = (config_.frames > 0 && framesRun_ + 1 == config_.frames) ||
                      (config_.beforeFrame && !config_.screenshotPath.empty());
        // Runs before the director, so that the wheel's finger moves count in this frame.
        wheel.update(static_cast<float>(dt));
        // A still screen would not be drawn, and the capture happens only while drawing.
        if (captureNext) director->requestRedraw();
        director->mainLoop(static_cast<float>(dt));
        ++framesRun_;
        if (config_.frames > 0 && framesRun_ >= config_.frames) break;
        // A drawn frame was paced by presenting when there is vsync; any other frame waits out the
        // animation interval here, waking early for input.
        bool drawn = director->wasFrameDrawn();
        if (paced || !drawn) {
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            // With an interval of 1/60 s and 5 ms spent, 11.67 ms are left and the wait is cut to
            // 11. The 1 ms limit below keeps that cut from giving a wait of 0.
            double wait = director->getAnimationInterval() - spent;
            if (wait > 0.001) {
                if (drawn) {
                    // After a drawn frame the delay runs its full length whatever input comes,
                    // which keeps the pace even; only an undrawn frame lets an event end the wait.
                    SDL_Delay(static_cast<Uint32>(wait * 1000));
                } else {
                    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
                }
            }
        }
    }
    // Every way out of the loop comes here, and the window, renderer and scenes still exist while
    // the fingers are lifted and onQuit is called.
    cancelTouch();
    if (config_.onQuit) config_.onQuit();
    // Set only on this path: after a failed launch or a window that never opened, the stored state
    // is left as it was.
    windowState_ = state;
    disconnectDirector();
    if (!config_.screenshotPath.empty() && !writeScreenshot(capture, config_.screenshotPath)) {
        return Result::ScreenshotFailed;
    }
    return Result::Finished;
}

}  // namespace engine
