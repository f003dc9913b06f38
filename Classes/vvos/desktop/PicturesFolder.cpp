// The pictures folder, from the environment and the XDG user-dirs file.
#include "Classes/vvos/desktop/PicturesFolder.h"

#include <cstdlib>
#include <fstream>

namespace desktop {

namespace {

// Tries the environment variable, then the user-dirs file, then a default under HOME, and takes
// the first that gives an answer. An empty string means no answer at each step, so unset and empty
// variables count alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// XDG_PICTURES_DIR="..." from the user-dirs file, with $HOME expanded; "" when absent or unusable.
std::string fromUserDirs(const std::string& home) {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') {
        if (home.empty()) return "";
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        // The size test skips a line that ends at its opening quote, for which the length computed
        // below would wrap around.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME/", 0) == 0) {
            if (home.empty()) return "";
            // Dropping five characters removes "$HOME" but keeps the slash: "$HOME/Pics" with home
            // "/home/u" gives "/home/u/Pics".
            value = home + value.substr(5);
        }
        return !value.empty() && value.front() == '/' ? value : "";
    }
    return "";
}

}  // namespace

std::string picturesFolder() {
    const std::string set = environment("XDG_PICTURES_DIR");
    if (!set.empty() && set.front() == '/') return set;
    const std::string home = environment("HOME");
    if (std::string named = fromUserDirs(home); !named.empty()) return named;
    return home.empty() ? "" : home + "/Pictures";
}

}  // namespace desktop
