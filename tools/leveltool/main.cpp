// leveltool: checks and shows level files as the game reads them (through MapArray).
//   leveltool validate FILE         the rules of LevelCheck.h for one level file
//   leveltool validate --all DIR    every "TiledMap<N>.tmx" in DIR, and that levels 1-150 are all there
//   leveltool print FILE            the level's MapArray as text (LevelText.h)
//   leveltool render FILE|N OUT.png the level's first board drawn by the level screen (LevelRender.h);
//                                   N is a level number, read from the built "tiled/TiledMap<N>.tmx"
//   leveltool play ...              levels played by the bot, one JSON line per game (LevelPlay.h)
//   leveltool balance ...           every level played with N seeds: a CSV and a chart (LevelBalance.h)
//   leveltool import FILE.tmx ...   a level edited in Tiled written back into levels.json (LevelImport.h)
//   leveltool -h|--help, -V|--version
// A file named "TiledMap<N>.tmx" is level N, whose tutorial needs are checked too. Problems go to stdout,
// one line each; the validation ends with "N passed, M failed". Options are read the GNU way
// (--all=DIR as well as --all DIR). Exit status: 0 when every level is sound, 1 when one is not, 2 for a
// wrong command line.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Classes/MapArray.h"
#include "Classes/PageData.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "framework/util/CommandLine.h"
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

constexpr const char* kUsage =
    "Usage: leveltool validate FILE | validate --all DIR | print FILE | render FILE|N OUT.png | play ... |\n"
    "       balance ... | import FILE.tmx ...\n"
    "Checks and shows level files as the game reads them.\n"
    "\n"
    "  validate FILE          the level's rules; ends with \"N passed, M failed\"\n"
    "  validate --all=DIR     every TiledMap<N>.tmx in DIR, and that levels 1-150 are all there\n"
    "  print FILE             the level as the game reads it, as text\n"
    "  render FILE|N OUT.png  the level's first board drawn by the level screen\n"
    "  play --level=N|--file=F [--seed=S] [--strategy=random|largest|greedy|props]\n"
    "       [--games=G] [--turns=T] [--record=FILE]\n"
    "                         levels played by the bot, one JSON line per game; props also uses the\n"
    "                         five props, with stock and diamonds to buy more\n"
    "  play --replay=FILE     recorded games played again (--strategy also takes reference); with\n"
    "       --board each game's final board follows its line\n"
    "  balance ...            every level played with N seeds: a CSV and a chart of win rate by level\n"
    "  import FILE.tmx ...    a level edited in Tiled written back into levels.json\n"
    "  -h, --help             display this help and exit\n"
    "  -V, --version          output version information and exit\n"
    "\n"
    "Exit status: 0 when every level is sound, 1 when one is not, 2 for a wrong command line.\n";

// One command's words read the GNU way; nothing when they are wrong (the message already printed).
std::optional<cmdline::CommandLine> commandLine(const std::string& command,
                                                std::vector<cmdline::OptionSpec> specs,
                                                const std::vector<std::string>& words, std::size_t operands) {
    cmdline::CommandLine line("leveltool " + command, std::move(specs));
    if (!line.parse(words)) {
        line.fail();
        return std::nullopt;
    }
    if (line.operands().size() != operands && line.options().empty()) {
        line.fail("needs " + std::to_string(operands) + " operand" + (operands == 1 ? "" : "s"));
        return std::nullopt;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? "" : args[0];
    const std::vector<std::string> words(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (command == "-h" || command == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "-V" || command == "--version") {
        std::cout << "leveltool " << TOOLS_VERSION << "\nLicence: " << TOOLS_LICENCE << '\n';
        return 0;
    }
    if (command == "validate") {
        auto line = commandLine(command, {{"all", 'a', true}}, words, 1);
        if (!line) return 2;
        if (!line->options().empty()) {
            if (!line->operands().empty() || line->options().size() != 1)
                return line->fail("give --all=DIR alone, or one FILE");
            return validateAll(line->options().front().value);
        }
        const bool sound = validateFile(line->operands().front());
        std::cout << (sound ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n");
        return sound ? 0 : 1;
    }
    if (command == "print") {
        auto line = commandLine(command, {}, words, 1);
        if (!line) return 2;
        ReadLevel read(line->operands().front());
        for (const std::string& box : read.boxes) std::cerr << "leveltool: message box: " << box << '\n';
        if (read.level.tileMap) std::cout << leveltool::levelText(read.level);
        engine::AutoreleasePool::current().drain();
        return read.level.tileMap ? 0 : 1;
    }
    if (command == "render") {
        auto line = commandLine(command, {}, words, 2);
        if (!line) return 2;
        return render(line->operands()[0], line->operands()[1]);
    }
    if (command == "play") return leveltool::playCommand(words);
    if (command == "import") return leveltool::importCommand(words);
    if (command == "balance") return leveltool::balanceCommand(words);
    cmdline::CommandLine line("leveltool", {});
    return line.fail(command.empty() ? "missing command" : "unknown command '" + command + "'");
}
