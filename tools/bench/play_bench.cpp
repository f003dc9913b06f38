// The level screen at play, headless:
//   BM_BotTurn   settled turns per second of the bot (choice, tap and every frame of the turn up to
//                input open again; a new game, untimed, whenever one ends), per strategy, on levels 10
//                and 20;
// and on level 20 (a 9 x 9 board of plain pieces):
//   BM_FloodFill one CheckFourSides from the cell of the board's largest group;
//   BM_Drop      one SquareDrop after the bottom row was taken off (the fall of every piece above);
//   BM_Refill    one CreateSquare into the three top rows left empty.
// Depends on the play library and the built resource folder.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/play/Bot.h"
#include "tools/play/PlayHarness.h"

namespace {

constexpr int kLevel = 20;
constexpr unsigned kLandingFrames = 30;  // 0.5 s: a fall takes 0.15 s, a new piece's drop 0.3 s

// One harness for the program's life: the framework's services are process-wide and outlive the
// benchmark runner, so it is never destroyed (the process ends right after the last benchmark).
play::PlayHarness& harness() {
    static play::PlayHarness* shared = new play::PlayHarness(PROJECT_RESOURCES_DIR);
    return *shared;
}

bool openLevel(benchmark::State& state, std::uint32_t seed, int level = kLevel) {
    if (harness().open(play::LevelSource::number(level), seed)) return true;
    state.SkipWithError(harness().error().c_str());
    return false;
}

// Takes the pieces of the cells off the board as a clear would; the cell set of what was there.
PageRun::CellSet takeOff(PageRun& page, const std::vector<int>& tags) {
    PageRun::CellSet cells;
    for (int tag : tags) {
        if (engine::Node* piece = page.pieceLayer->getChildByTag(tag)) {
            cells.emplace(tag, static_cast<int>(piece->getUserData()));
            piece->removeFromParent();
        }
    }
    return cells;
}

std::vector<int> rowsOf(int first, int last) {
    std::vector<int> tags;
    for (int column = 0; column < MapArray::kMaxSide; ++column)
        for (int row = first; row <= last; ++row) tags.push_back(PageRun::ColandRowChangeTag(row, column));
    return tags;
}

void BM_BotTurn(benchmark::State& state) {
    const auto strategy = static_cast<play::Strategy>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    std::uint32_t seed = 1;
    if (!openLevel(state, seed, level)) return;
    play::Bot bot(strategy, seed);
    unsigned long frames = 0;
    for (auto _ : state) {
        std::optional<int> tag = harness().ended() ? std::nullopt : bot.choose(*harness().page());
        if (!tag) {
            state.PauseTiming();
            if (!openLevel(state, ++seed, level)) return;
            bot = play::Bot(strategy, seed);
            tag = bot.choose(*harness().page());
            state.ResumeTiming();
            if (!tag) continue;
        }
        const unsigned before = harness().frame();
        harness().tap(*tag);
        harness().settle();
        frames += harness().frame() - before;
    }
    state.SetLabel(std::string(play::strategyName(strategy)) + " level " + std::to_string(level));
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/turn"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotTurn)
    ->ArgsProduct({{static_cast<int>(play::Strategy::Random), static_cast<int>(play::Strategy::Greedy)},
                   {10, 20}})
    ->Unit(benchmark::kMicrosecond);

void BM_FloodFill(benchmark::State& state) {
    if (!openLevel(state, 1)) return;
    PageRun& page = *harness().page();
    play::Move largest;
    for (const play::Move& move : play::legalMoves(page))
        if (move.cells.size() > largest.cells.size()) largest = move;
    const int tag = largest.tag;
    for (auto _ : state) {
        page.clearedGroup.clear();
        page.CheckFourSides(tag, tag % PageRun::kTagStride, tag / PageRun::kTagStride);
        page.visitedSet.clear();
        benchmark::DoNotOptimize(page.clearedGroup.size());
    }
    page.clearedGroup.clear();
    state.counters["group"] = static_cast<double>(largest.cells.size());
}
BENCHMARK(BM_FloodFill);

void BM_Drop(benchmark::State& state) {
    if (!openLevel(state, 1)) return;
    PageRun& page = *harness().page();
    for (auto _ : state) {
        state.PauseTiming();
        const PageRun::CellSet cells = takeOff(page, rowsOf(8, 8));
        state.ResumeTiming();
        page.SquareDrop(cells);
        state.PauseTiming();
        harness().runFrames(kLandingFrames);
        page.CreateSquare();
        harness().runFrames(kLandingFrames);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Drop)->Unit(benchmark::kMicrosecond);

void BM_Refill(benchmark::State& state) {
    if (!openLevel(state, 1)) return;
    PageRun& page = *harness().page();
    for (auto _ : state) {
        state.PauseTiming();
        takeOff(page, rowsOf(0, 2));
        state.ResumeTiming();
        page.CreateSquare();
        state.PauseTiming();
        harness().runFrames(kLandingFrames);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Refill)->Unit(benchmark::kMicrosecond);

}  // namespace
