// The import command (LevelImport.h).
#include "tools/leveltool/LevelImport.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Classes/StepLimitSquare.h"
#include "engine/base/Ref.h"
#include "framework/vv.h"
#include "tools/leveltool/LevelText.h"

namespace leveltool {

namespace {

namespace fs = std::filesystem;

// Goal codes -> the goal keys of the level data.
const std::map<int, std::string> kGoalKeys = {{1, "yellow"}, {2, "fuchsia"}, {3, "red"},    {4, "blue"},
                                              {5, "green"},  {6, "navy"},    {7, "bubble"}, {8, "toy1"},
                                              {9, "toy2"},   {10, "toy3"},   {11, "toy4"},  {12, "wood"},
                                              {13, "ice"},   {14, "lock"},   {21, "nut"},   {37, "wall"}};

// The typed layers and the "Type" names each knows.
struct TypedLayer {
    const char* name;
    const char* suffix;  // "SquareTag" or "WallTag"
};
// The suffix keeps the layers apart: a "RedSquareTag" tile is accepted in the first two layers but
// refused in "ColourWallLayer", which takes "RedWallTag".
constexpr TypedLayer kTypedLayers[] = {
    {"ColourSquareLayer", "SquareTag"}, {"ColourStepLayer", "SquareTag"}, {"ColourWallLayer", "WallTag"}};
// Joined with a layer's suffix, each gives a whole "Type" value, such as "BludeSquareTag". The
// comparison is exact, so these spellings belong to the file format; changing one would refuse the
// tiles that carry it.
constexpr const char* kColourNames[] = {"Yellow", "Fuchsia", "Red", "Blude", "Green", "Navy"};

bool knownType(const std::string& type, const char* suffix) {
    for (const char* colour : kColourNames) {
        if (type == std::string(colour) + suffix) return true;
    }
    return false;
}

// dump adds the surrounding quotes and escapes the text, so a quote or backslash inside it cannot
// break the hand-built entry. It throws when the text is not valid UTF-8.
std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

// The entry in the layout of levels.json: one line, board rows on lines of their own.
std::string entryText(int number, const std::vector<std::string>& rows, const MapArray& level,
                      const nlohmann::json& old) {
    std::ostringstream out;
    // These leading spaces and the spelling up to the comma must stay equal to the head that
    // spliceEntry searches for, or the next import could not find the entry written here.
    out << "    {\"level\": " << number << ", \"board\": [\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << "        " << quoted(rows[i]) << (i + 1 < rows.size() ? ",\n" : "]");
    // importCommand has already refused modes other than "Move" and "Time", so taking moveLimit
    // for anything but "Time" is exact here.
    out << ", \"mode\": " << quoted(level.mode)
        << ", \"limit\": " << (level.mode == "Time" ? level.timeLimit : level.moveLimit)
        << ", \"colours\": [";
    for (std::size_t i = 0; i < level.pieceTypes.size(); ++i) out << (i ? ", " : "") << level.pieceTypes[i];
    out << "], \"goals\": {";
    bool first = true;
    // at() throws for a code without a key. importCommand refuses such levels first, so a new goal
    // code needs a row in kGoalKeys before it can be imported.
    for (const auto& [code, quantity] : level.goals) {
        out << (first ? "" : ", ") << quoted(kGoalKeys.at(code)) << ": " << quantity;
        first = false;
    }
    out << "}";
    if (level.nutCount > 0) out << ", \"nuts\": " << level.nutCount;
    // The countdown settings are static members of StepLimitSquare, not part of level, so this
    // writes the values in force at the call. No other level may be read between reading this one
    // and building its entry.
    if (StepLimitSquare::_isStepLimitMode)
        out << ", \"countdown\": {\"new\": " << StepLimitSquare::_newStep
            << ", \"start\": " << StepLimitSquare::_overPlusmStep << "}";
    // "ice_grows" is written only when ice grows although no cell of the board starts with ice; a
    // level with ice on its board gets no such key.
    bool anyIce = false;
    for (const auto& row : level.ice) {
        for (bool ice : row) anyIce = anyIce || ice;
    }
    if (level.iceGrows && !anyIce) out << ", \"ice_grows\": true";
    // Only these two keys survive from the old entry, and only when they are strings; any other
    // key not rebuilt above is dropped. contains is false on a null old, so a missing entry does
    // no harm here.
    for (const char* key : {"note", "teaches"}) {
        if (old.contains(key) && old[key].is_string()) out << ", " << quoted(key) << ": " << old[key].dump();
    }
    out << "}";
    return out.str();
}

// The level number of a "TiledMap<N>.tmx" name, 0 for any other.
int numberOfName(const fs::path& file) {
    const std::string name = file.filename().string();
    if (!name.starts_with("TiledMap") || !name.ends_with(".tmx")) return 0;
    // "TiledMap" takes 8 characters and ".tmx" 4, hence 12: "TiledMap12.tmx" has 14, which leaves
    // 2 from position 8, "12". The check above guarantees at least 12 characters, so the
    // subtraction cannot wrap.
    const std::string digits = name.substr(8, name.size() - 12);
    // At most three digits keep stoi within int. "TiledMap.tmx" leaves no digits and gives 0,
    // which importCommand takes as no number.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

// Replaces the lines of entry number in the data's text; false when the entry is not found.
bool spliceEntry(std::string& text, int number, const std::string& entry) {
    // The comma closes the number, so that level 1 does not match the entry of level 12.
    const std::string head = "    {\"level\": " + std::to_string(number) + ",";
    std::size_t start = text.find("\n" + head);
    if (start == std::string::npos) return false;
    // Steps over the newline that tied the match to a line start; that newline stays in the text.
    ++start;
    // An entry runs up to the newline before the next one, or, for the last entry, before the "
    // ]" that closes the list. The search relies on this exact indentation, not on JSON structure.
    std::size_t end = text.find("\n    {\"level\": ", start + 1);
    if (end == std::string::npos) end = text.find("\n  ]", start);
    if (end == std::string::npos) return false;
    // The old entry's comma lies inside the replaced range, so it is noted first and added again;
    // the last entry has none and must not gain one.
    const bool comma = text.compare(end - 1, 1, ",") == 0;
    text.replace(start, end - start, entry + (comma ? "," : ""));
    return true;
}

}  // namespace

std::vector<std::string> untypedTiles(const MapArray& level) {
    std::vector<std::string> problems;
    // A level that was not read gives no lines here; importCommand reports that case itself.
    if (!level.tileMap) return problems;
    const int width = static_cast<int>(level.mapSize.width), height = static_cast<int>(level.mapSize.height);
    for (const TypedLayer& typed : kTypedLayers) {
        const engine::TMXLayer* layer = level.tileMap->getLayer(typed.name);
        // A map may leave out a typed layer; that is no problem.
        if (!layer) continue;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const std::uint32_t gid = vv_tmGetLayerTileGID(layer, column, row);
                // Gid 0 marks an empty cell in a Tiled map, so there is no tile to ask for a
                // "Type".
                if (gid == 0) continue;
                const VVStringMap properties = vv_tmGetTileProperties(level.tileMap.get(), gid);
                const auto type = properties.find("Type");
                if (type == properties.end()) {
                    problems.push_back(std::string(typed.name) + " row " + std::to_string(row) + " column " +
                                       std::to_string(column) + ": the tile has no \"Type\"");
                } else if (!knownType(type->second, typed.suffix)) {
                    problems.push_back(std::string(typed.name) + " row " + std::to_string(row) + " column " +
                                       std::to_string(column) + ": the tile's \"Type\" " + type->second +
                                       " does not belong in this layer");
                }
            }
        }
    }
    return problems;
}

