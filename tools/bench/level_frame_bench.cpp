// Offscreen frames of the real level screen, drawn by the software renderer that CI screenshots and
// every offscreen test use: the level is played headless by the greedy bot with its HUD, sheets and
// fonts, stopped at a frame, and that frame is drawn again and again (the game does not move between
// draws, so each draw is the same frame).
//   BM_IdleLevelFrame   the board at rest, input open, before the first tap;
//   BM_BusiestFrame     the frame with the most live particles in the first turns of the game (a big
//                       blast: the clearing's particles over a full board and HUD).
// Counters: particles alive and draw calls of the frame. Also in a window when a display is available
// (run under `xvfb-run -a`), without vsync, so the figure is the drawing cost.
// Depends on the play library and the built resource folder.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tools/play/Bot.h"
#include "tools/play/PlayHarness.h"

namespace {

constexpr int kLevel = 20;
constexpr std::uint32_t kSeed = 1;
constexpr int kTurns = 8;
constexpr int kWidth = 720, kHeight = 1280;

// One harness for the program's life (the framework's services are process-wide).
play::PlayHarness& harness() {
    static play::PlayHarness* shared = new play::PlayHarness(PROJECT_RESOURCES_DIR, true);
    return *shared;
}

int liveParticles(const engine::Node* node) {
    int count = 0;
    if (auto* system = dynamic_cast<const engine::ParticleSystem*>(node)) count += system->getParticleCount();
    for (const engine::Node* child : node->getChildren()) count += liveParticles(child);
    return count;
}

int liveParticles() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? liveParticles(scene) : 0;
}

// Opens the game and plays it with the greedy bot, a frame at a time, calling atFrame after each frame
// of the first kTurns turns; stops early when atFrame returns true. False when the level did not open.
bool playGame(const std::function<bool()>& atFrame) {
    engine::ParticleSystem::setDefaultRandomSeed(kSeed);  // the same particles on every replay
    if (!harness().open(play::LevelSource::number(kLevel), kSeed)) return false;
    play::Bot bot(play::Strategy::Greedy, kSeed);
    PageRun* page = harness().page();
    for (int turn = 0; turn < kTurns && !harness().ended(); ++turn) {
        std::optional<int> tag = bot.choose(*page);
        if (!tag) break;
        harness().tap(*tag);
        for (unsigned i = 0; i < play::PlayHarness::kTurnFrameCap && !page->inputOpen && !harness().ended();
             ++i) {
            harness().runFrames(1);
            if (atFrame()) return true;
        }
    }
    return true;
}

// Brings the game to its busiest frame: one pass finds it, a replay stops there.
bool openBusiestFrame(benchmark::State& state) {
    unsigned busiestFrame = 0;
    int most = -1;
    bool opened = playGame([&] {
        if (int n = liveParticles(); n > most) {
            most = n;
            busiestFrame = harness().frame();
        }
        return false;
    });
    if (opened) opened = playGame([&] { return harness().frame() == busiestFrame; });
    if (!opened) state.SkipWithError(harness().error().c_str());
    return opened;
}

bool openIdleLevel(benchmark::State& state) {
    if (harness().open(play::LevelSource::number(kLevel), kSeed)) return true;
    state.SkipWithError(harness().error().c_str());
    return false;
}

void drawFrame(engine::SdlRenderer& renderer, engine::Scene* scene) {
    renderer.beginFrame({0, 0, 0, 255});
    scene->visit(renderer, engine::AffineTransform::identity());
    renderer.endFrame();
}

// The timed draws, apart so that `valgrind --tool=callgrind --toggle-collect='*timedDraws*'` counts
// the instructions of the timed frames only.
[[gnu::noinline]] void timedDraws(benchmark::State& state, engine::SdlRenderer& renderer,
                                  engine::Scene* scene) {
    for (auto _ : state) drawFrame(renderer, scene);
}

// Draws the running scene again and again; the first draw (texture uploads) is not timed.
void drawFrames(benchmark::State& state, engine::SdlRenderer& renderer) {
    engine::Director* director = engine::Director::getInstance();
    engine::attachRendererToView(*director->getView(), renderer);
    engine::Scene* scene = director->getRunningScene();
    drawFrame(renderer, scene);
    timedDraws(state, renderer, scene);
    state.counters["particles"] = liveParticles();
    state.counters["draws"] = renderer.getFrameStats().drawCalls;
    state.SetLabel(renderer.getBackendName());
}

void offscreen(benchmark::State& state, const std::function<bool(benchmark::State&)>& open) {
    if (!open(state)) return;
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    drawFrames(state, *renderer);
}

void inWindow(benchmark::State& state, const std::function<bool(benchmark::State&)>& open) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("level_frame_bench", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    std::unique_ptr<engine::SdlRenderer> renderer =
        window ? engine::SdlRenderer::createForWindow(window, false) : nullptr;
    if (!renderer) {
        state.SkipWithError("no window renderer");
    } else if (open(state)) {
        drawFrames(state, *renderer);
    }
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_IdleLevelFrame(benchmark::State& state) {
    offscreen(state, openIdleLevel);
}
void BM_BusiestFrame(benchmark::State& state) {
    offscreen(state, openBusiestFrame);
}
void BM_IdleLevelFrameInWindow(benchmark::State& state) {
    inWindow(state, openIdleLevel);
}
void BM_BusiestFrameInWindow(benchmark::State& state) {
    inWindow(state, openBusiestFrame);
}
BENCHMARK(BM_IdleLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdleLevelFrameInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusiestFrameInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
