// PageRunLaunch: an application that starts the framework and opens one level screen directly, or the
// level map, without the menus: the desktop game (which has no menus yet) and the level tool's render
// command.
//
// The launch is the game's start-up (vv_init, the sound switches bound to the player record, 60 frames
// a second) followed by the level screen as the first scene. The player record is the stored one, or a
// fresh game when asked (so that a picture does not depend on anyone's progress); the launch itself
// saves nothing, a won level's popup saves the result as the game does. With playOn, an ended level leads on
// by itself: a lost level opens again after kNextLevelSeconds; a won level waits for a leaving button of its
// victory popup and then opens the level that the record's arrival code names (next: the level the button
// raised; replay and back to the map: the same level, as there is no map; all levels done: level 150 again).
// With withMap the level map is the way in and out instead: the launch opens the map unless a level was asked
// for, and an ended level goes back to the map, which carries out the arrival the popup's button wrote (a
// lost level after the pause, with no arrival). The main menu, the defeat and tips screens are not in the
// game yet. Depends on PageRun, PageData and the framework. Engine thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/Application.h"

class VVScene;

class PageRunLaunch : public engine::Application {
public:
    // Level number for the player record (1-150; 0 leaves it as stored, level 1 when the record names
    // none) and, optionally, a level file
    // to read instead of the level file of that level.
    explicit PageRunLaunch(int level, std::string levelFile = "");

    bool applicationDidFinishLaunching() override;

    std::optional<std::uint32_t>
        seed;                  // seeds vv_rand after the player record (which seeds it from the clock)
    bool freshRecord = false;  // a fresh game instead of the stored record
    bool playOn = false;       // an ended level leads on by itself (see above)
    bool withMap = false;      // the level map leads into the levels and they lead back to it
    static constexpr float kNextLevelSeconds = 2.5f;

    // The level screen of the player record's current level (or of the level file).
    static VVScene* openCurrentLevel(const std::string& levelFile);

private:
    // Once a second: leads on from an ended level.
    void watchOutcome();

    int level_;
    float endedFor_ = 0;
    std::string levelFile_;
};
