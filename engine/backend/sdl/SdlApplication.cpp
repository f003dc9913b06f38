#include "engine/backend/sdl/SdlApplication.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/backend/sdl/audio/SdlMixerAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr unsigned DEFAULT_OFFSCREEN_FRAMES = 60;
constexpr double LONGEST_FRAME = 0.25;  // seconds; a stall (window drag, debugger) counts as this much

// The director's view for a frame of this size, the renderer following it, and the draw hook.
// `capture` (when set) receives the pixels of frames drawn while *captureNext is true.
void connectDirector(const SdlAppConfig& config, SdlRenderer& renderer, Image* capture, bool* captureNext) {
    Director* director = Director::getInstance();
    Size frame = renderer.getFrameSize();
    View* view = View::create(config.title, frame);
    view->setDesignResolutionSize(config.designSize.width, config.designSize.height,
                                  ResolutionPolicy::NoBorder);
    director->setView(view);
    attachRendererToView(*view, renderer);
    director->setRenderer(&renderer);
    Color4B clear = config.clearColor;
    director->setDrawHook([&renderer, clear, capture, captureNext](Scene* scene) {
        renderer.beginFrame(clear);
        if (scene) scene->visit(renderer, AffineTransform::identity());
        if (capture && captureNext && *captureNext) *capture = renderer.readPixels();
        renderer.endFrame();
    });
}

// Ends the scenes (one last frame) and unhooks the renderer from the director.
void disconnectDirector() {
    Director* director = Director::getInstance();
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
    explicit AudioDevice(bool wanted) : installed_(wanted) {
        if (installed_) AudioEngine::setInstance(SdlMixerAudioEngine::create());
    }
    ~AudioDevice() {
        if (installed_) AudioEngine::setInstance(nullptr);
    }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    bool installed_;
};

bool writeScreenshot(const Image& image, const std::string& path) {
    if (image.empty()) {
        logMessage("no frame was drawn; no screenshot written to \"%s\"", path.c_str());
        return false;
    }
    return image.saveToPNG(path);
}

// The window size: the configured one, shrunk (keeping its shape) to fit the usable screen area.
void fitToScreen(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double scale = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

}  // namespace

SdlApplication::SdlApplication(SdlAppConfig config) : config_(std::move(config)) {
    config_.width = std::clamp(config_.width, 16, 8192);
    config_.height = std::clamp(config_.height, 16, 8192);
}

SdlApplication::~SdlApplication() = default;

bool SdlApplication::hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

SdlApplication::Result SdlApplication::run(Application& app) {
    SdlServices services;
    Result result = config_.offscreen ? runOffscreen(app) : runWindow(app);
    Director::getInstance()->setView(nullptr);
    return result;
}

SdlApplication::Result SdlApplication::runOffscreen(Application& app) {
    auto renderer = SdlRenderer::createOffscreen(config_.width, config_.height);
    if (!renderer) return Result::RendererFailed;
    connectDirector(config_, *renderer, nullptr, nullptr);
    AudioDevice audio(config_.audio);
    HeadlessApplication headless;
    unsigned frames = config_.frames > 0 ? config_.frames : DEFAULT_OFFSCREEN_FRAMES;
    bool launched = headless.run(app, frames);
    framesRun_ = headless.getFramesRun();
    // The offscreen surface keeps the last frame after it is shown.
    Image last = renderer->readPixels();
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
    struct VideoGuard {
        ~VideoGuard() { SDL_Quit(); }  // all of SDL: its D-Bus connection goes only with SDL_Quit
    } videoGuard;
    int width = config_.width, height = config_.height;
    fitToScreen(width, height);
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
        SDL_DestroyWindow);
    if (!window) {
        logMessage("cannot open a window: %s", SDL_GetError());
        return Result::NoDisplay;
    }
    auto renderer = SdlRenderer::createForWindow(window.get(), config_.vsync);
    if (!renderer) return Result::NoDisplay;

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
        if (!view) return;
        view->setFrameSize(renderer->getFrameSize());
        attachRendererToView(*view, *renderer);
    };
    mapFrame();

    RefPtr<Touch> touch(new Touch);
    touch->release();  // the RefPtr holds the only reference
    bool touching = false;
    auto sendTouch = [&](EventTouch::Phase phase, int x, int y) {
        if (!view) return;
        // Mouse positions are in window points; the frame may have more pixels (high-DPI screens).
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window.get(), &windowW, &windowH);
        Size frame = renderer->getFrameSize();
        Vec2 pixel(x * frame.width / std::max(1, windowW), y * frame.height / std::max(1, windowH));
        touch->setTouchInfo(0, view->frameToDesign(pixel), phase == EventTouch::Phase::Began);
        director->getEventDispatcher()->dispatchTouch(phase, touch.get());
    };
    auto cancelTouch = [&] {
        if (!touching) return;
        touching = false;
        director->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Cancelled, touch.get());
    };
    bool background = false, minimised = false;
    auto setBackground = [&](bool goingAway) {
        if (goingAway == background) return;
        background = goingAway;
        if (goingAway) {
            cancelTouch();
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
        }
    };

    bool paced = !renderer->hasVsync();
    Uint64 frequency = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit && !director->isEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    quit = true;
                    app.applicationWillTerminate();
                    break;
                case SDL_KEYDOWN:
                    if (event.key.repeat) break;
                    switch (event.key.keysym.sym) {
                        case SDLK_ESCAPE:
                        case SDLK_AC_BACK:
                            app.applicationKeyPressed(Key::Escape);
                            break;
                        case SDLK_RETURN:
                        case SDLK_KP_ENTER:
                            app.applicationKeyPressed(Key::Enter);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            mapFrame();
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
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
                    if (event.button.button == SDL_BUTTON_LEFT && !touching) {
                        touching = true;
                        sendTouch(EventTouch::Phase::Began, event.button.x, event.button.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (touching) sendTouch(EventTouch::Phase::Moved, event.motion.x, event.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && touching) {
                        touching = false;
                        sendTouch(EventTouch::Phase::Ended, event.button.x, event.button.y);
                    }
                    break;
                default:
                    break;
            }
        }
        if (quit) break;
        if (minimised) {
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw; do not spin
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(LONGEST_FRAME, static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        captureNext = config_.frames > 0 && framesRun_ + 1 == config_.frames;
        director->mainLoop(static_cast<float>(dt));
        ++framesRun_;
        if (config_.frames > 0 && framesRun_ >= config_.frames) break;
        if (paced) {
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            double wait = director->getAnimationInterval() - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    cancelTouch();
    disconnectDirector();
    if (!config_.screenshotPath.empty() && !writeScreenshot(capture, config_.screenshotPath)) {
        return Result::ScreenshotFailed;
    }
    return Result::Finished;
}

}  // namespace engine
