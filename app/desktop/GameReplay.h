// GameReplay: tilepop --replay FILE. The game of a tap recording (leveltool play --record) played by
// the game itself, in a window or offscreen, frame for frame as the level tool replays it (TapReplay.h):
// frames of a fixed 1/60 s, nothing of the window's mouse, keys or focus reaching the game, and a
// throwaway player record in a temporary folder (the player's own progress is never touched). The run
// ends with the level's end (or after --frames); then one line on stdout says how the game stands,
// followed by its board as the level tool prints it (leveltool play --board).
// A recording that cannot be read, does not hold exactly one game or names a missing level file is
// refused before the game starts, and one that the game does not follow stops it: one message on
// stderr, exit status 2.
// Depends on TapReplay, the SDL backend's configuration and the engine's file access. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/replay/TapReplay.h"
#include "engine/backend/sdl/SdlApplication.h"

class VVScene;

namespace desktop {

class GameReplay {
public:
    static constexpr int kRefusedStatus = 2;

    // The recording at path; null after the reason went to stderr.
    static std::unique_ptr<GameReplay> load(const std::string& path);
    ~GameReplay();
    GameReplay(const GameReplay&) = delete;
    GameReplay& operator=(const GameReplay&) = delete;

    // Before the launch: the throwaway record's folder as the writable one, and the frame hook, the
    // fixed frame time and no mouse in config. False after the reason went to stderr.
    bool prepare(engine::SdlAppConfig& config);
    // The level screen to launch with (null when it cannot be made; the reason is kept for finish).
    VVScene* createScene() { return replay_.createScene(); }
    // After the run of framesRun frames: the problem on stderr, or the game's standing and board on
    // stdout. Returns the exit status for a replay that went as it should, or kRefusedStatus.
    int finish(unsigned framesRun, int statusOfTheRun) const;

private:
    GameReplay(std::string path, play::RecordedGame game);

    std::string path_;
    play::TapReplay replay_;
    std::filesystem::path record_;  // the throwaway player record's folder
};

}  // namespace desktop
