// ReferenceBot: the strategy that stands in for a practised player (`--strategy reference`). For each
// candidate tap it plays several futures on a BoardModel copy of the board (Monte Carlo rollouts: the
// tap, then a greedy-with-noise policy for a few turns, with the model's own random source) and takes
// the tap whose futures end best: levels won soonest first, then the least goal left. All futures of
// one decision share their random draws across candidates, so candidates are compared on the same
// refills. vv_rand is never called: a game played by this bot replays exactly from its taps.
// Depends on BoardModel and PageRun. Engine thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "tools/play/BoardModel.h"

class PageRun;

namespace play {

class ReferenceBot {
public:
    // Candidates examined per decision, futures per candidate, turns per future.
    struct Budget {
        int candidates = 10;
        int futures = 8;
        int depth = 10;
    };

    ReferenceBot(std::uint32_t gameSeed, Budget budget);
    explicit ReferenceBot(std::uint32_t gameSeed) : ReferenceBot(gameSeed, Budget{}) {}
    // The cell tag to tap, or nullopt when the board has no legal tap.
    std::optional<int> choose(PageRun& page);
    // The same choice on a model of the board (a cell index of the model).
    std::optional<BoardModel::Tap> choose(const BoardModel& board);

private:
    double future(BoardModel board, const BoardModel::Tap& first, std::uint64_t seed) const;
    double value(const BoardModel& board) const;

    Budget budget_;
    ModelRandom random_;
    std::array<int, BoardModel::kCodes> startGoals_{};  // goals at the decision, to weigh what is left
};

// The policy of the futures: the tap of most goal plus cleared cells, special pieces made counted in,
// with an occasional random tap. Also ranks the candidates of a decision.
double tapScore(const BoardModel& board, const BoardModel::Tap& tap);

}  // namespace play
