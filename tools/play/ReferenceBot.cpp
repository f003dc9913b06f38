// Monte Carlo look-ahead over the board model (ReferenceBot.h).
#include "tools/play/ReferenceBot.h"

#include <algorithm>
#include <vector>

#include "Classes/CellCode.h"

namespace play {

namespace {

// A won board starts at 1000 and gains 10 per turn left, so a win with 5 turns to spare is worth
// 1050; on other boards a goal with half its quantity left costs 50.
constexpr double kWon = 1000.0, kPerTurnLeft = 10.0, kGoalWeight = 100.0;
constexpr std::uint32_t kNoisePercent = 10;

// What a special piece on the board is worth in a future cut off before it is fired.
double specialWorth(int code) {
    if (cellcode::isColourBomb(code)) return 4.0;
    return cellcode::isSpecial(code) ? 2.0 : 0.0;
}

}  // namespace

// Five cells that clear 5 and hit 2 goals score 4 * 2 + 5 + 2.5 = 15.5. A groupSize of 0 means a
// special piece: it loses 3 and gets 2 back only if it hits a goal.
double tapScore(const BoardModel& board, const BoardModel::Tap& tap) {
    int goalsHit = 0, cleared = 0;
    board.preview(tap, goalsHit, cleared);
    const double made = tap.groupSize >= 9 ? 6.0 : tap.groupSize >= 7 ? 4.0 : tap.groupSize >= 5 ? 2.5 : 0.0;
    // A special piece costs no move: fire it when it does something for the goals.
    const double freeTap = tap.groupSize == 0 && goalsHit > 0 ? 2.0 : 0.0;
    return 4.0 * goalsHit + cleared + made + freeTap - (tap.groupSize == 0 ? 3.0 : 0.0);
}

ReferenceBot::ReferenceBot(std::uint32_t gameSeed, Budget budget)
    : budget_(budget), random_((static_cast<std::uint64_t>(gameSeed) << 20) ^ 0x5851f42d4c957f2dull) {}

// Relies on startGoals_, which choose() sets before any future runs. A goal that started at 10
// with 4 left takes off 40.
double ReferenceBot::value(const BoardModel& board) const {
    if (board.won()) return kWon + kPerTurnLeft * board.turnsLeft;
    double left = 0.0;
    for (int code = 0; code < BoardModel::kCodes; ++code) {
        // Goals already at 0 when the decision began are skipped, which also avoids dividing by
        // zero.
        if (startGoals_[code] > 0) left += static_cast<double>(board.goals[code]) / startGoals_[code];
    }
    double worth = -kGoalWeight * left;
    for (int cell = 0; cell < BoardModel::kCells; ++cell) {
        const int piece = board.cells[cell].piece;
        worth += specialWorth(piece);
        // A toy counts for the way it has come down.
        if (cellcode::isToy(piece) && startGoals_[piece] > 0)
            worth += kGoalWeight * 0.8 * BoardModel::rowOf(cell) / board.height / startGoals_[piece];
    }
    return board.lost ? worth - kWon : worth;
}

// The board comes by value, so each future plays on its own copy. The first tap counts towards the
// depth: a depth of 10 allows at most nine policy taps after it.
double ReferenceBot::future(BoardModel board, const BoardModel::Tap& first, std::uint64_t seed) const {
    ModelRandom random(seed);
    board.apply(first, random);
    std::vector<BoardModel::Tap> taps;
    for (int turn = 1; turn < budget_.depth && !board.over(); ++turn) {
        board.taps(taps);
        if (taps.empty()) break;
        // This random pick stands in about one turn in ten; otherwise the best-scoring tap
        // replaces it, the earliest one on a tie.
        const BoardModel::Tap* pick = &taps[random.next() % taps.size()];
        if (random.next() % 100 >= kNoisePercent) {
            double best = -1e9;
            for (const BoardModel::Tap& tap : taps) {
                const double score = tapScore(board, tap);
                if (score > best) {
                    best = score;
                    pick = &tap;
                }
            }
        }
        board.apply(*pick, random);
    }
    return value(board);
}

std::optional<BoardModel::Tap> ReferenceBot::choose(const BoardModel& board) {
    std::vector<BoardModel::Tap> taps;
    board.taps(taps);
    if (taps.empty()) return std::nullopt;
    // A forced tap returns before any seeds are drawn, so it does not advance random_.
    if (taps.size() == 1) return taps.front();
    startGoals_ = board.goals;
    std::vector<std::pair<double, BoardModel::Tap>> ranked;
    for (const BoardModel::Tap& tap : taps) ranked.emplace_back(tapScore(board, tap), tap);
    // Stable, so equal scores keep the order of taps() and the cut below stays reproducible.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    if (static_cast<int>(ranked.size()) > budget_.candidates)
        ranked.resize(static_cast<std::size_t>(budget_.candidates));
    std::vector<std::uint64_t> seeds;
    for (int i = 0; i < budget_.futures; ++i)
        seeds.push_back((static_cast<std::uint64_t>(random_.next()) << 32) | random_.next());
    const BoardModel::Tap* best = &ranked.front().second;
    double bestMean = -1e18;
    for (const auto& [score, tap] : ranked) {
        // Every candidate plays the same number of futures, so comparing sums ranks them as means
        // would. On a tie the higher-ranked tap stays.
        double total = 0.0;
        for (std::uint64_t seed : seeds) total += future(board, tap, seed);
        if (total > bestMean) {
            bestMean = total;
            best = &tap;
        }
    }
    return *best;
}

std::optional<int> ReferenceBot::choose(PageRun& page) {
    const std::optional<BoardModel::Tap> tap = choose(BoardModel::read(page));
    if (!tap) return std::nullopt;
    return BoardModel::tagOf(tap->cell);
}

}  // namespace play
