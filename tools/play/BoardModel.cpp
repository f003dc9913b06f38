// The look-ahead copy of the board and its rules (BoardModel.h).
#include "tools/play/BoardModel.h"

#include <algorithm>
#include <cmath>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "Classes/replay/BoardSnapshot.h"

namespace play {

namespace {

using namespace cellcode;

// Game seconds a turn of a time level takes at the bot's pace (tap, clear, drop, refill, reset).
constexpr double kSecondsPerTurn = 1.2;
// The two chances are percentages, compared with a random number from 0 to 99. New countdown
// pieces come only while the counter is above kFreshStepAbove.
constexpr int kIceChance = 15, kStepChance = 5, kFreshStepAbove = 3;
// Smallest group sizes for each special piece: 5 or 6 give a line bomb, 7 or 8 a sudoku bomb, 9 or
// more a colour bomb, and fewer than 5 nothing.
constexpr int kLineFrom = 5, kSudokuFrom = 7, kColourBombFrom = 9;

// Goal code of a piece code: colour walls count together.
int goalCodeOf(int piece) {
    return isWall(piece) ? kWallGoal : piece;
}

}  // namespace

// Takes everything a turn depends on out of the live page, including the static countdown state,
// so that later turns change only the model. A board larger than kSide is cut to fit the fixed
// arrays.
BoardModel BoardModel::read(PageRun& page) {
    const BoardSnapshot board = BoardSnapshot::read(page);
    BoardModel model;
    model.width = std::min(board.width, kSide);
    model.height = std::min(board.height, kSide);
    for (int column = 0; column < model.width; ++column) {
        for (int row = 0; row < model.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& state = board.at(tag);
            Cell& cell = model.cells[index(row, column)];
            cell.piece = static_cast<std::int8_t>(state.piece);
            cell.cover = static_cast<std::int8_t>(state.cover);
            cell.step = state.stepCounter;
            cell.hole = state.hole;
            // Only cells listed in nutWallHits get a nut count here; the others keep the model's
            // initial value.
            const auto nut = page.nutWallHits.find(tag);
            if (nut != page.nutWallHits.end())
                model.nuts[index(row, column)] = static_cast<std::int8_t>(nut->second);
        }
    }
    for (const auto& [code, quantity] : page.remainingGoals.goals) {
        // Codes outside the goal array are dropped and negative quantities become 0, which
        // goalsLeft relies on when it adds them up.
        if (code > 0 && code < kCodes) model.goals[code] = std::max(0, quantity);
        if (isToy(code)) model.toyLevel = true;
    }
    // Types beyond the array's size are ignored, and typeCount says how many entries are filled.
    for (int type : page.levelData.pieceTypes) {
        if (model.typeCount < static_cast<int>(model.pieceTypes.size()))
            model.pieceTypes[static_cast<std::size_t>(model.typeCount++)] = static_cast<std::int8_t>(type);
    }
    const PageData* data = PageData::getInstance();
    model.moveMode = page.levelData.mode != "Time";
    // Remaining seconds become turns, rounded up: 31 seconds at 1.2 a turn give 25.8, so 26 turns.
    model.turnsLeft =
        model.moveMode
            ? page.levelData.moveLimit - data->movesUsed
            : static_cast<int>(std::ceil((page.levelData.timeLimit - data->secondsUsed) / kSecondsPerTurn));
    model.iceGrows = page.levelData.iceGrows;
    model.toysOnBoard = page.toysOnBoard;
    model.stepMode = StepLimitSquare::_isStepLimitMode;
    model.stepCounter = StepLimitSquare::_overPlusmStep;
    model.newStep = StepLimitSquare::_newStep;
    return model;
}

// No quantity goes below zero (read and hitGoal both see to that), so 0 here means every goal is
// met.
int BoardModel::goalsLeft() const {
    int left = 0;
    for (int quantity : goals) left += quantity;
    return left;
}

// Such a cell neither falls nor lets anything past; drop and refill must agree on this, so both
// ask here.
bool BoardModel::blocks(int cell) const {
    return isBlocker(cells[cell].piece) || cells[cell].cover == kLock;
}

// The group of start (open links only) into members; its size, 0 when start cannot be grouped.
int BoardModel::group(int start, Marks& in, std::vector<int>& members) const {
    // The members list is also the queue of a breadth-first search: each cell found is appended
    // and later looked at for its own neighbours. The marks are not cleared here, so a caller can
    // pass the same ones for many starts and visit each group once. A lone piece gives 1.
    members.clear();
    const int colour = cells[start].piece;
    if (!isColour(colour) || cells[start].cover == kLock) return 0;
    members.push_back(start);
    in[start] = true;
    // Indexing is needed because push_back may move the vector's storage while the loop runs.
    for (std::size_t next = 0; next < members.size(); ++next) {
        const int at = members[next], row = rowOf(at), column = columnOf(at);
        const int steps[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto& [r, c] : steps) {
            if (!onBoard(r, c)) continue;
            const int n = index(r, c);
            if (in[n] || cells[n].piece != colour || cells[n].cover == kLock) continue;
            in[n] = true;
            members.push_back(n);
        }
    }
    return static_cast<int>(members.size());
}

// Gives one tap for each group of two or more, then one for each special piece. A groupSize of 0
// is what tells apply and preview that the tap fires a special piece.
void BoardModel::taps(std::vector<Tap>& out) const {
    out.clear();
    Marks seen{};
    std::vector<int> members;
    members.reserve(kCells);
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            const int cell = index(row, column);
            if (cells[cell].hole || seen[cell] || !isColour(cells[cell].piece)) continue;
            const int size = group(cell, seen, members);
            if (size < 2) continue;
            // The special piece stands where the tap was: low on the board it is soonest in play.
            const int lowest = *std::max_element(members.begin(), members.end(), [](int a, int b) {
                // Row numbers grow downwards, so the largest row is the lowest cell; within that
                // row the smaller cell index wins.
                return rowOf(a) != rowOf(b) ? rowOf(a) < rowOf(b) : a > b;
            });
            out.push_back({lowest, size, cells[cell].piece});
        }
    }
    for (int cell = 0; cell < kCells; ++cell) {
        if (rowOf(cell) < height && columnOf(cell) < width && isSpecial(cells[cell].piece))
            out.push_back({cell, 0, 0});
    }
}

