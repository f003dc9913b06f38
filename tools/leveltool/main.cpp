// leveltool: checks and shows level files as the game reads them (through MapArray).
//   leveltool validate FILE         the rules of LevelCheck.h for one level file
//   leveltool validate --all DIR    every "TiledMap<N>.tmx" in DIR, and that levels 1-150 are all there
//   leveltool print FILE            the level's MapArray as text (LevelText.h)
//   leveltool render FILE|N OUT.png the level's first board drawn by the level screen (LevelRender.h);
//                                   N is a level number, read from the built "tiled/TiledMap<N>.tmx"
//   leveltool play ...              levels played by the bot, one JSON line per game (LevelPlay.h)
//   leveltool balance ...           every level played with N seeds: a CSV and a chart (LevelBalance.h)
//   leveltool import FILE.tmx ...   a level edited in Tiled written back into levels.json (LevelImport.h)
// A file named "TiledMap<N>.tmx" is level N, whose tutorial needs are checked too. Problems go to stdout,
// one line each; the validation ends with "N passed, M failed". Exit status: 0 when every level is
// sound, 1 when one is not, 2 for a wrong command line.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Classes/MapArray.h"
#include "Classes/PageData.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"
#include "tools/leveltool/LevelBalance.h"
#include "tools/leveltool/LevelCheck.h"
#include "tools/leveltool/LevelImport.h"
#include "tools/leveltool/LevelPlay.h"
#include "tools/leveltool/LevelRender.h"
#include "tools/leveltool/LevelText.h"

namespace {

namespace fs = std::filesystem;

// The level number in a "TiledMap<N>.tmx" file name, 0 for any other name.
int levelNumberOf(const fs::path& file) {
    const std::string name = file.filename().string(), head = "TiledMap", tail = ".tmx";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() > 6 || digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return 0;
    return std::stoi(digits);
}

// Reads one file the way the level screen does, collecting the message boxes it shows.
struct ReadLevel {
    MapArray level;
    std::vector<std::string> boxes;

    explicit ReadLevel(const fs::path& file) {
        vv_osSetMsgBoxHook(
            [this](const std::wstring&, const std::wstring& text) { boxes.push_back(vv_wcharToUtf8(text)); });
        level.initMapArray();
        level.setMapArrayData(fs::absolute(file).string().c_str());
        vv_osSetMsgBoxHook(nullptr);
    }
};

// Validates one file; prints its problems. True when it has none.
bool validateFile(const fs::path& file) {
    ReadLevel read(file);
    std::vector<std::string> problems = leveltool::checkLevel(read.level, levelNumberOf(file), read.boxes);
    for (std::string& problem : leveltool::untypedTiles(read.level)) problems.push_back(std::move(problem));
    for (const std::string& problem : problems) std::cout << file.string() << ": " << problem << '\n';
    engine::AutoreleasePool::current().drain();
    return problems.empty();
}

int validateAll(const fs::path& folder) {
    std::error_code error;
    std::vector<std::pair<int, fs::path>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (int number = levelNumberOf(entry.path())) files.emplace_back(number, entry.path());
    }
    if (error) {
        std::cout << folder.string() << ": cannot list the folder: " << error.message() << '\n';
        return 1;
    }
    std::sort(files.begin(), files.end());
    int passed = 0, failed = 0;
    for (int number = 1; number <= PageData::kLevelCount; ++number) {
        if (std::none_of(files.begin(), files.end(), [number](const auto& f) { return f.first == number; })) {
            std::cout << folder.string() << ": level " << number << " has no file TiledMap" << number
                      << ".tmx\n";
            ++failed;
        }
    }
    for (const auto& [number, file] : files) {
        bool sound = validateFile(file);
        if (number > PageData::kLevelCount) {
            std::cout << file.string() << ": the game has only " << PageData::kLevelCount << " levels\n";
            sound = false;
        }
        ++(sound ? passed : failed);
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

// A level the game refuses is not drawn: its message boxes are printed instead.
int render(const std::string& what, const std::string& out) {
    leveltool::useBuiltResources();
    const bool number = !what.empty() && what.size() <= 6 && std::all_of(what.begin(), what.end(), ::isdigit);
    const int level = number ? std::stoi(what) : levelNumberOf(what);
    const std::string file = number ? "" : fs::absolute(what).string();
    const std::string own = "tiled/TiledMap" + std::to_string(level) + ".tmx";
    const std::string checked = number ? engine::FileUtils::getInstance().fullPathForFilename(own) : file;
    ReadLevel read(checked.empty() ? own : checked);
    for (const std::string& box : read.boxes) std::cerr << "leveltool: message box: " << box << '\n';
    const bool refused = !read.level.tileMap;
    engine::AutoreleasePool::current().drain();
    if (refused) {
        std::cout << what << ": the game refuses this level file; nothing drawn\n";
        return 1;
    }
    if (!leveltool::renderFirstBoard(level, file, out)) return 1;
    std::cout << what << ": first board written to " << out << '\n';
    return 0;
}

int usage() {
    std::cerr << "usage: leveltool validate FILE | validate --all DIR | print FILE | render FILE|N OUT.png | "
                 "play ... | balance ... | import FILE.tmx ...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "validate" && args[1] == "--all") return validateAll(args[2]);
    if (args.size() == 2 && args[0] == "validate") {
        const bool sound = validateFile(args[1]);
        std::cout << (sound ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n");
        return sound ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == "print") {
        ReadLevel read(args[1]);
        for (const std::string& box : read.boxes) std::cerr << "leveltool: message box: " << box << '\n';
        if (read.level.tileMap) std::cout << leveltool::levelText(read.level);
        engine::AutoreleasePool::current().drain();
        return read.level.tileMap ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == "render") return render(args[1], args[2]);
    if (!args.empty() && args[0] == "play") return leveltool::playCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "import") return leveltool::importCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "balance")
        return leveltool::balanceCommand({args.begin() + 1, args.end()});
    return usage();
}
