// Finding and checking the built resource folder for the desktop game. The build writes it to
// build/<preset>/resources, two folders above the executable (build/<preset>/app/desktop/tilepop).
//
// Where: $TILEPOP_RESOURCES when set, and then that folder only (a wrong setting is reported, not
// worked around); else a folder named "resources" beside the executable or in one of its three parent
// folders, nearest first; else the folder the build wrote, whose path is compiled in
// (TILEPOP_BUILD_RESOURCES). A folder is found there when it holds the resource list "vvfiles.dat".
// Usable: the list inflates, names at least one file, and every file it names is in the folder (a
// copy without its sheets would otherwise run as screens without pictures).
// Depends on std::filesystem, /proc/self/exe, the engine's file access, the framework's resource list,
// text encodings and log, and the desktop dialog.
#pragma once

#include <optional>
#include <string>

namespace desktop {

struct FoundFolder {
    std::string path;
    std::string how;  // for messages: "from TILEPOP_RESOURCES", "found beside the program", ...
};

// The resource folder, or nothing with problem set to what was looked for where.
std::optional<FoundFolder> findResourceFolder(std::string& problem);

// Makes folder the engine's resource root and returns why the game cannot run from it, or "" when it
// can.
std::string checkResourceFolder(const std::string& folder);

// Finds and checks the folder and makes it the resource root. When it is unusable, writes one line
// "tilepop: cannot start: ..." (what is missing, where the game looked) to the log, which is stderr
// here, also shows it in a dialog when showDialog and there is a display, and returns false: the game
// must then stop.
bool openResourceFolder(bool showDialog);

}  // namespace desktop