void BoardModel::hitGoal(int code) {
    // Walls of all colours draw on one goal, and hits beyond the wanted quantity, or on something
    // that is no goal, change nothing.
    int& quantity = goals[goalCodeOf(code)];
    if (quantity > 0) --quantity;
}

// Plays only the clearing step on a copy, without drop or refill. The random numbers are seeded
// from the cell, so the same tap on the same board always previews the same.
void BoardModel::preview(const Tap& tap, int& goalsHit, int& cellsCleared) const {
    BoardModel after = *this;
    bool iceHit = false;
    ModelRandom random(static_cast<std::uint64_t>(tap.cell) + 1);
    if (tap.groupSize > 0) {
        after.clearGroup(tap, random, iceHit);
    } else {
        after.fireSpecial(tap.cell, random, iceHit);
    }
    goalsHit = goalsLeft() - after.goalsLeft();
    cellsCleared = 0;
    // Counts cells that went from filled to empty, so a cell that receives a special piece is left
    // out: a group of 5 with no obstacles around it counts 4.
    for (int cell = 0; cell < kCells; ++cell) cellsCleared += cells[cell].piece && !after.cells[cell].piece;
}

// Works in two passes: first the members' neighbours are hit, then the group and the marked
// obstacles are removed. The group is searched afresh, so a tap that no longer fits the board does
// nothing.
void BoardModel::clearGroup(const Tap& tap, ModelRandom& random, bool& iceHit) {
    Marks in{}, hit{};
    std::vector<int> members;
    const int size = group(tap.cell, in, members);
    if (size < 2) return;
    const int colour = cells[tap.cell].piece;
    int special = 0;
    if (size >= kColourBombFrom) {
        // The colour is part of the code, and fireSpecial subtracts the offset to get it back.
        special = kColourBombOffset + colour;
    } else if (size >= kSudokuFrom) {
        special = kSudokuBomb;
    } else if (size >= kLineFrom) {
        // The random bit picks kVerticalBomb or the code right after it.
        special = kVerticalBomb + static_cast<int>(random.next() & 1u);
    }
    std::sort(members.begin(), members.end());
    for (int g : members) {
        const int row = rowOf(g), column = columnOf(g);
        const int steps[4][2] = {{row - 1, column}, {row + 1, column}, {row, column + 1}, {row, column - 1}};
        for (const auto& [r, c] : steps) {
            if (!onBoard(r, c)) continue;
            const int n = index(r, c);
            const int piece = cells[n].piece;
            // A colour wall gives way only to a group of its own colour, while wood and ice give
            // way to any.
            if (piece == kWood || piece == kIce || piece == colour + kWallOffset) hit[n] = true;
            // Each touching member counts: a wall with one nut beside two members loses the nut to
            // the first and is marked by the second.
            if (piece == kNutWall) {
                if (nuts[n] > 0) {
                    --nuts[n];
                } else {
                    hit[n] = true;
                }
            }
            // The lock goes but the piece stays, and it can't join this group because the members
            // were gathered before.
            if (cells[n].cover == kLock && piece == colour && !in[n]) {
                cells[n].cover = 0;
                hitGoal(kLock);
            }
        }
        // The bubble is a goal of its own, counted in addition to the piece under it.
        if (cells[g].cover == kBubble) {
            cells[g].cover = 0;
            hitGoal(kBubble);
        }
    }
    for (int g : members) {
        hitGoal(colour);
        cells[g].piece = 0;
        cells[g].step = false;
    }
    // Marks make an obstacle count once however many members touch it. The ice flag tells apply
    // not to grow ice this turn.
    for (int n = 0; n < kCells; ++n) {
        if (!hit[n]) continue;
        iceHit |= cells[n].piece == kIce;
        hitGoal(cells[n].piece);
        cells[n].piece = 0;
    }
    // Comes last, since the tapped cell is itself a member and was just emptied.
    if (special) cells[tap.cell].piece = static_cast<std::int8_t>(special);
}

