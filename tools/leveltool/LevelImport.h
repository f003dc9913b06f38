// The import command: a level file edited in Tiled (any layer encoding the game reads: csv, base64,
// base64 with zlib, gzip or zstd) written back into its entry of the level design data, so that the
// next build makes the same level again.
//   leveltool import FILE.tmx [--level N] [--data levels.json]
// The level is N, else the number of a "TiledMap<N>.tmx" name; the data defaults to the project's
// resources/levels/levels.json. The entry becomes an explicit board (token rows) with the file's mode,
// limit, colours, goals, nuts, countdown and ice growth; its "note" and "teaches" stay. A cell whose
// tile has no "Type" (or one the game does not know) where the layer needs one, or a cell holding two
// pieces, refuses the file with its layer, row and column named; nothing is written then.
// Exit status: 0 written, 1 refused, 2 for a wrong command line.
#pragma once

#include <string>
#include <vector>

#include "Classes/MapArray.h"

namespace leveltool {

// Cells of the typed layers whose tile lacks a known "Type": one line each, with layer, row and column.
std::vector<std::string> untypedTiles(const MapArray& level);

int importCommand(const std::vector<std::string>& args);

}  // namespace leveltool
