// Choosing the bot's taps (Bot.h).
#include "tools/play/Bot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "Classes/CellCode.h"
#include "Classes/PageRun.h"

namespace play {

namespace {

constexpr int kBubbleCode = 7, kWoodCode = 12, kIceCode = 13, kColourWallOffset = 14, kNutWallCode = 21;
constexpr int kVerticalLine = 22, kHorizontalLine = 23, kSudoku = 24, kColourBombOffset = 24;
constexpr int kNeighbourSteps[] = {-1, 1, -PageRun::kTagStride, PageRun::kTagStride};

int rowOf(int tag) {
    return tag % PageRun::kTagStride;
}
int columnOf(int tag) {
    return tag / PageRun::kTagStride;
}

// Neighbour of tag one step away, or -1 past an edge of the board.
int neighbourOf(const BoardSnapshot& board, int tag, int step) {
    if ((step == -1 && rowOf(tag) == 0) || (step == 1 && rowOf(tag) == board.height - 1)) return -1;
    const int next = tag + step;
    return board.contains(next) ? next : -1;
}

bool contains(const std::vector<int>& sorted, int tag) {
    return std::binary_search(sorted.begin(), sorted.end(), tag);
}

// The group of tag through the level screen's flood fill, in ascending tag order; its working sets are
// restored afterwards.
std::vector<int> groupOf(PageRun& page, int tag) {
    PageRun::CellSet savedGroup = std::move(page.clearedGroup);
    PageRun::TagSet savedVisited = std::move(page.visitedSet);
    page.clearedGroup.clear();
    page.visitedSet.clear();
    page.CheckFourSides(tag, rowOf(tag), columnOf(tag));
    std::vector<int> cells;
    cells.reserve(page.clearedGroup.size());
    for (const auto& entry : page.clearedGroup) cells.push_back(entry.first);
    page.clearedGroup = std::move(savedGroup);
    page.visitedSet = std::move(savedVisited);
    return cells;
}

// The cells one special piece fires on.
void addSpecialArea(const BoardSnapshot& board, int tag, int code, std::set<int>& cells) {
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int cell = PageRun::ColandRowChangeTag(row, column);
            if (board.at(cell).hole) continue;
            const bool hit = code == kVerticalLine     ? column == columnOf(tag)
                             : code == kHorizontalLine ? row == rowOf(tag)
                             : code == kSudoku
                                 ? std::abs(row - rowOf(tag)) <= 1 && std::abs(column - columnOf(tag)) <= 1
                                 : board.at(cell).piece == code - kColourBombOffset || cell == tag;
            if (hit) cells.insert(cell);
        }
    }
}

// The special pieces edge-connected to tag (tag included) fire together: the union of their areas, in
// ascending tag order.
std::vector<int> specialArea(const BoardSnapshot& board, int tag) {
    std::set<int> fired{tag}, cells;
    std::vector<int> open{tag};
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        addSpecialArea(board, at, board.at(at).piece, cells);
        for (int step : kNeighbourSteps) {
            const int next = neighbourOf(board, at, step);
            if (next >= 0 && cellcode::isSpecial(board.at(next).piece) && fired.insert(next).second)
                open.push_back(next);
        }
    }
    return {cells.begin(), cells.end()};
}

// Goal quantities the move would take off: what stands in its cells and, for a group, the obstacles,
// locks and bubbles it hits.
int goalsReducedBy(const PageRun& page, const BoardSnapshot& board, int tapped, const std::vector<int>& cells,
                   bool group) {
    std::map<int, int> hits;
    for (int tag : cells) {
        const CellState& cell = board.at(tag);
        if (cell.piece) ++hits[cell.piece];
        if (cell.cover && (!group || cell.cover == kBubbleCode)) ++hits[cell.cover];
    }
    if (group) {
        const int colour = board.at(tapped).piece;
        std::set<int> touched;
        for (int tag : cells) {
            for (int step : kNeighbourSteps) {
                const int next = neighbourOf(board, tag, step);
                if (next >= 0 && !contains(cells, next)) touched.insert(next);
            }
        }
        for (int tag : touched) {
            const CellState& cell = board.at(tag);
            if (cell.piece == kWoodCode || cell.piece == kIceCode ||
                cell.piece == colour + kColourWallOffset || cell.piece == kNutWallCode) {
                ++hits[cell.piece];
            }
            if (cell.cover == cellcode::kLock && cell.piece == colour) ++hits[cellcode::kLock];
        }
    }
    int reduced = 0;
    for (const auto& [code, count] : hits) {
        reduced += std::min(count, page.remainingGoals.getGoalQuantityByType(code));
    }
    return reduced;
}

}  // namespace

