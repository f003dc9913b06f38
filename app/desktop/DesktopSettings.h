// DesktopSettings: what a desktop player expects the game to remember that is no part of its rules: the
// window's size and position and fullscreen. Kept in a small INI-style file,
// $XDG_CONFIG_HOME/tilepop/settings.ini (~/.config/tilepop/settings.ini when XDG_CONFIG_HOME is unset or
// not absolute):
//   [window]
//   width = 450
//   height = 800
//   x = 100
//   y = 80
//   fullscreen = false
// Reading is lenient: a missing file gives the defaults; an unknown key, a broken line or a value out of
// range is reported and skipped, the others still count. Writing replaces the file atomically (a temporary
// file renamed over it), so a crash leaves either the old settings or the new ones.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct DesktopSettings {
    std::optional<int> width, height;  // window points
    std::optional<int> x, y;           // window position
    bool fullscreen = false;

    bool operator==(const DesktopSettings&) const = default;
};

// The settings file's path from the environment (XDG_CONFIG_HOME, else HOME); empty when neither is set.
std::filesystem::path desktopSettingsPath();
// Reads the file; problems are added to warnings (one line each, with the line number).
DesktopSettings readDesktopSettings(const std::filesystem::path& file, std::vector<std::string>& warnings);
// Writes the file, making its folder; false with a reason in error when it cannot be written.
bool writeDesktopSettings(const std::filesystem::path& file, const DesktopSettings& settings,
                          std::string& error);

}  // namespace desktop
