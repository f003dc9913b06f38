// Resource folder lookup; see ResourceFolder.h.
#include "ResourceFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::optional<std::string> findResourceFolder() {
    if (const char* given = std::getenv("TILEPOP_RESOURCES"); given && *given) {
        if (holdsResources(given)) return std::string(given);
        std::fprintf(stderr, "tilepop: TILEPOP_RESOURCES=%s holds no vvfiles.dat; looking elsewhere\n",
                     given);
    }
    std::error_code error;
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (int up = 0; !error && up <= PARENT_FOLDERS_SEARCHED; ++up) {
        if (holdsResources(folder / "resources")) return (folder / "resources").string();
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    if (holdsResources(TILEPOP_BUILD_RESOURCES)) return std::string(TILEPOP_BUILD_RESOURCES);
    return std::nullopt;
}

}  // namespace desktop
