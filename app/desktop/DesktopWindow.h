// DesktopWindow: the game window's remembered place. Before the window opens it fills the window's size
// (unless the command line gave one), position and fullscreen from the desktop settings file, and the
// window icon from the installed or built icon theme beside the resource folder
// (<resources>/../icons/hicolor/64x64/apps/tilepop.png); keep() writes what the window ended with.
// Problems with the file are reported on stderr and never stop the game.
// Depends on DesktopSettings and the SDL backend's configuration.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "DesktopSettings.h"
#include "engine/backend/sdl/SdlApplication.h"

namespace desktop {

class DesktopWindow {
public:
    DesktopWindow(engine::SdlAppConfig& config, const std::string& resourceFolder, bool sizeGiven);
    // Writes the window's last state to the settings file (nothing when there is none).
    void keep(const std::optional<engine::WindowState>& state);

private:
    std::filesystem::path file_;
    DesktopSettings settings_;
};

}  // namespace desktop
