// Frames per second of the SDL renderer on a level-sized scene: a 720 x 1280 background, 81 board
// sprites (9 x 9 cells of 80 points) with one child each, and 300 particle-sized additive quads.
// Offscreen (software renderer on a surface) always; in a window when a display is available (run
// under `xvfb-run -a` for a virtual one), without vsync so the figure is the drawing cost.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int WIDTH = 720, HEIGHT = 1280;

// Gradient and disc images made from pixels, so the benchmark needs no files.
Image disc(int size, Color4B color) {
    Image image = Image::filled(size, size, {0, 0, 0, 0});
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) image.setPixel(x, y, color);
        }
    }
    return image;
}

Image verticalGradient(int w, int h) {
    Image image = Image::filled(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y) {
        auto v = static_cast<std::uint8_t>(40 + 120 * y / h);
        for (int x = 0; x < w; ++x) image.setPixel(x, y, {v, static_cast<std::uint8_t>(v / 2), 90, 255});
    }
    return image;
}

// The scene: retained root holding everything.
Node* buildLevelScene() {
    Node* root = Node::create();
    root->retain();
    Sprite* background = Sprite::createWithTexture(Texture2D::create(verticalGradient(WIDTH, HEIGHT)));
    background->setAnchorPoint({0, 0});
    root->addChild(background);

    Texture2D* piece = Texture2D::create(disc(76, {230, 80, 60, 255}));
    Texture2D* mark = Texture2D::create(disc(32, {255, 255, 255, 200}));
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            Sprite* cell = Sprite::createWithTexture(piece);
            cell->setPosition(0 + 80 * column + 40, 280 + 80 * row + 40);
            Sprite* child = Sprite::createWithTexture(mark);
            child->setPosition(38, 38);
            cell->addChild(child);
            root->addChild(cell);
        }
    }
    Texture2D* spark = Texture2D::create(disc(16, {255, 220, 120, 255}));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, WIDTH), y(0, HEIGHT), angle(0, 360);
    for (int i = 0; i < 300; ++i) {
        Sprite* particle = Sprite::createWithTexture(spark);
        particle->setBlendMode(BlendMode::Additive);
        particle->setPosition(x(random), y(random));
        particle->setRotation(angle(random));
        root->addChild(particle);
    }
    return root;
}

void drawFrames(benchmark::State& state, SdlRenderer& renderer) {
    Node* scene = buildLevelScene();
    for (auto _ : state) {
        renderer.beginFrame({0, 0, 0, 255});
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.getFrameStats().drawCalls;
    state.SetLabel(renderer.getBackendName());
    scene->release();
    AutoreleasePool::current().drain();
}

void BM_OffscreenFrame(benchmark::State& state) {
    auto renderer = SdlRenderer::createOffscreen(WIDTH, HEIGHT);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    drawFrames(state, *renderer);
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("render_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH, HEIGHT, 0);
    std::unique_ptr<SdlRenderer> renderer = window ? SdlRenderer::createForWindow(window, false) : nullptr;
    if (!renderer) {
        state.SkipWithError("no window renderer");
    } else {
        drawFrames(state, *renderer);
    }
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