void BoardModel::addLine(int cell, bool vertical, Marks& area) const {
    for (int i = 0; i < (vertical ? height : width); ++i) {
        area[vertical ? index(i, columnOf(cell)) : index(rowOf(cell), i)] = true;
    }
}

// Clipped at the edges; radius 1 is 3 by 3, radius 2 is 5 by 5, and kSide covers the board from
// any cell.
void BoardModel::addBlock(int cell, int radius, Marks& area) const {
    for (int c = columnOf(cell) - radius; c <= columnOf(cell) + radius; ++c) {
        for (int r = rowOf(cell) - radius; r <= rowOf(cell) + radius; ++r) {
            if (r >= 0 && c >= 0 && r < height && c < width) area[index(r, c)] = true;
        }
    }
}

// One cell of an area: a lock goes and its piece stays; toys pass; a nut wall with nuts loses one.
void BoardModel::areaHit(int cell, Marks& cleared, bool& iceHit) {
    Cell& at = cells[cell];
    if (!at.piece || at.hole) return;
    // The lock uses up the hit, so the piece under it needs another one.
    if (at.cover == kLock) {
        at.cover = 0;
        hitGoal(kLock);
        return;
    }
    if (isToy(at.piece)) return;
    if (at.piece == kNutWall && nuts[cell] > 0) {
        --nuts[cell];
        return;
    }
    // The cell is only marked here; removeMarked empties it once the whole area is worked out.
    iceHit |= at.piece == kIce;
    cleared[cell] = true;
}

