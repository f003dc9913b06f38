// The game's command line; see GameOptions.h.
#include "GameOptions.h"

#include <algorithm>
#include <cstdio>

#include "Classes/PageData.h"
#include "Classes/ScreenCatalog.h"
#include "Classes/vvos/desktop/DesktopPlatform.h"
#include "framework/util/CommandLine.h"

namespace desktop {

namespace {

// The text is a printf format: its one %s takes the joined screen names, and a literal percent
// sign added to it would have to be doubled.
void printHelp() {
    std::string screens;
    // The separator goes before each name but the first, so names a and b give "a, b".
    for (const std::string& name : screenNames()) screens += (screens.empty() ? "" : ", ") + name;
    std::printf(
        "Usage: tilepop [OPTION]...\n"
        "Tap-to-clear puzzle game: tap a group of two or more same-coloured pieces to clear it.\n"
        "\n"
        "Options:\n"
        "  -l, --level=N          open level N (1-150) directly; without it the game starts at the main "
        "menu\n"
        "      --screen=NAME      open one screen directly on the player's record (over its current level,\n"
        "                         or level N with --level, for the screens that come over a level); NAME is\n"
        "                         one of: %s\n"
        "      --autoplay         the game taps the largest group by itself whenever the board takes a tap\n"
        "  -s, --seed=N           seed the game's random numbers (0-4294967295), for a repeatable game\n"
        "      --replay=FILE      play the game of a tap recording (leveltool play --record) by itself, "
        "with\n"
        "                         its level, seed and taps, on a throwaway player record; ends with the\n"
        "                         level's end and prints the outcome, score and board (not with --level,\n"
        "                         --seed, --screen, --autoplay or --demo)\n"
        "      --headless         run offscreen, without a window (the default when there is no display)\n"
        "  -f, --frames=N         run N frames, then quit (offscreen default: 60; with --replay: at most N)\n"
        "      --screenshot=FILE  write the last frame as a PNG file (runs 60 frames, 300 with --level, the\n"
        "                         whole game with --replay, unless --frames says)\n"
        "      --width=W          window width in points, or frame width offscreen (default 450; 720\n"
        "                         offscreen)\n"
        "      --height=H         window height in points, or frame height offscreen (default 800; 1280\n"
        "                         offscreen)\n"
        "      --demo             show the widget demo instead of the game\n"
        "      --platform-info    show the platform's answers (identity, locale, pictures folder) and exit\n"
        "  -h, --help             display this help and exit\n"
        "  -V, --version          output version information and exit\n"
        "\n"
        "Keys: arrow keys move the board's cursor, Enter or Space taps the cell under it; Escape pauses a\n"
        "level, closes the popup on top or goes back; Enter presses the screen's default button (play,\n"
        "continue, next); F11 or Alt+Enter toggles fullscreen; Ctrl+Q or closing the window saves and "
        "quits.\n"
        "\n"
        "Files: the resources are read from ../share/tilepop beside the program, else $TILEPOP_RESOURCES,\n"
        "else a build's \"resources\" folder beside the program or up to three folders above it. The\n"
        "player's record is kept under $XDG_DATA_HOME/tilepop (default ~/.local/share/tilepop); window\n"
        "size, position and fullscreen under $XDG_CONFIG_HOME/tilepop/settings.ini (default\n"
        "~/.config/tilepop).\n"
        "\n"
        "Exit status: 0 when the game ran, 1 when it could not start or write its screenshot, 2 for a\n"
        "wrong command line or a recording that cannot be read or that the game does not follow.\n",
        screens.c_str());
}

void printVersion() {
    std::printf("tilepop %s\nLicence: %s\n", TILEPOP_VERSION, TILEPOP_LICENCE);
}

}  // namespace

// Handles the options in the order line holds them and stops at the first that ends the program:
// with --help ahead of --frames=0 the help is printed and 0 returned, the other way round the
// frame count fails first. After such an early return options may be partly filled.
std::optional<int> parseGameOptions(const std::vector<std::string>& args, GameOptions& options) {
    // An entry is the long name, the short letter (0 for none) and whether a value follows. A name
    // added here needs its own branch in the loop below, since whatever no branch catches is read
    // as a number and ends up as the height.
    cmdline::CommandLine line("tilepop", {{"help", 'h'},
                                          {"version", 'V'},
                                          {"level", 'l', true},
                                          {"seed", 's', true},
                                          {"headless"},
                                          {"frames", 'f', true},
                                          {"screenshot", 0, true},
                                          {"width", 0, true},
                                          {"height", 0, true},
                                          {"demo"},
                                          {"autoplay"},
                                          {"screen", 0, true},
                                          {"replay", 0, true},
                                          {"platform-info"}});
    if (!line.parse(args)) return line.fail();
    if (!line.operands().empty()) return line.fail("unexpected argument '" + line.operands().front() + "'");
    for (const cmdline::ParsedOption& option : line.options()) {
        const std::string& name = option.name;
        if (name == "help") {
            printHelp();
            return 0;
        }
        if (name == "version") {
            printVersion();
            return 0;
        }
        if (name == "platform-info") {
            std::fputs(describePlatform().c_str(), stdout);
            return 0;
        }
        // The target is picked by name, with headless as the fallback, so another flag put in this
        // condition needs its own arm or it would switch on headless.
        if (name == "headless" || name == "demo" || name == "autoplay") {
            (name == "demo" ? options.demo : name == "autoplay" ? options.autoplay : options.headless) = true;
            continue;
        }
        if (name == "screen") {
            const std::vector<std::string>& names = screenNames();
            // Checked here by exact match, so a misspelt name ends with the command-line error
            // before resources are opened or a window is made.
            if (std::find(names.begin(), names.end(), option.value) == names.end())
                return line.fail("unknown screen '" + option.value + "'");
            options.screen = option.value;
            continue;
        }
        if (name == "screenshot" || name == "replay") {
            // An empty string in options stands for "not given", so an empty name has to be
            // refused: --replay= would otherwise start the ordinary game.
            if (option.value.empty()) return line.fail("--" + name + " needs a file name");
            (name == "replay" ? options.replay : options.config.screenshotPath) = option.value;
            continue;
        }
        // Bounds by option; the last arm serves width and height, 16 to 8192. Frames and level
        // start at 1 because 0 marks them as not given. The seed's top, 0xffffffff, is 4294967295,
        // the largest value its 32-bit field holds. The help text spells out the level range by
        // hand, so a change of kLevelCount has to be carried there too.
        auto number = name == "frames"  ? cmdline::integerIn(option.value, 1, 10'000'000)
                      : name == "level" ? cmdline::integerIn(option.value, 1, PageData::kLevelCount)
                      : name == "seed"  ? cmdline::integerIn(option.value, 0, 0xffffffffLL)
                                        : cmdline::integerIn(option.value, 16, 8192);
        if (!number) return line.fail("invalid value for --" + name + ": '" + option.value + "'");
        // The ranges above make these narrowing casts lossless.
        if (name == "frames") {
            options.config.frames = static_cast<unsigned>(*number);
        } else if (name == "level") {
            options.level = static_cast<int>(*number);
        } else if (name == "seed") {
            // Held as an optional because 0 is a valid seed: --seed=0 seeds the game, whereas an
            // absent option leaves the field without a value.
            options.seed = static_cast<std::uint32_t>(*number);
        } else {
            (name == "width" ? options.config.width : options.config.height) = static_cast<int>(*number);
            // Either dimension sets this. With --width=600 alone the height stays as config had
            // it: the saved window size and the 720 x 1280 offscreen default are both passed over.
            options.sizeGiven = true;
        }
    }
    // A recording brings its own level and seed and plays by itself.
    if (!options.replay.empty()) {
        // Tested after the loop so that the order of the words does not matter. Options missing
        // from this table, such as --headless, --frames and --width, are still accepted with
        // --replay.
        const std::pair<bool, const char*> choices[] = {{options.level > 0, "level"},
                                                        {options.seed.has_value(), "seed"},
                                                        {!options.screen.empty(), "screen"},
                                                        {options.autoplay, "autoplay"},
                                                        {options.demo, "demo"}};
        // The first match in table order is named, so --demo --level=3 beside --replay reports
        // level.
        for (const auto& [given, name] : choices) {
            if (given) return line.fail(std::string("--replay cannot be combined with --") + name);
        }
    }
    return std::nullopt;
}

}  // namespace desktop
