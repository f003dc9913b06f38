// Rendering a level's first board (LevelRender.h).
#include "tools/leveltool/LevelRender.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "Classes/PageRunLaunch.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/services/FileUtils.h"

namespace leveltool {

void useBuiltResources() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // One file stands for the whole root: where "vvfiles.dat" is found, the current root stays.
    if (!files.isFileExist("vvfiles.dat")) files.setResourceRoot(LEVELTOOL_BUILD_RESOURCES);
}

bool renderFirstBoard(int level, const std::string& levelFile, const std::string& pngPath) {
    std::string store = (std::filesystem::temp_directory_path() / "leveltool-XXXXXX").string();
    // mkdtemp replaces the six X's inside store itself, so from here on store names the folder
    // really made.
    if (!mkdtemp(store.data())) {
        std::cerr << "leveltool: cannot make a temporary folder for the player record\n";
        return false;
    }
    engine::FileUtils::getInstance().setWritablePath(store);

    engine::SdlAppConfig config;
    config.offscreen = true;
    config.width = 720;
    config.height = 1280;
    // 5.0 seconds at 60 frames each make 300; lround keeps a product just under a whole number
    // from losing a frame.
    config.frames = static_cast<unsigned>(std::lround(kRenderSeconds * 60));
    config.screenshotPath = pngPath;
    PageRunLaunch app(level, levelFile);
    app.freshRecord = true;
    app.seed = kRenderSeed;
    const engine::SdlApplication::Result result = engine::SdlApplication(config).run(app);

    std::error_code ignored;
    // Done before the result is tested, so the folder is removed after a failed drawing too. A
    // failed removal does not change the outcome.
    std::filesystem::remove_all(store, ignored);
    if (result != engine::SdlApplication::Result::Finished) {
        std::cerr << "leveltool: the level screen could not be drawn into " << pngPath << '\n';
        return false;
    }
    return true;
}

}  // namespace leveltool
