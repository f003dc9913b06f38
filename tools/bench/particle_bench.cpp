// Cost of particle effects at the game's busiest: 10 bursts of 300 live particles each (3000 quads,
// additive, textured 32 x 32) on a 720 x 1280 frame. Three figures: the simulation step alone, the
// batch built and drawn by the offscreen SDL software renderer, and both per frame; plus the batch
// into the null renderer, which is the engine's own drawing cost without rasterising.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullRenderer.h"

using namespace engine;

namespace {

constexpr int WIDTH = 720, HEIGHT = 1280, BURSTS = 10, PARTICLES = 300;
constexpr float STEP = 1 / 60.0f;

Image disc(int size) {
    Image image = Image::filled(size, size, {0, 0, 0, 0});
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r, d = (dx * dx + dy * dy) / (r * r);
            if (d <= 1) image.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(255 * (1 - d))});
        }
    }
    return image;
}

// A piece-burst-like effect that keeps 300 particles alive: 300 a second living 1 s.
ParticleSettings burstSettings() {
    ParticleSettings s;
    s.totalParticles = PARTICLES;
    s.emissionRate = PARTICLES;
    s.life = 1;
    s.lifeVar = 0;
    s.angle = 90;
    s.angleVar = 180;
    s.gravity.speed = 180;
    s.gravity.speedVar = 60;
    s.gravity.gravity = {0, -300};
    s.posVar = {14, 14};
    s.startSize = 36;
    s.startSizeVar = 8;
    s.endSize = 8;
    s.startSpinVar = 180;
    s.endSpinVar = 360;
    s.startColor = {1, 0.8f, 0.3f, 1};
    s.endColor = {1, 0.3f, 0.1f, 0};
    s.blendMode = BlendMode::Additive;
    return s;
}

// Ten full bursts spread over the board area, under one retained root.
class Bursts {
public:
    Bursts() : root_(Node::create()) {
        ParticleSystem::setDefaultRandomSeed(7);
        Texture2D* texture = Texture2D::create(disc(32));
        for (int i = 0; i < BURSTS; ++i) {
            ParticleSystem* burst = ParticleSystem::createWithSettings(burstSettings(), texture);
            burst->setPosition(80.0f + 140 * (i % 5), 420.0f + 320 * (i / 5));
            root_->addChild(burst);
            bursts_.push_back(burst);
        }
        for (int frame = 0; frame < 70; ++frame) step();  // fill the stores
        AutoreleasePool::current().drain();
    }
    void step() {
        for (ParticleSystem* burst : bursts_) burst->update(STEP);
    }
    void draw(Renderer& renderer) {
        renderer.beginFrame({0, 0, 0, 255});
        root_->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }
    int liveParticles() const {
        int count = 0;
        for (const ParticleSystem* burst : bursts_) count += burst->getParticleCount();
        return count;
    }

private:
    RefPtr<Node> root_;
    std::vector<ParticleSystem*> bursts_;  // held by root_
};

void report(benchmark::State& state, const Bursts& bursts) {
    state.counters["particles"] = bursts.liveParticles();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ParticleUpdate(benchmark::State& state) {
    Bursts bursts;
    for (auto _ : state) bursts.step();
    report(state, bursts);
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ParticleDrawNullRenderer(benchmark::State& state) {
    Bursts bursts;
    NullRenderer renderer(Size(WIDTH, HEIGHT));
    for (auto _ : state) bursts.draw(renderer);
    report(state, bursts);
    state.counters["draws"] = renderer.getFrameStats().drawCalls;
}
BENCHMARK(BM_ParticleDrawNullRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ParticleDrawOffscreen(benchmark::State& state) {
    auto renderer = SdlRenderer::createOffscreen(WIDTH, HEIGHT);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Bursts bursts;
    for (auto _ : state) bursts.draw(*renderer);
    report(state, bursts);
    state.counters["draws"] = renderer->getFrameStats().drawCalls;
}
BENCHMARK(BM_ParticleDrawOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParticleFrameOffscreen(benchmark::State& state) {
    auto renderer = SdlRenderer::createOffscreen(WIDTH, HEIGHT);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Bursts bursts;
    for (auto _ : state) {
        bursts.step();
        bursts.draw(*renderer);
    }
    report(state, bursts);
}
BENCHMARK(BM_ParticleFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
