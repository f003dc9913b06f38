// The desktop's device identifier: a random identifier of this installation (128 bits as 32 lower-case
// hexadecimal digits), made on first use and kept in the file "install-id" of the folder the player
// record is saved in, instead of any hardware serial. Depends on the engine's file access. Main thread.
#pragma once

#include <string>

namespace desktop {

inline constexpr const char* kInstallIdFile = "install-id";

// The identifier kept in folder (ending in '/'). A missing file, or one that holds anything but an
// identifier, gets a new one (a broken file is logged). When the file cannot be written, the new
// identifier is kept in memory for this folder for the rest of the run, and the failure logged.
std::string installId(const std::string& folder);

}  // namespace desktop
