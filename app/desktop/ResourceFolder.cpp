// Resource folder lookup and check; see ResourceFolder.h.
#include "ResourceFolder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "Classes/vvos/desktop/DesktopMessageBox.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/services/FileUtils.h"
#include "framework/util/GateResourceList.h"
#include "framework/util/Log.h"
#include "framework/util/TextEncoding.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

constexpr int PARENT_FOLDERS_SEARCHED = 3;
constexpr std::size_t MISSING_FILES_NAMED = 5;  // the rest are counted, so the line stays readable

// The error code overload turns an unreadable or absent folder into a plain no instead of an
// exception.
bool holdsResources(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "vvfiles.dat", error);
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// "a, b, c and d"
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // " and " goes before the last item: two items give "a and b", one stands alone, none
        // gives an empty string.
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// Listed names are converted from GBK to UTF-8 both for the lookup and for the message. An empty
// result means nothing is missing.
std::string missingFiles(const std::vector<std::string>& listed) {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> missing;
    std::size_t count = 0;
    for (const std::string& path : listed) {
        if (files.isFileExist(vv_gbkToUtf8(path))) continue;
        // Counts on past the limit while storing just the first five names: with 8 missing, the
        // list ends in "and 3 more".
        if (++count <= MISSING_FILES_NAMED) missing.push_back(vv_gbkToUtf8(path));
    }
    if (count == 0) return {};
    if (count > MISSING_FILES_NAMED) missing.push_back(std::to_string(count - MISSING_FILES_NAMED) + " more");
    return "files missing (" + std::to_string(count) + " of the " + std::to_string(listed.size()) +
           " that vvfiles.dat lists): " + joined(missing);
}

}  // namespace

fs::path executablePath() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

std::optional<FoundFolder> findResourceFolder(const fs::path& executable, std::string& problem) {
    std::vector<std::string> looked;
    const fs::path programFolder = executable.parent_path();
    if (!executable.empty()) {
        // A program at /usr/bin/tilepop is paired with /usr/share/tilepop.
        const fs::path installed = (programFolder.parent_path() / "share" / "tilepop").lexically_normal();
        if (holdsResources(installed)) return FoundFolder{installed.string(), "installed beside the program"};
        looked.push_back(installed.string());
    }
    // A set but empty variable counts as unset. A given folder is returned without the
    // holdsResources test, so checkResourceFolder() gets to say what is wrong with it.
    if (const char* given = std::getenv("TILEPOP_RESOURCES"); given && *given)
        return FoundFolder{given, "from TILEPOP_RESOURCES"};
    fs::path folder = programFolder;
    // Looks in up to four folders, the program's own and three above. For /b/p/app/desktop/tilepop
    // these are /b/p/app/desktop, /b/p/app, /b/p and /b, with resources added to the path.
    for (int up = 0; !executable.empty() && up <= PARENT_FOLDERS_SEARCHED; ++up) {
        if (holdsResources(folder / "resources"))
            return FoundFolder{(folder / "resources").string(), "found near the program"};
        looked.push_back((folder / "resources").string());
        // The root is its own parent; stopping there avoids looking in it twice.
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    problem = "no resource folder found: looked for a folder holding vvfiles.dat at " + joined(looked) +
              "; build the resources or set TILEPOP_RESOURCES";
    return std::nullopt;
}

std::string checkResourceFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) return "it does not exist";
    if (!fs::is_directory(folder, error)) return "it is not a folder";
    // Has to come before the list is read and its files looked up, since neither call is given the
    // folder. The root stays set even when a later check fails.
    engine::FileUtils::getInstance().setResourceRoot(folder);
    vv::ResourceList list = vv::readResourceList();
    if (list.status != vv::ResourceList::Status::Read) return list.problem;
    if (list.paths.empty()) return "vvfiles.dat lists no files";
    return missingFiles(list.paths);
}

std::optional<std::string> openResourceFolder(bool showDialog) {
    std::string problem;
    // One candidate is tried: when the folder found fails the check, the search does not go on to
    // the next place.
    if (std::optional<FoundFolder> folder = findResourceFolder(executablePath(), problem)) {
        const std::string why = checkResourceFolder(folder->path);
        if (why.empty()) return folder->path;
        problem =
            "the resource folder " + inQuotes(folder->path) + " (" + folder->how + ") is unusable: " + why;
    }
    __VVUTF8LOG2("tilepop: cannot start: %s\n", problem.c_str());
    if (showDialog && engine::SdlApplication::hasDisplay()) showSdlDialog("tilepop cannot start", problem);
    return std::nullopt;
}

}  // namespace desktop
