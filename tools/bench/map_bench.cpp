// The level map's cost, on the built resources with a fresh player record:
//   BM_MapScrollFrame/offscreen  one frame of the map while it scrolls (the offset moves 40 points a
//                                frame, up and down the whole map): actions of the decorations,
//                                avatar and menu buttons, and drawing every node in view (buttons,
//                                labels, stars, decorations and the six tall pictures); software
//                                renderer, 720 x 1280;
//   BM_MapScrollFrame/window     the same in a window of the desktop game's size (450 x 800, no
//                                vsync), when a display is there (run under `xvfb-run -a`);
//   BM_MapFirstFrame             from creating the map scene, with the sheets not yet loaded, to its
//                                first frame drawn (offscreen).
// Counters: ms per frame and the share of a 60 Hz frame (16.7 ms) it takes. Figures, never asserted.
// Depends on the game, the play library's framework session and the SDL backend.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/PageData.h"
#include "Classes/PageMap.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "framework/vv.h"
#include "tools/play/FrameworkSession.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr float kScrollStep = 40;

// The framework for the program's life, its record in a fresh folder (the process ends right after
// the last benchmark, so it is never torn down).
void startFramework() {
    static play::FrameworkSession* session = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "map_bench_XXXXXX").string();
        if (!mkdtemp(folder.data())) folder = std::filesystem::temp_directory_path().string();
        return new play::FrameworkSession(PROJECT_RESOURCES_DIR, folder, [](const std::wstring&) {});
    }();
    (void)session;
    PageData::getInstance()->reset();
}

// Draws the director's frames into the renderer, the view mapped onto its frame.
void drawInto(engine::SdlRenderer& renderer) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    view->setFrameSize(renderer.getFrameSize());
    engine::attachRendererToView(*view, renderer);
    director->setDrawHook([&renderer](engine::Scene* scene) {
        renderer.beginFrame({0, 0, 0, 255});
        if (scene) scene->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    });
}

void report(benchmark::State& state, double seconds, const engine::SdlRenderer& renderer) {
    const double ms = seconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["of16.7ms"] = ms / kFrameBudgetMs;
    state.counters["draws"] = renderer.getFrameStats().drawCalls;
    state.SetLabel(renderer.getBackendName());
}

void scrollFrames(benchmark::State& state, engine::SdlRenderer& renderer) {
    startFramework();
    drawInto(renderer);
    engine::Director* director = engine::Director::getInstance();
    VVScene* scene = PageMap::createScene();
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    auto* map = dynamic_cast<PageMap*>(scene->getChildren().front());
    VVScrollView* view = map->scrollView;
    const float lowest = view->minContainerOffset().y;
    float y = 0, direction = -1;
    double seconds = 0;
    for (auto _ : state) {
        y += direction * kScrollStep;
        if (y <= lowest || y >= 0) direction = -direction;
        const auto start = std::chrono::steady_clock::now();
        view->setInnerContentOffset(engine::Vec2(0, y), false, false);
        director->mainLoop(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds, renderer);
    director->setDrawHook(nullptr);
}

void BM_MapScrollFrame_Offscreen(benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    scrollFrames(state, *renderer);
}
BENCHMARK(BM_MapScrollFrame_Offscreen)->Name("BM_MapScrollFrame/offscreen")->Unit(benchmark::kMillisecond);

void BM_MapScrollFrame_Window(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("map_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 450, 800, 0);
    std::unique_ptr<engine::SdlRenderer> renderer =
        window ? engine::SdlRenderer::createForWindow(window, false) : nullptr;
    if (!renderer)
        state.SkipWithError("no window renderer");
    else
        scrollFrames(state, *renderer);
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_MapScrollFrame_Window)->Name("BM_MapScrollFrame/window")->Unit(benchmark::kMillisecond);

void BM_MapFirstFrame(benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createOffscreen(720, 1280);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    startFramework();
    drawInto(*renderer);
    engine::Director* director = engine::Director::getInstance();
    double seconds = 0;
    for (auto _ : state) {
        vv_gatePurgeCachedData();  // the sheets load again, as after the menu
        const auto start = std::chrono::steady_clock::now();
        director->runWithScene(PageMap::createScene());
        director->mainLoop(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds, *renderer);
    director->setDrawHook(nullptr);
}
BENCHMARK(BM_MapFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
