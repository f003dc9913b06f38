// What the tutorial guides of the game need from their levels' boards, and the levels that introduce
// each obstacle (no level before it may use it).
//
// Board guides (levels 1-4, 31, 93) point at target cells that must hold preset pieces of one colour,
// unlocked, forming exactly that group: no neighbour may start with a piece of that colour. Level 5's
// two target cells must start with random pieces (the level start puts two bombs there). Level 7 points
// at three toys; levels 9, 16, 23, 52 and 75 lift every wood, lock, nut wall, ice or colour wall; the
// prop guides of levels 8, 12, 19, 25 and 33 need a plain random piece on cell 64 (row 4, column 3).
// Depends on MapArray only.
#pragma once

#include <string>
#include <vector>

#include "Classes/MapArray.h"

namespace leveltool {

// Appends the tutorial and introduction problems of level levelNumber (1-150) to problems.
void checkTutorialNeeds(const MapArray& level, int levelNumber, std::vector<std::string>& problems);

}  // namespace leveltool
