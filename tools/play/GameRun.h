// GameRun: one game from the level start to its end or a turn cap, played by the bot or replayed from
// recorded steps, with the invariants checked after every settled turn. A turn is one step of the
// player: a tap on a cell or a press of a prop's button. Its result prints as one JSON line:
// {"level":N,"seed":S,"strategy":"...","moves":M,"score":P,"outcome":"won|lost|playing",
// "turns":T,"shuffles":K,"frames":F,"props":{"hammer":H,"row":R,"column":C,"magnet":G,"paint":A},
// "purchases":B,"violations":[...]}.
// Shuffles are the level screen's own count of dead-board shuffles; props counts the stock each prop had
// taken, purchases the props bought in the prop shop. A game still playing when it reaches its turn cap
// is a violation: every level ends within its moves or its seconds. The record a game starts from is
// its strategy's (prepareRecord).
// Depends on PlayHarness, InvariantChecker, Bot, TapRecording.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/replay/LevelResult.h"
#include "Classes/replay/TapRecording.h"
#include "tools/play/PlayHarness.h"

namespace play {

// The level's part (moves, score, outcome, shuffles, goals left, final board) is read at the game's end.
struct GameResult : LevelResult {
    GameSpec spec;
    int turns = 0;
    unsigned frames = 0;
    int leftAtEnd = 0;               // moves or seconds left when the outcome was reached
    std::array<int, 5> propsUsed{};  // uses of props 1-5
    int purchases = 0;
    std::vector<std::string> violations;
    std::vector<TapRecord> taps;

    std::string jsonLine() const;
};

// Plays a game with the bot of spec.strategy.
GameResult playGame(PlayHarness& harness, const GameSpec& spec);
// Replays recorded steps at their frames; a step whose frame has already passed, or a press of a button
// that is not shown, is a violation.
GameResult replayGame(PlayHarness& harness, const RecordedGame& game);

}  // namespace play