int importCommand(const std::vector<std::string>& args) {
    // One file followed by option and value pairs makes an odd count, so an even count means that
    // an option lacks its value.
    if (args.empty() || args.size() % 2 == 0) {
        std::cerr << "usage: leveltool import FILE.tmx [--level N] [--data levels.json]\n";
        return 2;
    }
    const fs::path file = args[0];
    int number = numberOfName(file);
    std::string dataPath = LEVELTOOL_LEVEL_DATA;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        // Up to three digits keep stoi from throwing. A malformed number fails this test and falls
        // through to the "bad option" message. A valid one replaces the number taken from the file
        // name.
        if (args[i] == "--level" && !args[i + 1].empty() && args[i + 1].size() <= 3 &&
            args[i + 1].find_first_not_of("0123456789") == std::string::npos) {
            number = std::stoi(args[i + 1]);
        } else if (args[i] == "--data") {
            dataPath = args[i + 1];
        } else {
            std::cerr << "leveltool import: bad option " << args[i] << ' ' << args[i + 1] << '\n';
            return 2;
        }
    }
    if (number < 1) {
        std::cerr << "leveltool import: name the level with --level N (the file is not TiledMap<N>.tmx)\n";
        return 2;
    }

    std::vector<std::string> boxes;
    // Catches the message boxes that the reading shows, so their texts can be printed. The hook
    // refers to the local boxes and must be cleared before this function returns.
    vv_osSetMsgBoxHook(
        [&boxes](const std::wstring&, const std::wstring& text) { boxes.push_back(vv_wcharToUtf8(text)); });
    MapArray level;
    level.initMapArray();
    level.setMapArrayData(fs::absolute(file).string().c_str());
    vv_osSetMsgBoxHook(nullptr);
    std::vector<std::string> problems = untypedTiles(level);
    // The box texts are printed only when no map came out of the reading; boxes shown for a level
    // that was still read do not refuse it.
    if (!level.tileMap) {
        problems.push_back("the game refuses this level file");
        for (const std::string& box : boxes) problems.push_back("message box: " + box);
    }
    std::vector<std::string> rows;
    const int width = static_cast<int>(level.mapSize.width), height = static_cast<int>(level.mapSize.height);
    for (int row = 0; level.tileMap && row < height; ++row) {
        std::string line;
        for (int column = 0; column < width; ++column) {
            const std::string token = cellToken(level, row, column);
            // cellToken puts '&' between things that share a cell, so a plain piece on a cell with
            // colour 3 gives "o&3" and is refused. Lock and bubble are added with '+', as in
            // "3+L", and pass.
            if (token.find('&') != std::string::npos)
                problems.push_back("row " + std::to_string(row) + " column " + std::to_string(column) +
                                   ": the cell holds more than one piece (" + token + ")");
            line += (column ? " " : "") + token;
        }
        rows.push_back(line);
    }
    for (const auto& [code, quantity] : level.goals) {
        if (!kGoalKeys.count(code))
            problems.push_back("a goal the level data cannot name (code " + std::to_string(code) + ")");
    }
    if (level.tileMap && level.mode != "Move" && level.mode != "Time")
        problems.push_back("the map names neither \"Move\" nor \"Time\"");
    // Problems are gathered first and printed together, so one run names them all, and the data
    // file has not been opened yet.
    if (!problems.empty()) {
        for (const std::string& problem : problems) std::cout << file.string() << ": " << problem << '\n';
        std::cout << file.string() << ": refused; " << dataPath << " is unchanged\n";
        engine::AutoreleasePool::current().drain();
        return 1;
    }

    // Binary mode keeps the bytes as they are, line endings included. A file that cannot be opened
    // gives an empty text, which fails to parse and ends below as a missing entry.
    std::ifstream in(dataPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    nlohmann::json old;
    // The parsed data serves only to find the old entry. The change is made in the text itself, so
    // the other entries keep their layout.
    if (!data.is_discarded() && data.contains("levels") && data["levels"].is_array()) {
        for (const nlohmann::json& entry : data["levels"]) {
            if (entry.is_object() && entry.value("level", 0) == number) old = entry;
        }
    }
    const std::string entry = entryText(number, rows, level, old);
    engine::AutoreleasePool::current().drain();
    // The first test also keeps spliceEntry from running without an old entry. The second fails
    // when the entry exists as JSON but is not laid out as its search expects.
    if (old.is_null() || !spliceEntry(text, number, entry)) {
        std::cerr << "leveltool import: " << dataPath << " has no entry for level " << number << '\n';
        return 1;
    }
    // Written beside and renamed over, so that a failed write leaves the data as it was.
    const std::string temporary = dataPath + ".import";
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    out.close();
    std::error_code error;
    // The stream is tested after close, so a failed flush counts too. The comma operator then
    // renames and tests error, and the rename is not tried after a failed write.
    if (!out || (fs::rename(temporary, dataPath, error), error)) {
        std::cerr << "leveltool import: cannot write " << dataPath << '\n';
        fs::remove(temporary, error);
        return 1;
    }
    std::cout << file.string() << ": level " << number << " written to " << dataPath << '\n';
    return 0;
}

}  // namespace leveltool
