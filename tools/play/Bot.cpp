// Choosing the bot's taps (Bot.h).
#include "tools/play/Bot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "Classes/CellCode.h"
#include "Classes/PageRun.h"
#include "Classes/replay/PropButtons.h"
#include "tools/play/PropPlan.h"

namespace play {

namespace {

// Ranks the taps a board offers and hands out the next step of a game. A BoardSnapshot is walked
// in ascending tag order; colour cells are grouped by the page's own flood fill, special pieces by
// the union of the areas that fire together, and a tap is valued by the cells it clears and the
// open goals it reduces. choose picks during that walk, while the props strategy builds the full
// move list because chooseProp weighs it too. The later steps of a chosen prop wait in plan_
// between calls to next and are checked against the page before use.
constexpr int kBubbleCode = 7, kWoodCode = 12, kIceCode = 13, kColourWallOffset = 14, kNutWallCode = 21;
// A colour bomb's code is its colour plus 24, so code 27 clears colour 3. Code 24 itself is the
// sudoku piece, which is why it is tested before the bomb case.
constexpr int kVerticalLine = 22, kHorizontalLine = 23, kSudoku = 24, kColourBombOffset = 24;

// A tag is row plus stride times column. With the stride of 20 that BoardModel::tagOf uses, tag 65
// is row 5 of column 3.
int rowOf(int tag) {
    return tag % PageRun::kTagStride;
}
int columnOf(int tag) {
    return tag / PageRun::kTagStride;
}

// The vector must be in ascending order, as groupOf and specialArea return it; on an unsorted one
// the binary search could miss a tag that is there.
bool contains(const std::vector<int>& sorted, int tag) {
    return std::binary_search(sorted.begin(), sorted.end(), tag);
}

// The group of tag through the level screen's flood fill, in ascending tag order; its working sets are
// restored afterwards.
std::vector<int> groupOf(PageRun& page, int tag) {
    // CheckFourSides works in the page's own sets, so their contents are moved aside first. The
    // explicit clear is needed because a moved-from container is not guaranteed to be empty.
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
            // Codes other than the two lines and the sudoku fall through to the colour bomb. The
            // bomb's own cell is added by tag, since its piece is the bomb's code and not the
            // colour it clears. The sudoku covers 3 by 3 cells, or 4 in a corner of the board.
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
    // Firing spreads from one special piece to an adjacent one, not to special pieces that merely
    // lie inside a fired area. A vertical line directly above a horizontal one on a full 9 by 9
    // board without holes gives 9 + 9 - 1 = 17 cells, the shared cell being counted once by the
    // set.
    std::set<int> fired{tag}, cells;
    std::vector<int> open{tag};
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        addSpecialArea(board, at, board.at(at).piece, cells);
        for (int step : BoardSnapshot::kNeighbourSteps) {
            // A negative neighbour means there is no cell on that side. The insert into fired
            // fails for a piece already queued, which keeps two neighbours from queueing each
            // other forever.
            const int next = board.neighbour(at, step);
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
    // Counts per code are collected first and capped against the goals only at the end, so that
    // hits on the same code from different cells share one cap.
    std::map<int, int> hits;
    for (int tag : cells) {
        const CellState& cell = board.at(tag);
        if (cell.piece) ++hits[cell.piece];
        // A fired area counts whatever cover lies on its cells. A group counts only bubbles here;
        // locks are counted below, on the cells beside it.
        if (cell.cover && (!group || cell.cover == kBubbleCode)) ++hits[cell.cover];
    }
    if (group) {
        const int colour = board.at(tapped).piece;
        // A set, so an obstacle that touches several cells of the group is hit once. The lookup in
        // cells relies on their ascending order.
        std::set<int> touched;
        for (int tag : cells) {
            for (int step : BoardSnapshot::kNeighbourSteps) {
                const int next = board.neighbour(tag, step);
                if (next >= 0 && !contains(cells, next)) touched.insert(next);
            }
        }
        for (int tag : touched) {
            const CellState& cell = board.at(tag);
            // A colour wall yields only to its own colour: a group of colour 3 hits code 3 + 14 =
            // 17 and leaves the other colour walls alone.
            if (cell.piece == kWoodCode || cell.piece == kIceCode ||
                cell.piece == colour + kColourWallOffset || cell.piece == kNutWallCode) {
                ++hits[cell.piece];
            }
            if (cell.cover == cellcode::kLock && cell.piece == colour) ++hits[cellcode::kLock];
        }
    }
    return goalsTaken(page, hits);
}

// What a move is worth to the greedy bot (or, with largest, to the largest).
int valueOf(std::size_t cells, int goalsReduced, bool largest) {
    return static_cast<int>(cells) + (largest ? 0 : goalsReduced);
}

// Calls visit(tag, cells, goals reduced) for every legal tap, in ascending tag order; cells ascending.
// Each group is filled and valued once, from the first of its cells met; its other cells reuse that.
template <typename Visit>
void visitLegalMoves(PageRun& page, Visit&& visit) {
    const BoardSnapshot board = BoardSnapshot::read(page);
    struct Group {
        std::vector<int> cells;
        int goalsReduced = 0;
    };
    // Indexed directly by tag, hence stride times width entries, including the unused tags between
    // columns. -1 marks a cell whose group has not been filled yet.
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
            // A reference into the table, so the assignment below records the group for this cell
            // as well.
            int& index = groupOfCell[static_cast<std::size_t>(tag)];
            if (index < 0) {
                Group group{groupOf(page, tag)};
                // A lone cell is stored too, with nothing reduced, but the size test below keeps
                // it from being visited as a tap.
                if (group.cells.size() >= 2)
                    group.goalsReduced = goalsReducedBy(page, board, tag, group.cells, true);
                // Taken before the push, when the size is still the position the new group will
                // get.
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

int goalsTaken(const PageRun& page, const std::map<int, int>& hits) {
    int taken = 0;
    for (const auto& [code, count] : hits) {
        // Hits beyond what a goal still needs are worth nothing: 5 hits on a code with 3 open add
        // 3.
        taken += std::min(count, page.remainingGoals.getGoalQuantityByType(code));
    }
    return taken;
}

std::vector<Move> legalMoves(PageRun& page) {
    std::vector<Move> moves;
    visitLegalMoves(page, [&moves](int tag, const std::vector<int>& cells, int goalsReduced) {
        // The cells are copied into the move's own set, because the visited vector does not
        // outlive the walk.
        moves.push_back({tag, std::set<int>(cells.begin(), cells.end()), goalsReduced});
    });
    return moves;
}

// Uses the same test as visitLegalMoves but stops at the first tap and values nothing. The two
// must agree, as replayGame judges a dead board with this one and playGame with the bot's answer.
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
    // Only this strategy fills reference_, and choose takes its presence as the sign to hand over
    // the whole decision.
    if (strategy == Strategy::Reference) reference_.emplace(gameSeed);
}

std::optional<int> Bot::choose(PageRun& page) {
    if (reference_) return reference_->choose(page);
    // The same choice as bestMove of legalMoves, made while the taps are walked.
    const bool largest = strategy_ == Strategy::Largest;
    std::vector<int> taps;
    std::optional<int> best;
    int bestValue = -1;
    visitLegalMoves(page, [&](int tag, const std::vector<int>& cells, int goalsReduced) {
        taps.push_back(tag);
        const int value = valueOf(cells.size(), goalsReduced, largest);
        // Strictly greater, so the first of equal taps stays, which is the lowest tag. Starting at
        // -1 lets the first tap win whatever its value.
        if (value > bestValue) {
            bestValue = value;
            best = tag;
        }
    });
    if (taps.empty()) return std::nullopt;
    // The generator is drawn from once per choice, and only after the empty check, since the
    // modulo needs at least one tap.
    if (strategy_ == Strategy::Random) return taps[random_() % taps.size()];
    return best;
}

int Bot::bestMove(const std::vector<Move>& moves, bool largest) {
    const Move* best = nullptr;
    int bestValue = -1;
    for (const Move& move : moves) {
        const int value = valueOf(move.cells.size(), move.goalsReduced, largest);
        // The same strict comparison as in choose, so both settle ties alike. An empty list would
        // leave best null at the return.
        if (value > bestValue) {
            bestValue = value;
            best = &move;
        }
    }
    return best->tag;
}

std::optional<TapRecord> Bot::next(PageRun& page) {
    if (strategy_ != Strategy::Props) {
        const std::optional<int> tag = choose(page);
        if (!tag) return std::nullopt;
        return TapRecord{0, *tag};
    }
    // Runs at most once per call: the front step is either returned or the whole plan is dropped,
    // since the later steps build on the one that no longer fits.
    while (!plan_.empty()) {
        const PlannedStep planned = plan_.front();
        plan_.pop_front();
        if (stillFits(page, planned)) return planned.step;
        plan_.clear();  // the screen is not where the plan expects it: choose again
    }
    // Armed without a plan (only after a plan went wrong): put the prop away.
    if (page.propInUse && page.activeProp >= 1) return TapRecord{0, page.activeProp, Button::Use};
    const std::vector<Move> moves = legalMoves(page);
    // Asked before the empty check below, so a prop can still be chosen on a board without a legal
    // tap.
    if (const std::optional<PropChoice> choice = chooseProp(page, moves)) {
        // Chosen on what the screen shows now, so the first step fits; the others wait for their turn.
        const std::vector<TapRecord> steps = propSteps(page, *choice);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            // Only a cell tap needs the prop armed; for a button press armed stays 0 and stillFits
            // looks for the button instead.
            plan_.push_back({steps[i], steps[i].button == Button::None ? choice->prop : 0});
        }
        return steps.front();
    }
    if (moves.empty()) return std::nullopt;
    return TapRecord{0, bestMove(moves, false)};
}

bool Bot::stillFits(const PageRun& page, const PlannedStep& planned) {
    if (planned.step.button != Button::None) return findButton(page, planned.step.button, planned.step.tag);
    // Both the in-use flag and the prop number must match: a tap planned for prop 3 fits only
    // while prop 3 is the active one. The cell must also still hold a child in the piece layer.
    return page.inputOpen && page.propInUse == (planned.armed != 0) && page.activeProp == planned.armed &&
           page.pieceLayer->getChildByTag(planned.step.tag);
}

}  // namespace play
