// The desktop settings file; see DesktopSettings.h.
#include "DesktopSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/util/CommandLine.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

// Finds, reads and rewrites the window settings file. Reading is tolerant: a bad line adds a
// warning with its file and line number and is skipped, so the other lines still take effect.
// Writing goes to a temporary file that then replaces the old one.
constexpr long long kMinSize = 16, kMaxSize = 8192;
constexpr long long kMaxOffset = 100000;  // any position on any desktop

std::string trimmed(const std::string& text) {
    // Trimming '\r' lets files with Windows line ends read the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

fs::path desktopSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (config && *config && fs::path(config).is_absolute()) {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".config";
    } else {
        // An empty path means that there is no place for the settings, so a caller has to test for
        // it.
        return {};
    }
    return base / "tilepop" / "settings.ini";
}

DesktopSettings readDesktopSettings(const fs::path& file, std::vector<std::string>& warnings) {
    DesktopSettings settings;
    std::ifstream in(file);
    // A file that cannot be opened gives the defaults without a warning, as on a first run.
    if (!in) return settings;
    std::string line, section;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trimmed(line);
        auto warn = [&](const std::string& what) {
            warnings.push_back(file.string() + ":" + std::to_string(number) + ": " + what);
        };
        if (text.empty() || text[0] == '#' || text[0] == ';') continue;
        if (text.front() == '[' && text.back() == ']') {
            section = trimmed(text.substr(1, text.size() - 2));
            if (section != "window") warn("unknown section [" + section + "]");
            continue;
        }
        // The first '=' splits the line; later ones stay in the value.
        const auto equals = text.find('=');
        if (equals == std::string::npos) {
            warn("not a setting: " + text);
            continue;
        }
        const std::string key = trimmed(text.substr(0, equals)), value = trimmed(text.substr(equals + 1));
        // Settings before any header land here too, since section is still empty.
        if (section != "window") {
            warn("setting outside [window]: " + key);
            continue;
        }
        if (key == "fullscreen") {
            if (value == "true" || value == "false") {
                settings.fullscreen = value == "true";
            } else {
                warn("fullscreen is true or false, not '" + value + "'");
            }
            continue;
        }
        const bool size = key == "width" || key == "height";
        if (!size && key != "x" && key != "y") {
            warn("unknown setting: " + key);
            continue;
        }
        // Offsets may be negative, sizes may not: "x = -200" is accepted, "width = 15" is refused.
        // Both ranges fit an int, so the cast below loses nothing.
        auto parsed = size ? cmdline::integerIn(value, kMinSize, kMaxSize)
                           : cmdline::integerIn(value, -kMaxOffset, kMaxOffset);
        if (!parsed) {
            warn("bad value for " + key + ": '" + value + "'");
            continue;
        }
        (key == "width"    ? settings.width
         : key == "height" ? settings.height
         : key == "x"      ? settings.x
                           : settings.y) = static_cast<int>(*parsed);
    }
    return settings;
}

bool writeDesktopSettings(const fs::path& file, const DesktopSettings& settings, std::string& error) {
    std::error_code code;
    fs::create_directories(file.parent_path(), code);
    if (code) {
        error = "cannot make " + file.parent_path().string() + ": " + code.message();
        return false;
    }
    std::ostringstream text;
    text << "# tilepop's window; rewritten when the game quits\n[window]\n";
    // Width and height are written only as a pair, and so are x and y; when one is missing, its
    // partner is left out too.
    if (settings.width && settings.height)
        text << "width = " << *settings.width << "\nheight = " << *settings.height << '\n';
    if (settings.x && settings.y) text << "x = " << *settings.x << "\ny = " << *settings.y << '\n';
    text << "fullscreen = " << (settings.fullscreen ? "true" : "false") << '\n';
    // The temporary file lies beside the target because a rename cannot cross file systems. The
    // process id keeps two running games from writing the same one.
    const fs::path temporary = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text.str();
        // Forces buffered text out so that a full disk shows in the stream's state now; an error
        // at closing would go unnoticed. The block then closes the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            fs::remove(temporary, code);
            return false;
        }
    }
    // On POSIX the rename replaces the target in one step, so a reader finds either the whole old
    // file or the whole new one.
    fs::rename(temporary, file, code);
    if (code) {
        error = "cannot replace " + file.string() + ": " + code.message();
        // Reuses code, so the message above has to be built first.
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace desktop
