// The desktop game's entry point: command-line flags and the resource folder, then the SDL application
// loop in a window, or offscreen when asked (--headless) or when there is no display.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Autoplay.h"
#include "Classes/AppDelegate.h"
#include "Classes/PageData.h"
#include "Classes/PageMain.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/ScreenCatalog.h"
#include "Classes/vvos/desktop/DesktopMessageBox.h"
#include "DemoScene.h"
#include "ResourceFolder.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

constexpr unsigned DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr unsigned LEVEL_SCREENSHOT_FRAMES = 300;       // 5 s: a level's opening has ended
constexpr unsigned OVER_LEVEL_SCREENSHOT_FRAMES = 420;  // the opening, then a screen over the level
constexpr int DEFAULT_OFFSCREEN_WIDTH = 720, DEFAULT_OFFSCREEN_HEIGHT = 1280;

void printHelp() {
    std::string screens;
    for (const std::string& name : screenNames()) screens += (screens.empty() ? "" : ", ") + name;
    std::printf(
        "usage: tilepop [options]\n"
        "  --help             show this text\n"
        "  --version          show the version\n"
        "  --headless         run offscreen, without a window (the default when there is no display)\n"
        "  --frames N         run N frames, then quit (offscreen default: 60)\n"
        "  --level N          open level N (1-150) directly; without it the game starts at the main menu\n"
        "  --screen NAME      open one screen directly on the player's record (over its current level, or\n"
        "                     level N with --level, for the screens that come over a level); NAME is one\n"
        "                     of: %s\n"
        "  --demo             show the widget demo instead of the game\n"
        "  --seed N           seed the game's random numbers with N (0-4294967295), for a repeatable game\n"
        "  --autoplay         the game taps the largest group by itself whenever the board takes a tap\n"
        "  --screenshot FILE  write the last frame as a PNG file (runs 60 frames, 300 with --level, 420 for\n"
        "                     a screen over a level, unless --frames says)\n"
        "  --width W          window width in points, or frame width offscreen (default 450; 720 offscreen)\n"
        "  --height H         window height in points, or frame height offscreen (default 800; 1280 "
        "offscreen)\n"
        "The resource folder: $TILEPOP_RESOURCES, else \"resources\" beside the program or up to three "
        "folders\n"
        "above it, else the one the build wrote.\n"
        "Keys in the window: Escape pauses a level, closes the popup on top or goes back; Enter presses the\n"
        "screen's default button (play, continue, next); closing the window saves the player record.\n",
        screens.c_str());
}

std::optional<long> parseNumber(const char* text, long low, long high) {
    long value = 0;
    std::string_view view(text);
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

struct Options {
    engine::SdlAppConfig config;
    bool headless = false, sizeGiven = false;
    int level = 0;  // 0: the player's current level
    bool demo = false, autoplay = false;
    std::optional<std::uint32_t> seed;
    std::string screen;  // --screen NAME; empty: the main menu (or the level of --level)
};

// The game as the desktop runs it: the launch, then the desktop's own additions (autoplay).
class DesktopGame : public engine::Application {
public:
    DesktopGame(std::unique_ptr<engine::Application> game, const Options& options) : game_(std::move(game)) {
        if (options.autoplay) autoplay_ = std::make_unique<desktop::Autoplay>(options.seed.value_or(0));
    }
    bool applicationDidFinishLaunching() override {
        if (!game_->applicationDidFinishLaunching()) return false;
        if (autoplay_) autoplay_->start();
        return true;
    }
    void applicationDidEnterBackground() override { game_->applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_->applicationWillEnterForeground(); }
    void applicationKeyPressed(engine::Key key) override { game_->applicationKeyPressed(key); }
    void applicationWillTerminate() override { game_->applicationWillTerminate(); }

private:
    std::unique_ptr<engine::Application> game_;
    std::unique_ptr<desktop::Autoplay> autoplay_;
};

// Parses the flags; returns an exit code when the program should stop here.
std::optional<int> parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (arg == "--help") {
            printHelp();
            return 0;
        }
        if (arg == "--version") {
            std::printf("tilepop %s\n", TILEPOP_VERSION);
            return 0;
        }
        if (arg == "--headless" || arg == "--demo" || arg == "--autoplay") {
            (arg == "--demo"       ? options.demo
             : arg == "--autoplay" ? options.autoplay
                                   : options.headless) = true;
            continue;
        }
        if (arg == "--frames" || arg == "--width" || arg == "--height" || arg == "--screenshot" ||
            arg == "--level" || arg == "--seed" || arg == "--screen") {
            const char* text = value();
            if (!text) {
                std::fprintf(stderr, "tilepop: %s needs a value (see --help)\n", argv[i]);
                return 2;
            }
            if (arg == "--screenshot") {
                options.config.screenshotPath = text;
                continue;
            }
            if (arg == "--screen") {
                if (std::ranges::find(screenNames(), std::string(text)) == screenNames().end()) {
                    std::fprintf(stderr, "tilepop: no screen called %s (see --help)\n", text);
                    return 2;
                }
                options.screen = text;
                continue;
            }
            auto number = arg == "--frames"  ? parseNumber(text, 1, 10'000'000)
                          : arg == "--level" ? parseNumber(text, 1, PageData::kLevelCount)
                          : arg == "--seed"  ? parseNumber(text, 0, 4'294'967'295L)
                                             : parseNumber(text, 16, 8192);
            if (!number) {
                std::fprintf(stderr, "tilepop: bad value for %s: %s (see --help)\n", argv[i - 1], text);
                return 2;
            }
            if (arg == "--frames") {
                options.config.frames = static_cast<unsigned>(*number);
            } else if (arg == "--level") {
                options.level = static_cast<int>(*number);
            } else if (arg == "--seed") {
                options.seed = static_cast<std::uint32_t>(*number);
            } else {
                (arg == "--width" ? options.config.width : options.config.height) = static_cast<int>(*number);
                options.sizeGiven = true;
            }
            continue;
        }
        std::fprintf(stderr, "tilepop: unknown option %s (see --help)\n", argv[i]);
        return 2;
    }
    return std::nullopt;
}