void BoardModel::removeMarked(const Marks& cleared) {
    for (int cell = 0; cell < kCells; ++cell) {
        if (!cleared[cell]) continue;
        const int piece = cells[cell].piece;
        // Special pieces are no goals, so they go without being counted.
        if (!isSpecial(piece)) hitGoal(piece);
        cells[cell].piece = 0;
        cells[cell].step = false;
    }
}

// Collects the connected special pieces, lets their two highest codes choose the effect, builds an
// area and finally applies it. All shapes are centred on the tapped cell, except where a colour
// bomb spreads the effect over its colour.
void BoardModel::fireSpecial(int start, ModelRandom& random, bool& iceHit) {
    // The special pieces edge-connected to the tapped one fire together.
    std::vector<int> cluster{start};
    Marks in{};
    in[start] = true;
    for (std::size_t next = 0; next < cluster.size(); ++next) {
        const int row = rowOf(cluster[next]), column = columnOf(cluster[next]);
        const int steps[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto& [r, c] : steps) {
            if (!onBoard(r, c) || in[index(r, c)] || !isSpecial(cells[index(r, c)].piece)) continue;
            in[index(r, c)] = true;
            cluster.push_back(index(r, c));
        }
    }
    std::vector<int> codes;
    for (int cell : cluster) codes.push_back(cells[cell].piece);
    // With codes in falling order, the branches below rely on colour bombs ranking above the
    // sudoku bomb and that above the line bombs. In a cluster of three or more, the third and
    // later codes have no say.
    std::sort(codes.begin(), codes.end(), std::greater<>());
    const int high = codes[0], low = codes.size() > 1 ? codes[1] : 0;
    Marks area{}, cleared{};
    // Lists the unlocked pieces of one colour. Locked ones are never listed; with unlock set they
    // lose the lock and keep the piece.
    auto colourTargets = [&](int colour, bool unlock) {
        std::vector<int> targets;
        for (int cell = 0; cell < kCells; ++cell) {
            if (rowOf(cell) >= height || columnOf(cell) >= width || cells[cell].piece != colour) continue;
            if (cells[cell].cover == kLock) {
                if (unlock) {
                    cells[cell].cover = 0;
                    hitGoal(kLock);
                }
                continue;
            }
            targets.push_back(cell);
        }
        return targets;
    };
    if (cluster.size() == 1) {
        if (high == kVerticalBomb || high == kHorizontalBomb) addLine(start, high == kVerticalBomb, area);
        if (high == kSudokuBomb) addBlock(start, 1, area);
        if (isColourBomb(high)) {
            for (int cell : colourTargets(high - kColourBombOffset, true)) cleared[cell] = true;
            // The bomb's own code differs from its colour, so it isn't among the targets and must
            // be marked separately.
            cleared[start] = true;
        }
    } else if (isColourBomb(low)) {
        addBlock(start, kSide, area);  // two colour bombs: the whole board
    } else if (isColourBomb(high)) {
        // Every piece of the bomb's colour turns into a line or sudoku bomb, and they all go off.
        for (int cell : colourTargets(high - kColourBombOffset, false)) {
            cleared[cell] = true;
            if (low == kSudokuBomb) {
                addBlock(cell, 1, area);
            } else {
                addLine(cell, (random.next() & 1u) == 0, area);
            }
        }
        // The cluster may reach outside the area, so its pieces are marked directly.
        for (int cell : cluster) cleared[cell] = true;
    } else if (low == kSudokuBomb) {
        addBlock(start, 2, area);
        for (int cell : cluster) cleared[cell] = true;
    } else if (high == kSudokuBomb) {
        // Sudoku with line: up to three rows and three columns around the tapped cell, fewer at
        // the edge.
        for (int d = -1; d <= 1; ++d) {
            const int r = rowOf(start) + d, c = columnOf(start) + d;
            if (r >= 0 && r < height) addLine(index(r, columnOf(start)), false, area);
            if (c >= 0 && c < width) addLine(index(rowOf(start), c), true, area);
        }
    } else {
        // Two line bombs make a cross, whichever way each of them points.
        addLine(start, true, area);
        addLine(start, false, area);
    }
    // Overlapping lines merge in the area, so a cell takes one hit per firing, and cells already
    // marked are skipped.
    for (int cell = 0; cell < kCells; ++cell) {
        if (area[cell] && !cleared[cell]) areaHit(cell, cleared, iceHit);
    }
    removeMarked(cleared);
}

