// Finding the game's runtime resource folder, so that an installed game and one run from a build tree
// both find theirs without any path compiled in.
//
// Order: "share/tilepop" beside the executable's folder (an installed game: bin/ or games/ next to
// share/); else $TILEPOP_RESOURCES when set (a warning when it holds no resources); else a build's folder
// named "resources" beside the executable or in one of its three parent folders, nearest first (the build
// writes build/<preset>/resources, two folders above build/<preset>/app/desktop/tilepop). A folder counts
// when it holds the resource list "vvfiles.dat". Depends on std::filesystem and /proc/self/exe.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace desktop {

// The running program's path (/proc/self/exe), empty when it cannot be read.
std::filesystem::path executablePath();
// The resource folder for a program at executable, or nothing when none of the places has one.
std::optional<std::string> findResourceFolder(const std::filesystem::path& executable);
// findResourceFolder(executablePath()).
std::optional<std::string> findResourceFolder();

}  // namespace desktop
