// Resource folder lookup; see ResourceFolder.h.
#include "ResourceFolder.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace desktop {

namespace {

namespace fs = std::filesystem;

constexpr int PARENT_FOLDERS_SEARCHED = 3;

bool holdsResources(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "vvfiles.dat", error);
}

}  // namespace

fs::path executablePath() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

std::optional<std::string> findResourceFolder(const fs::path& executable) {
    const fs::path programFolder = executable.parent_path();
    if (!executable.empty()) {
        const fs::path installed = programFolder.parent_path() / "share" / "tilepop";
        if (holdsResources(installed)) return installed.lexically_normal().string();
    }
    if (const char* given = std::getenv("TILEPOP_RESOURCES"); given && *given) {
        if (holdsResources(given)) return std::string(given);
        std::fprintf(stderr, "tilepop: TILEPOP_RESOURCES=%s holds no vvfiles.dat; looking elsewhere\n",
                     given);
    }
    fs::path folder = programFolder;
    for (int up = 0; !executable.empty() && up <= PARENT_FOLDERS_SEARCHED; ++up) {
        if (holdsResources(folder / "resources")) return (folder / "resources").string();
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::optional<std::string> findResourceFolder() {
    return findResourceFolder(executablePath());
}

}  // namespace desktop
