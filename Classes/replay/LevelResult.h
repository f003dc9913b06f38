// LevelResult: where a game on the level screen stands, read back from the screen and the player record:
// the moves used, the score, the outcome ("won", "lost" or "playing"; a level left through its victory
// popup was won), the level's dead-board shuffles, the goal quantity still open and the board. The level
// tool's games and the game's replays report it alike.
// Depends on PageRun, PageData and BoardSnapshot. Plain data once read.
#pragma once

#include <string>

#include "Classes/replay/BoardSnapshot.h"

class PageRun;

namespace play {

struct LevelResult {
    int moves = 0;
    int score = 0;
    std::string outcome = "playing";
    int shuffles = 0;
    int goalsLeft = 0;
    BoardSnapshot finalBoard;

    static LevelResult read(const PageRun& page);
};

}  // namespace play