// Works up each column from the bottom with a queue of empty rows. With rows 3 and 2 empty and
// pieces in 1 and 0, the piece in 1 goes to 3 and frees 1, then the piece in 0 goes to 2, so their
// order is kept. The result says whether anything fell.
bool BoardModel::drop() {
    bool moved = false;
    for (int column = 0; column < width; ++column) {
        int empties[kSide], first = 0, last = 0;  // empty rows of the segment, lowest first
        for (int row = height - 1; row >= 0; --row) {
            const int cell = index(row, column);
            // A hole is passed over without clearing the queue, so pieces fall across it.
            if (cells[cell].hole) continue;
            if (blocks(cell)) {
                // Nothing falls past a blocker, so the empty rows below it are out of reach for
                // the pieces above.
                first = last = 0;
                continue;
            }
            if (!cells[cell].piece) {
                empties[last++] = row;
                continue;
            }
            if (first == last) continue;
            Cell& to = cells[index(empties[first++], column)];
            // Only the piece and its countdown mark move; the cover stays with the cell.
            to.piece = cells[cell].piece;
            to.step = cells[cell].step;
            cells[cell].piece = 0;
            cells[cell].step = false;
            empties[last++] = row;
            moved = true;
        }
    }
    return moved;
}

// Fills each column from the top down to the first blocker; empty cells below that stay empty. Run
// it after drop, so that the new pieces come in above the old ones.
void BoardModel::refill(ModelRandom& random) {
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            const int cell = index(row, column);
            if (cells[cell].hole) continue;
            if (cells[cell].piece) {
                if (blocks(cell)) break;
                continue;
            }
            const int a = static_cast<int>(random.next() % 6) + 1;
            // With four types the draws 1 to 6 give the indices 1, 2, 3, 0, 1, 2, so the types at
            // 1 and 2 come up twice as often as the others.
            int code = typeCount == 0 ? a : pieceTypes[static_cast<std::size_t>(a % typeCount)];
            bool step = false;
            // If the board has no countdown piece, this one becomes it and the counter restarts;
            // otherwise it has a 5 percent chance. The board is searched for each new piece
            // because an earlier one in the same refill may have just become a countdown piece.
            if (stepMode && stepCounter > kFreshStepAbove && isColour(code)) {
                const bool none =
                    std::none_of(cells.begin(), cells.end(), [](const Cell& c) { return c.step; });
                if (none) {
                    stepCounter = newStep;
                    step = true;
                } else {
                    step = random.next() % 100 < kStepChance;
                }
            }
            // Toys come one at a time: the first free cell gets the lowest toy code still wanted,
            // and the raised count keeps further toys out until this one is collected.
            if (toyLevel && toysOnBoard == 0) {
                for (int toy = kToyOne; toy <= kToyFour; ++toy) {
                    if (goals[toy] > 0) {
                        code = toy;
                        step = false;
                        ++toysOnBoard;
                        break;
                    }
                }
            }
            cells[cell].piece = static_cast<std::int8_t>(code);
            cells[cell].step = step;
        }
    }
}

