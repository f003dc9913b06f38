// Finding the built resource folder for the desktop game. The build writes it to
// build/<preset>/resources, two folders above the executable (build/<preset>/app/desktop/tilepop).
//
// Order: $TILEPOP_RESOURCES when set (a warning when it holds no resources); else a folder named "resources"
// beside the executable or in one of its three parent folders, nearest first; else the folder the build
// wrote, whose path is compiled in (TILEPOP_BUILD_RESOURCES), when it still exists. A folder counts when it
// holds the resource list "vvfiles.dat". Depends on std::filesystem and /proc/self/exe.
#pragma once

#include <optional>
#include <string>

namespace desktop {

// The resource folder, or nothing when none of the places has one.
std::optional<std::string> findResourceFolder();

}  // namespace desktop
