// A level's MapArray as text, in the cell tokens of the level design data (resources/levels/README.md):
// "." hole, "o" random piece, "_" empty, "W" wood, "I" ice, "N" nut wall, "1"-"6" preset piece, "S1"-"S6"
// countdown piece, "C1"-"C6" colour wall, "T1"-"T4" toy, "+L" / "+B" a lock or bubble over the piece.
// A cell holding two piece-layer things shows them joined by "&" (a fault the validator reports).
#pragma once

#include <string>

#include "Classes/MapArray.h"

namespace leveltool {

// The token of cell (row, column).
std::string cellToken(const MapArray& level, int row, int column);
// Name of a goal code as the level file spells it ("RedSquareTag" ...), "?" for an unknown code.
const char* goalName(int code);
// Size, mode and limit, goals, piece colours, nut and countdown settings, then the board row by row.
std::string levelText(const MapArray& level);

}  // namespace leveltool