// Takes the toys at the foot of each column, looking past holes and empty cells, and stops at the
// first other piece. A locked toy stays but doesn't stop the search, and row 0 is not looked at.
bool BoardModel::collectToys() {
    bool collected = false;
    for (int column = 0; column < width; ++column) {
        for (int row = height - 1; row >= 1; --row) {
            Cell& cell = cells[index(row, column)];
            if (cell.hole || !cell.piece) continue;
            if (!isToy(cell.piece)) break;
            if (cell.cover == kLock) continue;
            hitGoal(cell.piece);
            // Lets the next refill bring in another toy.
            --toysOnBoard;
            cell.piece = 0;
            collected = true;
        }
    }
    return collected;
}

// At most one piece freezes per call, and possibly none. Cells are tried from the bottom row up,
// and the first success ends the search, so early cells are likelier: the first has 15 percent,
// the second 0.85 x 15 = 12.75.
void BoardModel::growIce(ModelRandom& random) {
    for (int row = height - 1; row >= 0; --row) {
        for (int column = width - 1; column >= 0; --column) {
            Cell& cell = cells[index(row, column)];
            if (cell.hole || !isColour(cell.piece) || cell.cover) continue;
            if (random.next() % 100 < kIceChance) {
                cell.piece = kIce;
                cell.step = false;
                return;
            }
        }
    }
}

// Acts only when no group of two is left; special pieces are not looked at.
void BoardModel::shuffleIfDead(ModelRandom& random) {
    std::vector<int> colours;
    Marks seen{};
    std::vector<int> members;
    bool live = false;
    for (int cell = 0; cell < kCells && !live; ++cell) {
        if (rowOf(cell) < height && columnOf(cell) < width && !cells[cell].hole && !seen[cell])
            live = group(cell, seen, members) >= 2;
    }
    if (live) return;
    for (const Cell& cell : cells) {
        if (isColour(cell.piece)) colours.push_back(cell.piece);
    }
    // Written as i + 1 < size so that an empty list doesn't wrap the unsigned subtraction. Each
    // place swaps with itself or a later one, which is a Fisher-Yates shuffle.
    for (std::size_t i = 0; i + 1 < colours.size(); ++i) {
        std::swap(colours[i], colours[i + random.next() % (colours.size() - i)]);
    }
    std::size_t k = 0;
    for (Cell& cell : cells) {
        // The same test in the same order as when collecting, so k never runs past the list.
        // Locks, covers and countdown marks stay on their cells.
        if (isColour(cell.piece)) cell.piece = static_cast<std::int8_t>(colours[k++]);
    }
}

// Must run before the group is cleared, so that a countdown piece removed by this tap still counts
// for this turn.
void BoardModel::countdown() {
    if (!stepMode) return;
    if (std::none_of(cells.begin(), cells.end(), [](const Cell& c) { return c.step; })) {
        stepCounter = newStep;
    } else {
        --stepCounter;
    }
}

// Plays one whole turn in place; the order of the steps matters, as each works on the board the
// last one left.
void BoardModel::apply(const Tap& tap, ModelRandom& random) {
    bool iceHit = false;
    if (tap.groupSize > 0) {
        countdown();
        clearGroup(tap, random, iceHit);
        // In a move level only group taps cost a turn, so special pieces are free; in a time level
        // every tap costs one.
        if (moveMode) --turnsLeft;
    } else {
        fireSpecial(tap.cell, random, iceHit);
    }
    if (!moveMode) --turnsLeft;
    // Only this first fall decides about the ice; falls after collecting toys don't count.
    const bool fell = drop();
    refill(random);
    // A removed toy leaves a gap, and filling it can bring another toy to the foot of a column, so
    // this repeats until none is taken.
    while (toyLevel && collectToys()) {
        drop();
        refill(random);
    }
    if (fell && iceGrows && !iceHit) growIce(random);
    // The counter alone loses nothing: a countdown piece must still be on the board and a goal
    // still open.
    if (stepMode && stepCounter < 1 && goalsLeft() > 0 &&
        std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.step; }))
        lost = true;
    // Comes last because only the finished board shows whether a group is left.
    shuffleIfDead(random);
}

}  // namespace play
