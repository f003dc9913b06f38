// The desktop game's entry point: command-line flags and the resource folder, then the SDL application
// loop in a window, or offscreen when asked (--headless) or when there is no display.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Classes/AppDelegate.h"
#include "Classes/PageData.h"
#include "Classes/PageMain.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/ScreenCatalog.h"
#include "Classes/vvos/OnlineSettings.h"
#include "Classes/vvos/desktop/DesktopMessageBox.h"
#include "DemoScene.h"
#include "DesktopInput.h"
#include "DesktopSettings.h"
#include "DesktopWindow.h"
#include "GameOptions.h"
#include "GameReplay.h"
#include "ResourceFolder.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/render/TextureCache.h"
#include "framework/vv.h"

namespace {

constexpr unsigned DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr unsigned LEVEL_SCREENSHOT_FRAMES = 300;       // 5 s: a level's opening has ended
constexpr unsigned OVER_LEVEL_SCREENSHOT_FRAMES = 420;  // the opening, then a screen over the level
constexpr int DEFAULT_OFFSCREEN_WIDTH = 720, DEFAULT_OFFSCREEN_HEIGHT = 1280;
constexpr std::size_t kTextureUploadBudget = std::size_t{32} << 20;  // two 2048 x 2048 sheets
constexpr int kMmapThreshold = 1 << 20;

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

// The game as the desktop runs it: the launch, then the desktop's own additions (autoplay). A replay
// plays by itself: the window's keys and focus changes do not reach it.
class DesktopGame : public engine::Application {
public:
    DesktopGame(std::unique_ptr<engine::Application> game, const desktop::GameOptions& options)
        : game_(std::move(game)), playsAlone_(!options.replay.empty()) {
        if (options.autoplay) autoplay_ = std::make_unique<desktop::Autoplay>(options.seed.value_or(0));
    }
    bool applicationDidFinishLaunching() override {
        if (!game_->applicationDidFinishLaunching()) return false;
        if (autoplay_) autoplay_->start();
        return true;
    }
    void applicationDidEnterBackground() override {
        if (!playsAlone_) game_->applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        if (!playsAlone_) game_->applicationWillEnterForeground();
    }
    void applicationKeyPressed(engine::Key key) override {
        if (!playsAlone_) game_->applicationKeyPressed(key);
    }
    void applicationWillTerminate() override { game_->applicationWillTerminate(); }

private:
    std::unique_ptr<engine::Application> game_;
    bool playsAlone_;
    std::unique_ptr<desktop::Autoplay> autoplay_;
};

int exitCode(engine::SdlApplication::Result result) {
    return result == engine::SdlApplication::Result::Finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    desktop::GameOptions options;
    if (auto code = desktop::parseGameOptions({argv + 1, argv + argc}, options)) return *code;
    std::unique_ptr<desktop::GameReplay> replay;
    if (!options.replay.empty() && !(replay = desktop::GameReplay::load(options.replay))) {
        return desktop::GameReplay::kRefusedStatus;
    }
    engine::SdlAppConfig& config = options.config;
    config.audio = true;
    // A replay runs until its level has ended.
    if (!config.screenshotPath.empty() && config.frames == 0 && !replay) {
        config.frames = options.demo                       ? DEFAULT_SCREENSHOT_FRAMES
                        : screenNeedsLevel(options.screen) ? OVER_LEVEL_SCREENSHOT_FRAMES
                        : !options.screen.empty()          ? DEFAULT_SCREENSHOT_FRAMES
                        : options.level > 0                ? LEVEL_SCREENSHOT_FRAMES
                                                           : DEFAULT_SCREENSHOT_FRAMES;
    }

    // Sheets decode when first drawn: a screen's set-up goes on while the sheets it prefetched decode on
    // worker threads, and a sheet nothing draws is never decoded.
    engine::TextureCache::getInstance().setDecodingOnFirstUse(true);
    // Sheets of screens left behind give their memory back once the drawn ones pass this bound.
    engine::TextureCache::getInstance().setUploadBudget(kTextureUploadBudget);
    // Big pixel buffers are mapped apart and given back when freed, so the memory of a decoded
    // sheet does not stay with the process after its upload.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    std::optional<std::string> resources = desktop::openResourceFolder(!options.headless);
    if (!resources) return 1;
    loadOnlineSettings(*resources);
    if (replay && !replay->prepare(config)) return 1;

    bool offscreen = options.headless;
    if (!offscreen && !engine::SdlApplication::hasDisplay()) {
        std::fputs("tilepop: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n", stderr);
        offscreen = true;
    }
    std::unique_ptr<engine::Application> game;
    if (options.demo) {
        game = std::make_unique<demo::DemoApplication>();
    } else if (replay) {
        game = std::make_unique<AppDelegate>([&replay] { return replay->createScene(); });
    } else {
        game = std::make_unique<AppDelegate>([&options]() -> VVScene* {
            PageData* data = PageData::getInstance();  // seeds vv_rand from the clock when it is made
            if (options.seed) vv_randSeed(*options.seed);
            if (options.level > 0) data->currentLevel = options.level;
            if (!options.screen.empty()) return createNamedScreen(options.screen);
            return options.level > 0 ? PageRunLaunch::openCurrentLevel() : PageMain::createScene();
        });
        desktop::installDesktopInput(config);
    }
    DesktopGame app(std::move(game), options);
    engine::SdlApplication::Result result = engine::SdlApplication::Result::NoDisplay;
    unsigned framesRun = 0;
    if (!offscreen) {
        // Message boxes open dialogs only while the window runs; headless runs write them to stderr.
        desktop::installMessageBox(desktop::RunMode::Window);
        desktop::installConfirmDialog(desktop::RunMode::Window);
        desktop::DesktopWindow place(config, *resources, options.sizeGiven);
        engine::SdlApplication window(config);
        result = window.run(app);
        framesRun = window.getFramesRun();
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
        framesRun = headless.getFramesRun();
        std::printf("tilepop: ran %u frames headless\n", framesRun);
    }
    if (result == engine::SdlApplication::Result::Finished && !config.screenshotPath.empty()) {
        std::printf("tilepop: screenshot written to %s\n", config.screenshotPath.c_str());
    }
    return replay ? replay->finish(framesRun, exitCode(result)) : exitCode(result);
}
