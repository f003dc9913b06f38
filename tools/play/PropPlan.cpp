// Choosing a prop and the steps that play it (PropPlan.h).
#include "tools/play/PropPlan.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/replay/PropButtons.h"

namespace play {

namespace {

using namespace cellcode;

constexpr int kHammer = 1, kRowSweep = 2, kColumnSweep = 3, kMagnet = 4, kPaint = 5;
constexpr int kColours = 6;

// What the board's groups of two or more reach: the cells of each group and the colours of the groups
// beside each cell.
struct Reach {
    std::map<int, const std::set<int>*> groupOf;  // member cell -> the group's cells
    std::map<int, std::set<int>> touching;        // cell -> colours of the groups beside it
    std::array<int, kColours + 1> largest{};      // colour -> size of its largest group
    int bestTap = 0;                              // goal units of the best legal tap
};

Reach reachOf(const BoardSnapshot& board, const std::vector<Move>& moves) {
    Reach reach;
    for (const Move& move : moves) {
        reach.bestTap = std::max(reach.bestTap, move.goalsReduced);
        const int colour = board.at(move.tag).piece;
        if (!isColour(colour) || reach.groupOf.contains(move.tag)) continue;
        reach.largest[static_cast<std::size_t>(colour)] =
            std::max(reach.largest[static_cast<std::size_t>(colour)], static_cast<int>(move.cells.size()));
        for (int cell : move.cells) {
            reach.groupOf[cell] = &move.cells;
            for (int step : BoardSnapshot::kNeighbourSteps) {
                const int next = board.neighbour(cell, step);
                if (next >= 0 && !move.cells.contains(next)) reach.touching[next].insert(colour);
            }
        }
    }
    return reach;
}

int nutsLeft(const PageRun& page, int tag) {
    const auto entry = page.nutWallHits.find(tag);
    return entry == page.nutWallHits.end() ? 0 : entry->second;
}

int openGoal(const PageRun& page, int code) {
    return page.remainingGoals.getGoalQuantityByType(code);
}

// What an area takes from one cell, into hits (code -> count).
void hitCell(const PageRun& page, const BoardSnapshot& board, int tag, std::map<int, int>& hits) {
    const CellState& cell = board.at(tag);
    if (cell.hole || !cell.piece) return;
    if (cell.cover == kLock) {
        ++hits[kLock];
    } else if (!isToy(cell.piece) && !cell.stepCounter &&
               (cell.piece != kNutWall || nutsLeft(page, tag) == 0)) {
        ++hits[cell.piece];
    }
}

// A cell of the board the level screen takes a tap on: not a hole, a piece there.
bool tappable(const CellState& cell) {
    return !cell.hole && cell.piece != 0;
}

// The row and column sweeps through the line worth most (the first such line); its first tappable cell.
std::optional<PropChoice> bestSweep(const PageRun& page, const BoardSnapshot& board, bool rows) {
    std::optional<PropChoice> best;
    const int lines = rows ? board.height : board.width, across = rows ? board.width : board.height;
    for (int line = 0; line < lines; ++line) {
        std::map<int, int> hits;
        int first = -1;
        for (int i = 0; i < across; ++i) {
            const int tag =
                rows ? PageRun::ColandRowChangeTag(line, i) : PageRun::ColandRowChangeTag(i, line);
            hitCell(page, board, tag, hits);
            if (first < 0 && tappable(board.at(tag))) first = tag;
        }
        const int worth = goalsTaken(page, hits);
        if (first >= 0 && (!best || worth > best->worth))
            best = PropChoice{rows ? kRowSweep : kColumnSweep, first, 0, worth};
    }
    return best;
}

// The magnet on the colour worth most, tapped on its first plain piece (no lock, no step counter).
std::optional<PropChoice> bestMagnet(const PageRun& page, const BoardSnapshot& board) {
    std::optional<PropChoice> best;
    for (int colour = 1; colour <= kColours; ++colour) {
        std::map<int, int> hits;
        int first = -1;
        for (int column = 0; column < board.width; ++column) {
            for (int row = 0; row < board.height; ++row) {
                const int tag = PageRun::ColandRowChangeTag(row, column);
                const CellState& cell = board.at(tag);
                if (cell.hole || cell.piece != colour) continue;
                if (cell.cover == kLock) {
                    ++hits[kLock];
                } else if (!cell.stepCounter) {
                    ++hits[colour];
                    if (first < 0) first = tag;
                }
            }
        }
        const int worth = goalsTaken(page, hits);
        if (first >= 0 && (!best || worth > best->worth)) best = PropChoice{kMagnet, first, 0, worth};
    }
    return best;
}

// The first goal thing no group reaches that the hammer takes (or, a nut wall with nuts, knocks a nut
// off); worth 1.
std::optional<PropChoice> hammerTarget(const PageRun& page, const BoardSnapshot& board, const Reach& reach) {
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& cell = board.at(tag);
            if (!tappable(cell)) continue;
            const auto entry = reach.touching.find(tag);
            const std::set<int>* beside = entry == reach.touching.end() ? nullptr : &entry->second;
            const bool touched = beside && !beside->empty();
            auto touchedBy = [beside](int colour) { return beside && beside->contains(colour); };
            bool pays = false;
            if (cell.cover == kLock) {
                pays = openGoal(page, kLock) > 0 && !touchedBy(cell.piece);
            } else if (isColour(cell.piece)) {
                const int left = openGoal(page, cell.piece);
                pays =
                    !cell.stepCounter && !reach.groupOf.contains(tag) && left > 0 && left <= kHammerFinishes;
            } else if (cell.piece == kWood || cell.piece == kIce || cell.piece == kNutWall) {
                pays = openGoal(page, cell.piece) > 0 && !touched;
            } else if (isWall(cell.piece)) {
                pays = openGoal(page, cell.piece) > 0 && !touchedBy(cell.piece - kWallOffset);
            }
            if (pays) return PropChoice{kHammer, tag, 0, 1};
        }
    }
    return std::nullopt;
}

