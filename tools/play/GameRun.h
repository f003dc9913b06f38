// GameRun: one game from the level start to its end or a turn cap, played by the bot or replayed from
// recorded taps, with the invariants checked after every settled turn. Its result prints as one JSON
// line: {"level":N,"seed":S,"strategy":"...","moves":M,"score":P,"outcome":"won|lost|playing",
// "turns":T,"shuffles":K,"frames":F,"violations":[...]}.
// Shuffles are the level screen's own count of dead-board shuffles. A game still playing when it reaches
// its turn cap is a violation: every level ends within its moves or its seconds.
// Depends on PlayHarness, InvariantChecker, Bot, TapRecording.
#pragma once

#include <string>
#include <vector>

#include "tools/play/BoardSnapshot.h"
#include "tools/play/PlayHarness.h"
#include "tools/play/TapRecording.h"

namespace play {

struct GameResult {
    GameSpec spec;
    int moves = 0;
    int score = 0;
    std::string outcome = "playing";
    int turns = 0;
    int shuffles = 0;
    unsigned frames = 0;
    int leftAtEnd = 0;  // moves or seconds left when the outcome was reached
    int goalsLeft = 0;  // goal quantity still open at the end
    std::vector<std::string> violations;
    std::vector<TapRecord> taps;
    BoardSnapshot finalBoard;

    std::string jsonLine() const;
};

// Plays a game with the bot of spec.strategy.
GameResult playGame(PlayHarness& harness, const GameSpec& spec);
// Replays recorded taps at their frames; a tap whose frame has already passed is a violation.
GameResult replayGame(PlayHarness& harness, const RecordedGame& game);

}  // namespace play
