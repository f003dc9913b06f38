// Touch dispatch cost: one touch (began then ended) through 500 scene-graph listeners on 500 nodes of a
// running scene, laid out as a board-like grid of layers. Variants: every listener claims without
// swallowing (all 500 hear began and ended), and the topmost listener swallows (the walk of the graph
// dominates). Figures are printed, never asserted.
#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kListeners = 500;

// 10 layers of 50 cells, each cell with its own listener; `swallowTop` makes the last one added swallow.
engine::Scene* buildScene(bool swallowTop, long& calls) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    for (int layerIndex = 0; layerIndex < kListeners / 50; ++layerIndex) {
        engine::Node* layer = engine::Node::create();
        scene->addChild(layer, layerIndex % 3 - 1);
        for (int cell = 0; cell < 50; ++cell) {
            engine::Node* node = engine::Node::create();
            node->setContentSize({80, 80});
            node->setPosition(static_cast<float>(cell % 9) * 80, static_cast<float>(cell / 9) * 80);
            layer->addChild(node, cell % 4);
            auto* listener = engine::EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(swallowTop);
            listener->onTouchBegan = [&calls](engine::Touch*, engine::Event*) {
                ++calls;
                return true;
            };
            listener->onTouchEnded = [&calls](engine::Touch*, engine::Event*) { ++calls; };
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }
    director->runWithScene(scene);
    director->mainLoop(0);
    return scene;
}

void touchDispatch(benchmark::State& state, bool swallowTop) {
    long calls = 0;
    buildScene(swallowTop, calls);
    engine::RefPtr<engine::Touch> touch(new engine::Touch);
    touch->release();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        touch->setTouchInfo(0, {360, 640}, true);
        dispatcher->dispatchTouch(engine::EventTouch::Phase::Began, touch.get());
        dispatcher->dispatchTouch(engine::EventTouch::Phase::Ended, touch.get());
    }
    state.counters["callbacks/touch"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    engine::Director::resetInstance();
}

void BM_TouchDispatch_500Listeners_AllClaim(benchmark::State& state) {
    touchDispatch(state, false);
}
void BM_TouchDispatch_500Listeners_TopSwallows(benchmark::State& state) {
    touchDispatch(state, true);
}

BENCHMARK(BM_TouchDispatch_500Listeners_AllClaim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchDispatch_500Listeners_TopSwallows)->Unit(benchmark::kMicrosecond);

}  // namespace
