// PageRunLaunch: an application that starts the framework and opens one level screen directly, without
// the menus: the desktop game's development flag --level and the level tool's render command.
//
// The launch is the game's start-up (vv_init, the sound switches bound to the player record, 60 frames
// a second) followed by the level screen as the first scene. The player record is the stored one, or a
// fresh game when asked (so that a picture does not depend on anyone's progress); its current level is
// set for this run only and nothing is saved. Depends on PageRun, PageData and the framework.
// Engine thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/Application.h"

class PageRunLaunch : public engine::Application {
public:
    // Level number for the player record (1-150; 0 leaves it as stored) and, optionally, a level file
    // to read instead of the level file of that level.
    explicit PageRunLaunch(int level, std::string levelFile = "");

    bool applicationDidFinishLaunching() override;

    std::optional<std::uint32_t>
        seed;                  // seeds vv_rand after the player record (which seeds it from the clock)
    bool freshRecord = false;  // a fresh game instead of the stored record

private:
    int level_;
    std::string levelFile_;
};
