// BoardSnapshot: the board of a level screen read back from its layers, one entry per cell of the map
// (W x H): the piece code, the cover code, whether the piece carries a step counter (child tag 1) or a
// cue mark (child tag 2), and whether the cell is a hole. Only sprites whose node tag names a cell are
// read; a sprite leaving the board (tag 2147483647) is not on it. Comparable, printable as text.
// Depends on PageRun. Plain data once read.
#pragma once

#include <string>
#include <vector>

class PageRun;

namespace play {

struct CellState {
    int piece = 0;  // code of the piece-layer sprite, 0 for none
    int cover = 0;  // code of the cover-layer sprite, 0 for none
    bool stepCounter = false;
    bool cue = false;
    bool hole = false;

    bool operator==(const CellState&) const = default;
};

struct BoardSnapshot {
    int width = 0, height = 0;
    std::vector<CellState> cells;  // index row + height x column, i.e. column by column

    static BoardSnapshot read(const PageRun& page);

    // Tag steps to the four neighbours of a cell (tag = row + 20 x column): up, down, left, right.
    static constexpr int kNeighbourSteps[] = {-1, 1, -20, 20};

    bool contains(int tag) const;
    const CellState& at(int tag) const;  // tag must name a cell (contains)
    // The cell one step from tag (kNeighbourSteps), or -1 past an edge of the board.
    int neighbour(int tag, int step) const;
    // One line per row, cells "piece/cover" with "s" for a step counter, "c" for a cue mark, "##" for
    // a hole, ".." for an empty cell.
    std::string text() const;

    bool operator==(const BoardSnapshot&) const = default;
};

}  // namespace play
