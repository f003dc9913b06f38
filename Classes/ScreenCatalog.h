// The screens `tilepop --screen NAME` opens directly on the player's record, for designers and for
// screenshots: main, tips, help, and those that come over a level: pause (the level's pause button is
// pressed), defeat-move, defeat-time, defeat-bomb (the level loses for that reason) and failure (then
// gives up), and those on the level map: map, boosters (the current level's booster selection),
// goldshop, lifeshop and signin (the top bar's panels). The level is the record's current level (level
// 1 when it names none); a screen over a level comes up once the level takes taps. The tips screen goes
// on where the record's afterTips says.
// Depends on the screens and PageRun. Engine thread only.
#pragma once

#include <string>
#include <vector>

class VVScene;

// The names, in the order --help lists them.
const std::vector<std::string>& screenNames();
// True for the screens that come over a level (their first scene is the level).
bool screenNeedsLevel(const std::string& name);
// The first scene for the name, with what brings the screen up scheduled; null for an unknown name.
VVScene* createNamedScreen(const std::string& name);