// The repaint that joins the largest group of a goal colour, when it gains enough over that colour's
// largest group now.
std::optional<PropChoice> bestPaint(const PageRun& page, const BoardSnapshot& board, const Reach& reach) {
    std::optional<PropChoice> best;
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& cell = board.at(tag);
            if (cell.hole || !isColour(cell.piece) || cell.cover == kLock || cell.stepCounter) continue;
            for (int colour = 1; colour <= kColours; ++colour) {
                const int left = openGoal(page, colour);
                if (colour == cell.piece || left <= 0) continue;
                std::set<int> joined{tag};
                for (int step : BoardSnapshot::kNeighbourSteps) {
                    const int next = board.neighbour(tag, step);
                    if (next < 0 || board.at(next).piece != colour || board.at(next).cover == kLock) continue;
                    const auto group = reach.groupOf.find(next);
                    if (group == reach.groupOf.end()) {
                        joined.insert(next);
                    } else {
                        joined.insert(group->second->begin(), group->second->end());
                    }
                }
                const int size = static_cast<int>(joined.size());
                const int gain =
                    std::min(size, left) - std::min(reach.largest[static_cast<std::size_t>(colour)], left);
                const int worth = std::min(size, left);
                if (size >= kPaintJoins && gain >= kPaintGains && (!best || worth > best->worth))
                    best = PropChoice{kPaint, tag, colour, worth};
            }
        }
    }
    return best;
}

// How a prop can be had now: 2 in stock, 1 for diamonds (its buy button shows and the record has its
// price), 0 not at all.
int availability(const PageRun& page, int prop) {
    if (findButton(page, Button::Use, prop)) return 2;
    const PageData* data = PageData::getInstance();
    return findButton(page, Button::Buy, prop) &&
                   data->diamonds >= data->propPrice[static_cast<std::size_t>(prop - 1)]
               ? 1
               : 0;
}

}  // namespace

std::optional<PropChoice> chooseProp(const PageRun& page, const std::vector<Move>& moves) {
    const BoardSnapshot board = BoardSnapshot::read(page);
    const Reach reach = reachOf(board, moves);
    const auto atLeast = [&](int pays) { return std::max(pays, reach.bestTap); };
    std::optional<PropChoice> candidates[] = {hammerTarget(page, board, reach), bestSweep(page, board, true),
                                              bestSweep(page, board, false), bestMagnet(page, board),
                                              bestPaint(page, board, reach)};
    const int needs[] = {1, atLeast(kSweepPays), atLeast(kSweepPays), atLeast(kMagnetPays), kPaintJoins};
    std::optional<PropChoice> best;
    int bestAvailability = 0;
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
        const std::optional<PropChoice>& candidate = candidates[i];
        if (!candidate || candidate->worth < needs[i]) continue;
        const int available = availability(page, candidate->prop);
        if (available > bestAvailability ||
            (available == bestAvailability && available && candidate->worth > best->worth)) {
            best = candidate;
            bestAvailability = available;
        }
    }
    return best;
}

std::vector<TapRecord> propSteps(const PageRun& page, const PropChoice& choice) {
    std::vector<TapRecord> steps;
    if (findButton(page, Button::Use, choice.prop)) {
        steps.push_back({0, choice.prop, Button::Use});
    } else {
        steps.push_back({0, choice.prop, Button::Buy});
        steps.push_back({0, choice.prop, Button::Sale});
    }
    steps.push_back({0, choice.cell, Button::None});
    if (choice.prop == kPaint) steps.push_back({0, choice.colour, Button::Paint});
    return steps;
}

}  // namespace play
