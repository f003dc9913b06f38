// The desktop game's entry point: command-line flags and the resource folder, then the SDL application
// loop in a window, or offscreen when asked (--headless) or when there is no display.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Autoplay.h"
#include "Classes/PageData.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/vvos/desktop/DesktopMessageBox.h"
#include "DemoScene.h"
#include "ResourceFolder.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/services/FileUtils.h"

namespace {

constexpr unsigned DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr unsigned LEVEL_SCREENSHOT_FRAMES = 300;  // 5 s: a level's opening has ended
constexpr int DEFAULT_OFFSCREEN_WIDTH = 720, DEFAULT_OFFSCREEN_HEIGHT = 1280;

void printHelp() {
    std::puts(
        "usage: tilepop [options]\n"
        "  --help             show this text\n"
        "  --version          show the version\n"
        "  --headless         run offscreen, without a window (the default when there is no display)\n"
        "  --frames N         run N frames, then quit (offscreen default: 60)\n"
        "  --level N          play from level N (1-150); without it, from the player's current level\n"
        "  --demo             show the widget demo instead of the game\n"
        "  --seed N           seed the game's random numbers with N (0-4294967295), for a repeatable game\n"
        "  --autoplay         the game taps the largest group by itself whenever the board takes a tap\n"
        "  --screenshot FILE  write the last frame as a PNG file (runs 60 frames, 300 with --level, unless\n"
        "                     --frames says)\n"
        "  --width W          window width in points, or frame width offscreen (default 450; 720 offscreen)\n"
        "  --height H         window height in points, or frame height offscreen (default 800; 1280 "
        "offscreen)\n"
        "The resource folder: $TILEPOP_RESOURCES, else \"resources\" beside the program or up to three "
        "folders\n"
        "above it, else the one the build wrote.\n");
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
            arg == "--level" || arg == "--seed") {
            const char* text = value();
            if (!text) {
                std::fprintf(stderr, "tilepop: %s needs a value (see --help)\n", argv[i]);
                return 2;
            }
            if (arg == "--screenshot") {
                options.config.screenshotPath = text;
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
        config.frames = options.demo ? DEFAULT_SCREENSHOT_FRAMES : LEVEL_SCREENSHOT_FRAMES;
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
        auto launch = std::make_unique<PageRunLaunch>(options.level);
        launch->playOn = true;
        launch->seed = options.seed;
        game = std::move(launch);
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
