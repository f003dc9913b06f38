// TapRecording: the taps and button presses of played games with the frame each went down in, written to
// and read from a small text file so that a game can be replayed frame by frame:
//   tilepop taps 1
//   game level 12 seed 7 strategy props turns 200
//   file /path/to/level.tmx          (only for a game played from a level file)
//   tap 245 23                       (frame, cell tag)
//   press 300 use 4                  (frame, button: use, buy or sale of prop 1-5, paint of colour 1-6)
//   end
// Reading reports the first bad line with its number and keeps nothing of a bad file. The game replays
// recordings (tilepop --replay) and the level tool makes and replays them (leveltool play), so the
// format lives beside the game. Depends on Strategy and the game's level count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/replay/Strategy.h"

namespace play {

// Where a game's level comes from: a level number (1-150, the resources' tiled/TiledMap<N>.tmx) or
// a level file's path, kept absolute so that a recording replays from any folder (level then is the
// number in a TiledMap<N>.tmx name, else 0).
struct LevelSource {
    int level = 0;
    std::string file;

    static LevelSource number(int n) { return {n, ""}; }
    static LevelSource path(const std::string& file);
    std::string describe() const;
};

// A button of the props a player presses: a prop's use or buy button in the bar, the prop shop's sale
// button, or a colour of the paint palette. None stands for a tap on a board cell.
enum class Button { None, Use, Buy, Sale, Paint };

struct TapRecord {
    unsigned frame = 0;            // the game's frame counter when the finger went down
    int tag = 0;                   // the cell of a tap; for a press, the prop (1-5) or the paint colour (1-6)
    Button button = Button::None;  // None: a tap on the board

    bool operator==(const TapRecord&) const = default;
};

// What a game is played with.
struct GameSpec {
    LevelSource source;
    std::uint32_t seed = 1;
    Strategy strategy = Strategy::Random;
    int turnCap = 1000;  // more than any level takes: a game still playing here is stuck
};

// A step for messages: "cell 23", "the use button of prop 4", "the palette's colour 2"...
std::string describeStep(const TapRecord& step);

struct RecordedGame {
    GameSpec spec;
    std::vector<TapRecord> taps;
};

// Writes the games; false with a reason in error when the file cannot be written.
bool writeRecording(const std::string& path, const std::vector<RecordedGame>& games, std::string& error);
// Reads the games; false with the file, line number and reason in error when the file is unreadable or
// not a recording.
bool readRecording(const std::string& path, std::vector<RecordedGame>& games, std::string& error);

}  // namespace play
