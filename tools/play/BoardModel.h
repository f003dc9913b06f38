// BoardModel: a compact copy of a level screen's board for looking ahead. It holds the grid (pieces,
// covers, step counters, holes, nuts), the goals still open, the moves or turns left and the refill
// settings, and applies a tap the way the level screen does closely enough to rank taps: the group and
// what it hits beside it, the special piece it leaves, the areas of special pieces and their
// combinations, the fall, the refill, toys collected at the bottom, ice growth, the countdown and the
// dead-board shuffle. It draws from the random source it is given, never from vv_rand, so a look-ahead
// leaves the game's random stream untouched. Boosters and the victory bonus are not modelled.
// Depends on PageRun (read once) and BoardSnapshot. Plain data otherwise; cheap to copy.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class PageRun;

namespace play {

// A small fast generator for the model's own draws (xorshift).
class ModelRandom {
public:
    explicit ModelRandom(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 16);
    }

private:
    std::uint64_t state_;
};

class BoardModel {
public:
    static constexpr int kSide = 9, kCells = kSide * kSide, kCodes = 43;

    struct Cell {
        std::int8_t piece = 0;  // cell code of the piece layer, 0 for none
        std::int8_t cover = 0;  // 7 bubble, 14 lock, 0 none
        bool step = false;      // a countdown piece
        bool hole = false;
    };

    // One candidate tap: a cell and the size of what it clears (group size, 0 for a special piece).
    struct Tap {
        int cell = 0;  // index column * 9 + row
        int groupSize = 0;
        int colour = 0;
    };

    // The board as the level screen holds it now.
    static BoardModel read(PageRun& page);

    int width = 0, height = 0;
    std::array<Cell, kCells> cells{};
    std::array<std::int8_t, kCells> nuts{};
    std::array<int, kCodes> goals{};          // open quantity by goal code (37 for the colour walls)
    std::array<std::int8_t, 8> pieceTypes{};  // colours of new pieces, typeCount of them
    int typeCount = 0;
    bool moveMode = true;
    int turnsLeft = 0;  // moves left, or an estimate of the turns a time level has left
    bool iceGrows = false, toyLevel = false;
    int toysOnBoard = 0;
    bool stepMode = false;
    int stepCounter = 0, newStep = 0;
    bool lost = false;  // the countdown ran out

    static int index(int row, int column) { return column * kSide + row; }
    static int rowOf(int cell) { return cell % kSide; }
    static int columnOf(int cell) { return cell / kSide; }
    static int tagOf(int cell) { return rowOf(cell) + 20 * columnOf(cell); }
    bool onBoard(int row, int column) const {
        return row >= 0 && column >= 0 && row < height && column < width && !cells[index(row, column)].hole;
    }

    // Goal quantity still open over all goals.
    int goalsLeft() const;
    bool won() const { return goalsLeft() == 0 && !lost; }
    bool over() const { return won() || lost || (turnsLeft <= 0); }

    // Legal taps: one per group of two or more (its lowest cell on the board, where its special piece
    // is left) and every special piece. Groups come first, in ascending cell order.
    void taps(std::vector<Tap>& out) const;
    // What a tap would take off the goals and how many cells it clears, without applying it.
    void preview(const Tap& tap, int& goalsHit, int& cellsCleared) const;
    // Plays the tap and runs the turn to rest.
    void apply(const Tap& tap, ModelRandom& random);

private:
    using Marks = std::array<bool, kCells>;

    bool blocks(int cell) const;
    int group(int start, Marks& in, std::vector<int>& members) const;
    void hitGoal(int code);
    void clearGroup(const Tap& tap, ModelRandom& random, bool& iceHit);
    void fireSpecial(int cell, ModelRandom& random, bool& iceHit);
    void areaHit(int cell, Marks& cleared, bool& iceHit);
    void addLine(int cell, bool vertical, Marks& area) const;
    void addBlock(int cell, int radius, Marks& area) const;
    void removeMarked(const Marks& cleared);
    bool drop();
    void refill(ModelRandom& random);
    bool collectToys();
    void growIce(ModelRandom& random);
    void shuffleIfDead(ModelRandom& random);
    void countdown();
};

}  // namespace play
