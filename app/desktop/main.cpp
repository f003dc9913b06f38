// The desktop game's entry point: command-line flags and the resource folder, then the SDL application
// loop in a window, or offscreen when asked (--headless) or when there is no display.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/PageRunLaunch.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/desktop/DesktopMessageBox.h"
#include "DemoScene.h"
#include "DesktopInput.h"
#include "DesktopSettings.h"
#include "DesktopWindow.h"
#include "GameOptions.h"
#include "ResourceFolder.h"
#include "engine/backend/sdl/SdlApplication.h"

namespace {

constexpr unsigned DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr unsigned LEVEL_SCREENSHOT_FRAMES = 300;  // 5 s: a level's opening has ended
constexpr int DEFAULT_OFFSCREEN_WIDTH = 720, DEFAULT_OFFSCREEN_HEIGHT = 1280;

// The shipped online settings, then the player's own beside the window settings (online.conf).
void loadOnlineSettings(const std::string& resources) {
    std::vector<std::filesystem::path> files{std::filesystem::path(resources) / "online.conf"};
    if (const std::filesystem::path own = desktop::desktopSettingsPath(); !own.empty()) {
        files.push_back(own.parent_path() / "online.conf");
    }
    std::vector<std::string> warnings;
    vv_onlineLoadSettings(files, warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "tilepop: %s\n", warning.c_str());
}

int exitCode(engine::SdlApplication::Result result) {
    return result == engine::SdlApplication::Result::Finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::GameOptions options;
    if (auto code = desktop::parseGameOptions({argv + 1, argv + argc}, options)) return *code;
    engine::SdlAppConfig& config = options.config;
    if (!config.screenshotPath.empty() && config.frames == 0) {
        config.frames = options.demo ? DEFAULT_SCREENSHOT_FRAMES : LEVEL_SCREENSHOT_FRAMES;
    }

    std::optional<std::string> resources = desktop::openResourceFolder(!options.headless);
    if (!resources) return 1;
    loadOnlineSettings(*resources);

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
        desktop::installDesktopInput(config);
        launch->withMap = true;
        game = std::move(launch);
    }
    engine::Application& app = *game;
    engine::SdlApplication::Result result = engine::SdlApplication::Result::NoDisplay;
    if (!offscreen) {
        // Message boxes open dialogs only while the window runs; headless runs write them to stderr.
        desktop::installMessageBox(desktop::RunMode::Window);
        desktop::installConfirmDialog(desktop::RunMode::Window);
        desktop::DesktopWindow place(config, *resources, options.sizeGiven);
        engine::SdlApplication window(config);
        result = window.run(app);
        place.keep(window.getWindowState());
        desktop::installMessageBox(desktop::RunMode::Headless);
        desktop::installConfirmDialog(desktop::RunMode::Headless);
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
