// The game's command line, read the GNU way (framework/util/CommandLine.h): -h/--help, -V/--version,
// --level=N or --level N, and the run flags below. A wrong command line exits 2 with a hint (--replay
// with an option that picks the game, such as --level or --seed, is one); the help text is also the
// source of the man page (tilepop.6, made by help2man at build time).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlApplication.h"

namespace desktop {

struct GameOptions {
    engine::SdlAppConfig config;
    bool headless = false, sizeGiven = false;
    int level = 0;  // 0: the player's current level
    bool demo = false;
    bool autoplay = false;              // the game taps the largest group whenever the board takes a tap
    std::string screen;                 // --screen NAME; empty: the main menu (or the level of --level)
    std::optional<std::uint32_t> seed;  // seeds the game's random numbers once the level opens
    std::string replay;  // --replay FILE: a tap recording played instead of a player (GameReplay.h)
};

// Fills options from the words after the program name. Returns an exit status when the program should
// stop here: 0 after --help or --version (printed to stdout), 2 after a wrong command line (the message
// and hint on stderr).
std::optional<int> parseGameOptions(const std::vector<std::string>& args, GameOptions& options);

}  // namespace desktop
