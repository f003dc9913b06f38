// Reading the board back from the level screen's layers (BoardSnapshot.h).
#include "Classes/replay/BoardSnapshot.h"

#include <cmath>

#include "Classes/CellCode.h"
#include "Classes/PageRun.h"

namespace play {

// Copies the level screen's pieces, covers and holes into a plain array and answers questions
// about it by cell tag. A tag counts PageRun::kTagStride per column, while cells is packed by the
// board's own height, so a tag has to be split into row and column before it can index the array.
BoardSnapshot BoardSnapshot::read(const PageRun& page) {
    BoardSnapshot board;
    board.width = static_cast<int>(std::lround(page.levelData.mapSize.width));
    board.height = static_cast<int>(std::lround(page.levelData.mapSize.height));
    board.cells.resize(static_cast<std::size_t>(board.width * board.height));
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            CellState& cell = board.cells[static_cast<std::size_t>(row + board.height * column)];
            cell.hole = page.holeCells.count(tag) != 0;
            // No sprite under the tag leaves the code at its default 0, which the rest of the code
            // reads as "none".
            if (const engine::Node* piece = page.pieceLayer->getChildByTag(tag)) {
                cell.piece = cellcode::codeOf(piece);
                cell.stepCounter = piece->getChildByTag(cellcode::kStepCounterTag) != nullptr;
                cell.cue = piece->getChildByTag(cellcode::kCueTag) != nullptr;
            }
            if (const engine::Node* cover = page.coverLayer->getChildByTag(tag)) {
                cell.cover = cellcode::codeOf(cover);
            }
        }
    }
    return board;
}

bool BoardSnapshot::contains(int tag) const {
    const int row = tag % PageRun::kTagStride, column = tag / PageRun::kTagStride;
    // A tag can be in the number range and still name no cell: with height 9, tag 29 is row 9 of
    // column 1 and is refused. The sign test is needed because a negative tag gives a negative
    // remainder, which would pass as a row.
    return tag >= 0 && row < height && column < width;
}

const CellState& BoardSnapshot::at(int tag) const {
    const int row = tag % PageRun::kTagStride, column = tag / PageRun::kTagStride;
    // With height 9, tag 62 is row 2, column 3, and its index is 2 + 9 x 3 = 29. There is no range
    // check here.
    return cells[static_cast<std::size_t>(row + height * column)];
}

int BoardSnapshot::neighbour(int tag, int step) const {
    const int row = tag % PageRun::kTagStride;
    // On a board as high as the stride, a vertical step would run into the next column: tag 20
    // (row 0, column 1) minus 1 is 19, the foot of column 0, and contains would accept it.
    if ((step == -1 && row == 0) || (step == 1 && row == height - 1)) return -1;
    // Sideways steps need no test of their own: left of column 0 the tag turns negative, and past
    // the last column contains refuses it.
    return contains(tag + step) ? tag + step : -1;
}

std::string BoardSnapshot::text() const {
    std::string out;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const CellState& cell = at(PageRun::ColandRowChangeTag(row, column));
            if (column) out += ' ';
            // A hole that holds a sprite prints the sprite's codes instead of "##".
            if (cell.hole && !cell.piece && !cell.cover) {
                out += "##";
            } else if (!cell.piece && !cell.cover) {
                out += "..";
            } else {
                // A cover without a piece prints as "0/" and the cover code.
                out += std::to_string(cell.piece);
                if (cell.cover) out += '/' + std::to_string(cell.cover);
                if (cell.stepCounter) out += 's';
                if (cell.cue) out += 'c';
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace play