std::optional<Strategy> parseStrategy(const std::string& name) {
    if (name == "random") return Strategy::Random;
    if (name == "largest") return Strategy::Largest;
    if (name == "greedy") return Strategy::Greedy;
    if (name == "reference") return Strategy::Reference;
    return std::nullopt;
}

const char* strategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Random:
            return "random";
        case Strategy::Largest:
            return "largest";
        case Strategy::Greedy:
            return "greedy";
        case Strategy::Reference:
            return "reference";
    }
    return "?";
}

namespace {

// Calls visit(tag, cells, goals reduced) for every legal tap, in ascending tag order; cells ascending.
// Each group is filled and valued once, from the first of its cells met; its other cells reuse that.
template <typename Visit>
void visitLegalMoves(PageRun& page, Visit&& visit) {
    const BoardSnapshot board = BoardSnapshot::read(page);
    struct Group {
        std::vector<int> cells;
        int goalsReduced = 0;
    };
    std::vector<int> groupOfCell(static_cast<std::size_t>(PageRun::kTagStride * board.width), -1);
    std::vector<Group> groups;
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& cell = board.at(tag);
            if (cell.hole) continue;
            if (cellcode::isSpecial(cell.piece)) {
                const std::vector<int> cells = specialArea(board, tag);
                visit(tag, cells, goalsReducedBy(page, board, tag, cells, false));
                continue;
            }
            if (!cellcode::isColour(cell.piece)) continue;
            int& index = groupOfCell[static_cast<std::size_t>(tag)];
            if (index < 0) {
                Group group{groupOf(page, tag)};
                if (group.cells.size() >= 2)
                    group.goalsReduced = goalsReducedBy(page, board, tag, group.cells, true);
                index = static_cast<int>(groups.size());
                for (int member : group.cells) groupOfCell[static_cast<std::size_t>(member)] = index;
                groups.push_back(std::move(group));
            }
            const Group& group = groups[static_cast<std::size_t>(index)];
            if (group.cells.size() >= 2) visit(tag, group.cells, group.goalsReduced);
        }
    }
}

}  // namespace

std::vector<Move> legalMoves(PageRun& page) {
    std::vector<Move> moves;
    visitLegalMoves(page, [&moves](int tag, const std::vector<int>& cells, int goalsReduced) {
        moves.push_back({tag, std::set<int>(cells.begin(), cells.end()), goalsReduced});
    });
    return moves;
}

bool hasLegalMove(PageRun& page) {
    const BoardSnapshot board = BoardSnapshot::read(page);
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& cell = board.at(tag);
            if (cell.hole) continue;
            if (cellcode::isSpecial(cell.piece)) return true;
            if (cellcode::isColour(cell.piece) && groupOf(page, tag).size() >= 2) return true;
        }
    }
    return false;
}

Bot::Bot(Strategy strategy, std::uint32_t gameSeed) : strategy_(strategy), random_(gameSeed ^ 0x9e3779b9u) {
    if (strategy == Strategy::Reference) reference_.emplace(gameSeed);
}

std::optional<int> Bot::choose(PageRun& page) {
    if (reference_) return reference_->choose(page);
    std::vector<int> taps;
    std::optional<int> best;
    int bestValue = -1;
    visitLegalMoves(page, [&](int tag, const std::vector<int>& cells, int goalsReduced) {
        taps.push_back(tag);
        const int size = static_cast<int>(cells.size());
        const int value = strategy_ == Strategy::Largest ? size : size + goalsReduced;
        if (value > bestValue) {
            bestValue = value;
            best = tag;
        }
    });
    if (taps.empty()) return std::nullopt;
    if (strategy_ == Strategy::Random) return taps[random_() % taps.size()];
    return best;
}

}  // namespace play
