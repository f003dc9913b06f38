// PageRunLaunch: an application that starts the game and opens one level screen directly, without the
// menus: the level tool's render command and the tests of a level opened straight away.
//
// The launch is the game's start-up (AppDelegate::startGame) followed by the level screen as the first
// scene. The player record is the stored one, or a fresh game when asked (so that a picture does not
// depend on anyone's progress); the launch itself saves nothing. An ended level goes on as
// in the game: a lost one through the defeat screen, a won one through its popup and the tips screen.
// Depends on AppDelegate, PageRun, PageData and the framework. Engine thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/Application.h"

class VVScene;

class PageRunLaunch : public engine::Application {
public:
    // Level number for the player record (1-150; 0 leaves it as stored, level 1 when the record names
    // none) and, optionally, a level file to read instead of the level file of that level.
    explicit PageRunLaunch(int level, std::string levelFile = "");

    bool applicationDidFinishLaunching() override;

    std::optional<std::uint32_t>
        seed;                  // seeds vv_rand after the player record (which seeds it from the clock)
    bool freshRecord = false;  // a fresh game instead of the stored record

    // The level screen of the player record's current level (or of levelFile).
    static VVScene* openCurrentLevel(const std::string& levelFile = "");

private:
    int level_;
    std::string levelFile_;
};
