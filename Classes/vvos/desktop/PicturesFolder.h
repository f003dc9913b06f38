// Where the desktop puts shared screenshots: the user's pictures folder as the XDG user directories name
// it. $XDG_PICTURES_DIR when set; else XDG_PICTURES_DIR of the user-dirs file ($XDG_CONFIG_HOME, or
// ~/.config, then "user-dirs.dirs"), whose value is an absolute path or one starting with "$HOME/";
// else ~/Pictures. "" when none can be named (no HOME and nothing absolute set). Reads the environment
// and one small file; creates nothing. Main thread.
#pragma once

#include <string>

namespace desktop {

std::string picturesFolder();

}  // namespace desktop