int exitCode(engine::SdlApplication::Result result) {
    return result == engine::SdlApplication::Result::Finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = parse(argc, argv, options)) return *code;
    engine::SdlAppConfig& config = options.config;
    config.audio = true;
    if (!config.screenshotPath.empty() && config.frames == 0) {
        config.frames = options.demo                       ? DEFAULT_SCREENSHOT_FRAMES
                        : screenNeedsLevel(options.screen) ? OVER_LEVEL_SCREENSHOT_FRAMES
                        : !options.screen.empty()          ? DEFAULT_SCREENSHOT_FRAMES
                        : options.level > 0                ? LEVEL_SCREENSHOT_FRAMES
                                                           : DEFAULT_SCREENSHOT_FRAMES;
    }

    std::optional<std::string> resources = desktop::findResourceFolder();
    if (!resources) {
        std::fputs(
            "tilepop: no resource folder found: looked for \"resources\" (holding vvfiles.dat) beside the "
            "program and up to three folders above it, and in the build's; build the resources or set "
            "TILEPOP_RESOURCES\n",
            stderr);
        return 1;
    }
    engine::FileUtils::getInstance().setResourceRoot(*resources);

    bool offscreen = options.headless;
    if (!offscreen && !engine::SdlApplication::hasDisplay()) {
        std::fputs("tilepop: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n", stderr);
        offscreen = true;
    }
    std::unique_ptr<engine::Application> game;
    if (options.demo) {
        game = std::make_unique<demo::DemoApplication>();
    } else {
        game = std::make_unique<AppDelegate>([&options]() -> VVScene* {
            PageData* data = PageData::getInstance();  // seeds vv_rand from the clock when it is made
            if (options.seed) vv_randSeed(*options.seed);
            if (options.level > 0) data->currentLevel = options.level;
            if (!options.screen.empty()) return createNamedScreen(options.screen);
            return options.level > 0 ? PageRunLaunch::openCurrentLevel() : PageMain::createScene();
        });
    }
    DesktopGame app(std::move(game), options);
    engine::SdlApplication::Result result = engine::SdlApplication::Result::NoDisplay;
    if (!offscreen) {
        // Message boxes open dialogs only while the window runs; headless runs write them to stderr.
        desktop::installMessageBox(desktop::RunMode::Window);
        engine::SdlApplication window(config);
        result = window.run(app);
        desktop::installMessageBox(desktop::RunMode::Headless);
        if (result == engine::SdlApplication::Result::NoDisplay) {
            std::fputs("tilepop: no window could be opened; running headless\n", stderr);
            offscreen = true;
        }
    }
    if (offscreen) {
        config.offscreen = true;
        if (!options.sizeGiven) {
            config.width = DEFAULT_OFFSCREEN_WIDTH;
            config.height = DEFAULT_OFFSCREEN_HEIGHT;
        }
        engine::SdlApplication headless(config);
        result = headless.run(app);
        std::printf("tilepop: ran %u frames headless\n", headless.getFramesRun());
    }
    if (result == engine::SdlApplication::Result::Finished && !config.screenshotPath.empty()) {
        std::printf("tilepop: screenshot written to %s\n", config.screenshotPath.c_str());
    }
    return exitCode(result);
}
