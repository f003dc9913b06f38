// The rules a shipped level file must keep, checked on the MapArray the game reads from it and on the
// file's own properties: what MapArray refuses (size, goals) and what it only warns about, exactly one
// of "Move" and "Time", goals that can be met, piece colours 1-6, things only on board cells and one
// piece-layer thing per cell, covers over pieces, settings for nut walls and countdown pieces, enough
// plain cells for the pre-level boosters, a first board that has a group, and the needs of the
// tutorial levels (TutorialNeeds.h).
// Depends on MapArray (the game's reader). Engine thread only, like MapArray.
#pragma once

#include <string>
#include <vector>

#include "Classes/MapArray.h"

namespace leveltool {

// The problems of a level read into level; boxes are the texts (UTF-8) of the message boxes its reading
// showed. levelNumber is 1-150 for a shipped level (then the tutorial needs and introduction levels are
// checked), 0 when unknown. Empty when the level is sound.
std::vector<std::string> checkLevel(const MapArray& level, int levelNumber,
                                    const std::vector<std::string>& boxes);

// The share of random first boards (uniform draws from the level's piece types) without any group of
// two touching, unlocked pieces of one colour, from trials boards seeded by seed.
double shareWithoutGroup(const MapArray& level, int trials, unsigned seed);

}  // namespace leveltool
