// One frame of a busy scene: the scheduler's step with 2,000 running nodes, each looping a five-part
// sequence (move, scale, fade, wait, callback). The time per iteration is the cost of one frame's
// action stepping in nanoseconds; the node count is an argument for comparing scales.
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/time/Scheduler.h"

namespace {

using namespace engine;

void BM_FrameWithAnimatedNodes(benchmark::State& state) {
    const auto nodeCount = static_cast<int>(state.range(0));
    RefPtr<Node> root(Node::create());
    root->onEnter();
    long callbacks = 0;
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 50) * 10, static_cast<float>(i / 50) * 10);
        root->addChild(node);
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, {20, 0}), ScaleTo::create(0.25f, 1.2f), FadeTo::create(0.25f, 128),
            DelayTime::create(0.1f), CallFunc::create([&callbacks] { ++callbacks; }), nullptr)));
    }
    AutoreleasePool::current().drain();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->update(0);  // every action's first step

    for (auto _ : state) scheduler->update(1 / 60.0f);

    state.counters["nodes"] = nodeCount;
    state.counters["callbacks/frame"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
    root->onExit();
    root->cleanup();
}

BENCHMARK(BM_FrameWithAnimatedNodes)->Arg(2000)->Arg(200)->Arg(20000);

}  // namespace
