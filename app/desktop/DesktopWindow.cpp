// The game window's remembered place; see DesktopWindow.h.
#include "DesktopWindow.h"

#include <cstdio>
#include <system_error>
#include <vector>

namespace desktop {

// Works by changing config in place, so it has to run before the window is built from that config.
// With no settings path, settings_ keeps its defaults and they are applied the same way.
DesktopWindow::DesktopWindow(engine::SdlAppConfig& config, const std::string& resourceFolder, bool sizeGiven)
    : file_(desktopSettingsPath()) {
    std::vector<std::string> warnings;
    if (!file_.empty()) settings_ = readDesktopSettings(file_, warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "tilepop: %s (ignored)\n", warning.c_str());
    // Width and height count as a pair: a file with width 450 and no height changes neither.
    if (!sizeGiven && settings_.width && settings_.height) {
        config.width = *settings_.width;
        config.height = *settings_.height;
    }
    config.x = settings_.x;
    config.y = settings_.y;
    config.fullscreen = settings_.fullscreen;
    // Resources in /usr/share/tilepop lead to /usr/share/icons/hicolor/64x64/apps/tilepop.png.
    const std::filesystem::path icon =
        std::filesystem::path(resourceFolder).parent_path() / "icons/hicolor/64x64/apps/tilepop.png";
    std::error_code error;
    if (std::filesystem::is_regular_file(icon, error)) config.iconPath = icon.string();
}

void DesktopWindow::keep(const std::optional<engine::WindowState>& state) {
    // Without a state the previous file stays as it was; an empty path means there is nowhere to
    // write.
    if (!state || file_.empty()) return;
    settings_.width = state->width;
    settings_.height = state->height;
    settings_.x = state->x;
    settings_.y = state->y;
    settings_.fullscreen = state->fullscreen;
    std::string error;
    if (!writeDesktopSettings(file_, settings_, error)) {
        std::fprintf(stderr, "tilepop: window settings not kept: %s\n", error.c_str());
    }
}

}  // namespace desktop
