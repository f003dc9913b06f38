// Finding and checking the game's runtime resource folder, so that an installed game and one run from a
// build tree both find theirs without any path compiled in.
//
// Order: "share/tilepop" beside the executable's folder (an installed game: bin/ or games/ next to
// share/); else $TILEPOP_RESOURCES when set, and then that folder only (a wrong setting is reported, not
// worked around); else a build's folder named "resources" beside the executable or in one of its three
// parent folders, nearest first (the build writes build/<preset>/resources, two folders above
// build/<preset>/app/desktop/tilepop). A folder is found when it holds the resource list "vvfiles.dat".
// Usable: the list inflates, names at least one file, and every file it names is in the folder (a copy
// without its sheets would otherwise run as screens without pictures).
// Depends on std::filesystem, /proc/self/exe, the engine's file access, the framework's resource list,
// text encodings and log, and the desktop dialog.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace desktop {

struct FoundFolder {
    std::string path;
    std::string how;  // for messages: "from TILEPOP_RESOURCES", "found near the program", ...
};

// The running program's path (/proc/self/exe), empty when it cannot be read.
std::filesystem::path executablePath();

// The resource folder for a program at executable, or nothing with problem set to what was looked for
// where.
std::optional<FoundFolder> findResourceFolder(const std::filesystem::path& executable, std::string& problem);

// Makes folder the engine's resource root and returns why the game cannot run from it, or "" when it
// can.
std::string checkResourceFolder(const std::string& folder);

// Finds the running program's folder, checks it and makes it the resource root. When it is unusable,
// writes one line "tilepop: cannot start: ..." (what is missing, where the game looked) to the log, which
// is stderr here, also shows it in a dialog when showDialog and there is a display, and returns nothing:
// the game must then stop.
std::optional<std::string> openResourceFolder(bool showDialog);

}  // namespace desktop
