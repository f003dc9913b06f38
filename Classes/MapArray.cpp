// Reading a level file into MapArray (MapArray.h).
//
// Layers: "MapBackLayer" (board cells; its property values are the colours of new pieces), "LockLayer",
// "BubbleLayer", "WoodLayer", "ToyOneLayer".."ToyFourLayer", "NutWallLayer" ("is_spot", "spot_number"),
// "ColourWallLayer", "ColourSquareLayer", "ColourStepLayer" ("NewStep", "OverPlusmStep"),
// "IceBlockLayer" (its presence makes ice grow), "NoPieceLayer". Map properties: "Move" or "Time" with
// the limit, and goal names with their quantities. Names are compared byte for byte.
#include "Classes/MapArray.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "Classes/PageData.h"
#include "Classes/StepLimitSquare.h"
#include "framework/vv.h"

namespace {

// Turns a Tiled map into grids indexed [y][x], one flag or code per cell, plus the piece colours,
// the move or time limit and the goals. setMapArrayData checks the sizes first, reads the layers,
// then sorts cells into holes and normal ones, and reads the goals last. A load adds to what the
// object holds, so the grids, goals and piece types must be empty before it. A rejected map shows
// a message and goes through forgetLevel, so no half-read level remains. The step-limit settings
// are statics of StepLimitSquare, shared beyond this object.
struct NamedCode {
    std::string_view name;
    int code;
};

// "Type" values of colour-wall tiles.
constexpr NamedCode kWallTypes[] = {{"YellowWallTag", 15}, {"FuchsiaWallTag", 16}, {"RedWallTag", 17},
                                    {"BludeWallTag", 18},  {"GreenWallTag", 19},   {"NavyWallTag", 20}};
// "Type" values of preset and countdown pieces.
constexpr NamedCode kSquareTypes[] = {{"YellowSquareTag", 1}, {"FuchsiaSquareTag", 2}, {"RedSquareTag", 3},
                                      {"BludeSquareTag", 4},  {"GreenSquareTag", 5},   {"NavySquareTag", 6}};
// Map property names of goals (the colour names are the square names above).
constexpr NamedCode kGoalNames[] = {
    {"YellowSquareTag", 1}, {"FuchsiaSquareTag", 2}, {"RedSquareTag", 3},  {"BludeSquareTag", 4},
    {"GreenSquareTag", 5},  {"NavySquareTag", 6},    {"BubbleTag", 7},     {"ToyOneTag", 8},
    {"ToyTwoTag", 9},       {"ToyThreeTag", 10},     {"ToyFourTag", 11},   {"WoodTag", 12},
    {"IcedTag", 13},        {"LockTag", 14},         {"ColorWallTag", 37}, {"NutWallTag", 21}};

// The code of name in table, or 0 when it is not there.
template <std::size_t N>
int codeOf(const NamedCode (&table)[N], std::string_view name) {
    for (const NamedCode& entry : table) {
        if (entry.name == name) return entry.code;
    }
    // 0 can stand for "not found" because no table uses it as a code. The cell setters then write
    // nothing, while setGoalTypeAndNumber keeps the entry under 0.
    return 0;
}

// Message texts, GBK.
// "图块属性为空"
constexpr const char* kTileWithoutType = "\xCD\xBC\xBF\xE9\xCA\xF4\xD0\xD4\xCE\xAA\xBF\xD5";
// "目标加错了,可能是多了空格"
constexpr const char* kUnknownGoal =
    "\xC4\xBF\xB1\xEA\xBC\xD3\xB4\xED\xC1\xCB,\xBF\xC9\xC4\xDC\xCA\xC7\xB6\xE0\xC1\xCB\xBF\xD5\xB8\xF1";
// "关卡文件读取失败:%s"
constexpr const char* kNotLoaded = "\xB9\xD8\xBF\xA8\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:%s";
// "关卡地图太大:%s 有 %d×%d 格,最多 9×9"
constexpr const char* kTooLarge =
    "\xB9\xD8\xBF\xA8\xB5\xD8\xCD\xBC\xCC\xAB\xB4\xF3:%s \xD3\xD0 %d\xA1\xC1%d \xB8\xF1,\xD7\xEE\xB6\xE0 "
    "9\xA1\xC1"
    "9";
// "关卡没有格子:%s"
constexpr const char* kNoCells = "\xB9\xD8\xBF\xA8\xC3\xBB\xD3\xD0\xB8\xF1\xD7\xD3:%s";
// "关卡目标太多:%s 有 %d 个,最多 4 个"
constexpr const char* kTooManyGoals =
    "\xB9\xD8\xBF\xA8\xC4\xBF\xB1\xEA\xCC\xAB\xB6\xE0:%s \xD3\xD0 %d \xB8\xF6,\xD7\xEE\xB6\xE0 4 \xB8\xF6";

// "关卡图层大小与地图不符:%s 的 %s 有 %d×%d 格,地图 %d×%d"
constexpr const char* kLayerSize =
    "\xB9\xD8\xBF\xA8\xCD\xBC\xB2\xE3\xB4\xF3\xD0\xA1\xD3\xEB\xB5\xD8\xCD\xBC\xB2\xBB\xB7\xFB:%s \xB5\xC4 %s "
    "\xD3\xD0 %d\xA1\xC1%d \xB8\xF1,\xB5\xD8\xCD\xBC %d\xA1\xC1%d";

}  // namespace

void MapArray::initMapArray() {
    // A new flag grid must join this list, or its cells from one level would survive into the
    // next.
    for (Flags* flags : {&back, &wood, &toyOne, &toyTwo, &toyThree, &toyFour, &lock, &bubble, &nutWall,
                         &normal, &ice, &hole, &noPiece}) {
        // The size comes from the array type, since flags itself is only a pointer to the grid.
        std::memset(*flags, 0, sizeof(Flags));
    }
    for (Codes* codes : {&colourWall, &colourSquare, &colourStep}) std::memset(*codes, 0, sizeof(Codes));
}

// Builds the path from the player record's level: level 12 loads "tiled/TiledMap12.tmx".
void MapArray::setMapArrayData() {
    char path[64];
    std::snprintf(path, sizeof path, "tiled/TiledMap%d.tmx", PageData::getInstance()->currentLevel);
    setMapArrayData(path);
}

void MapArray::setMapArrayData(const char* path) {
    // fileName keeps at most 63 bytes; the file is loaded and named in messages by its whole path.
    std::snprintf(fileName, sizeof fileName, "%s", path);
    tileMap = engine::TMXTiledMap::create(path);
    if (!tileMap) {
        vv_msgBox("", kNotLoaded, path);
        forgetLevel();
        return;
    }
    mapSize = tileMap->getMapSize();
    const int width = static_cast<int>(mapSize.width), height = static_cast<int>(mapSize.height);
    // Must precede all cell reading: the grids have a fixed side of kMaxSide, and a larger map
    // would write past them. An empty map is turned away by the same message.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        vv_msgBox("", kTooLarge, path, width, height);
        forgetLevel();
        return;
    }

    // Every layer is read cell by cell in the map's grid: one of another size would shift the board.
    for (const engine::TMXLayer* layer : vv_tmGetAllLayers(tileMap.get())) {
        // Once all layers have passed, the loops below can use the map's width and height for each
        // of them.
        const engine::Size size = layer->getLayerSize();
        if (size.width != mapSize.width || size.height != mapSize.height) {
            vv_msgBox("", kLayerSize, path, layer->getLayerName().c_str(), static_cast<int>(size.width),
                      static_cast<int>(size.height), width, height);
            forgetLevel();
            return;
        }
    }

    // The readers below accept a null layer and treat it as having no tiles. Without this layer,
    // though, every cell becomes a hole and the load ends at the "no cells" message.
    engine::TMXLayer* backLayer = tileMap->getLayer("MapBackLayer");
    ReadCreateSquareType(backLayer);
    engine::TMXLayer* lockLayer = tileMap->getLayer("LockLayer");
    engine::TMXLayer* bubbleLayer = tileMap->getLayer("BubbleLayer");
    engine::TMXLayer* woodLayer = tileMap->getLayer("WoodLayer");
    engine::TMXLayer* toyOneLayer = tileMap->getLayer("ToyOneLayer");
    engine::TMXLayer* toyTwoLayer = tileMap->getLayer("ToyTwoLayer");
    engine::TMXLayer* toyThreeLayer = tileMap->getLayer("ToyThreeLayer");
    engine::TMXLayer* toyFourLayer = tileMap->getLayer("ToyFourLayer");
    engine::TMXLayer* nutWallLayer = tileMap->getLayer("NutWallLayer");
    engine::TMXLayer* colourWallLayer = tileMap->getLayer("ColourWallLayer");
    engine::TMXLayer* colourSquareLayer = tileMap->getLayer("ColourSquareLayer");
    engine::TMXLayer* colourStepLayer = tileMap->getLayer("ColourStepLayer");
    // Called for a null layer as well, since that is what switches step-limit mode off.
    ReadStepLimit(colourStepLayer);
    engine::TMXLayer* iceLayer = tileMap->getLayer("IceBlockLayer");
    // The layer's presence is enough, even with no tile on it. Nothing here sets the flag back to
    // false; forgetLevel does.
    if (iceLayer) iceGrows = true;
    engine::TMXLayer* noPieceLayer = tileMap->getLayer("NoPieceLayer");

    nutCount = 0;
    // The count is taken only when "is_spot" is true: with "spot_number" 3 it becomes 3, and with
    // "is_spot" false it stays 0 whatever the number says.
    if (nutWallLayer && !nutWallLayer->getProperties().empty() &&
        nutWallLayer->getProperty("is_spot").asBool()) {
        nutCount = nutWallLayer->getProperty("spot_number").asInt();
    }

    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            setAloneMapData(backLayer, back, x, y);
            setAloneMapData(lockLayer, lock, x, y);
            setAloneMapData(bubbleLayer, bubble, x, y);
            setAloneMapData(woodLayer, wood, x, y);
            setAloneMapData(toyOneLayer, toyOne, x, y);
            setAloneMapData(toyTwoLayer, toyTwo, x, y);
            setAloneMapData(toyThreeLayer, toyThree, x, y);
            setAloneMapData(toyFourLayer, toyFour, x, y);
            setAloneMapData(nutWallLayer, nutWall, x, y);
            setAloneMapData(iceLayer, ice, x, y);
            setColorWallMapData(colourWallLayer, x, y);
            setColorSquareMapData(colourSquareLayer, x, y);
            setColorStepMapData(colourStepLayer, x, y);
            setAloneMapData(noPieceLayer, noPiece, x, y);
        }
    }

    // A second pass, because whether a cell is normal depends on all the grids filled above.
    bool anyCell = false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!back[y][x]) {
                hole[y][x] = true;
                continue;
            }
            anyCell = true;
            // Normal means a board cell with no toy, blocker, preset or countdown piece and no "no
            // piece" mark. Lock and bubble are left out of the test: a cell with wood is not
            // normal, one with only a bubble or a lock still is.
            normal[y][x] = !(toyOne[y][x] || toyTwo[y][x] || toyThree[y][x] || toyFour[y][x] || wood[y][x] ||
                             nutWall[y][x] || ice[y][x] || noPiece[y][x]) &&
                           colourWall[y][x] == 0 && colourSquare[y][x] == 0 && colourStep[y][x] == 0;
        }
    }
    if (!anyCell) {
        vv_msgBox("", kNoCells, path);
        forgetLevel();
        return;
    }

    setGoalTypeAndNumber();
    // Counts distinct goal codes, so several unknown names add just one. Too many goals discard
    // the whole level, the grids already read included.
    if (goals.size() > static_cast<std::size_t>(kMaxGoals)) {
        vv_msgBox("", kTooManyGoals, path, static_cast<int>(goals.size()));
        forgetLevel();
    }
}

void MapArray::setAloneMapData(engine::TMXLayer* layer, Flags& array, int x, int y) {
    // Tile id 0 is an empty cell in a Tiled map. The cell is written either way, so a missing
    // layer sets it to false.
    array[y][x] = layer && vv_tmGetLayerTileGID(layer, x, y) != 0;
}

// The "Type" property of the tile at the cell. No layer, no tile and no such property all return
// an empty string, but only the last shows a message, as it means a tile was drawn without its
// type. Needs tileMap to be loaded.
std::string MapArray::tileTypeAt(engine::TMXLayer* layer, int x, int y) const {
    if (!layer) return {};
    const std::uint32_t gid = vv_tmGetLayerTileGID(layer, x, y);
    if (gid == 0) return {};
    const VVStringMap properties = vv_tmGetTileProperties(tileMap.get(), gid);
    auto type = properties.find("Type");
    if (type == properties.end()) {
        vv_msgBox("", "%s", kTileWithoutType);
        return {};
    }
    return type->second;
}

// Stores the wall's cell code, which is the colour plus 14: "RedWallTag" gives 17, red being 3. An
// unlisted type leaves the cell unchanged and shows nothing.
void MapArray::setColorWallMapData(engine::TMXLayer* layer, int x, int y) {
    if (int code = codeOf(kWallTypes, tileTypeAt(layer, x, y))) colourWall[y][x] = code;
}

// Stores a plain colour code from 1 to 6 for a piece preset on the cell.
void MapArray::setColorSquareMapData(engine::TMXLayer* layer, int x, int y) {
    if (int code = codeOf(kSquareTypes, tileTypeAt(layer, x, y))) colourSquare[y][x] = code;
}

// Uses the same names and codes as the preset pieces; only the grid differs, and that is what
// marks the piece as a countdown one.
void MapArray::setColorStepMapData(engine::TMXLayer* layer, int x, int y) {
    if (int code = codeOf(kSquareTypes, tileTypeAt(layer, x, y))) colourStep[y][x] = code;
}

// Only the property values count, the names merely keep them apart. Two properties with the same
// value add that colour twice.
void MapArray::ReadCreateSquareType(engine::TMXLayer* layer) {
    if (!layer) return;
    for (const auto& [name, value] : layer->getProperties()) pieceTypes.push_back(value.asInt());
}

// The layer's presence turns the mode on, even without properties. A property the layer lacks
// leaves its static at the value it had before.
void MapArray::ReadStepLimit(engine::TMXLayer* layer) {
    if (!layer) {
        StepLimitSquare::_isStepLimitMode = false;
        return;
    }
    for (const auto& [name, value] : layer->getProperties()) {
        if (name == "NewStep") {
            StepLimitSquare::_newStep = value.asInt();
        } else if (name == "OverPlusmStep") {
            StepLimitSquare::_overPlusmStep = value.asInt();
        }
    }
    StepLimitSquare::_isStepLimitMode = true;
}

// Each map property is either the limit or a goal, so any other property added to a map is taken
// for a goal. "Move" and "Time" exclude each other: each sets its own limit and zeroes the other,
// and if a map has both, the one visited last decides.
void MapArray::setGoalTypeAndNumber() {
    if (!tileMap) return;
    for (const auto& [name, value] : tileMap->getProperties()) {
        const int number = value.asInt();
        if (name == "Move") {
            mode = "Move";
            moveLimit = number;
            timeLimit = 0;
        } else if (name == "Time") {
            mode = "Time";
            timeLimit = number;
            moveLimit = 0;
        } else {
            const int code = codeOf(kGoalNames, name);
            if (code == 0) vv_msgBox("", "%s", kUnknownGoal);
            // An unknown name is reported but still stored, under code 0. emplace keeps an
            // existing entry, so of two unknown names only the first one's quantity is held.
            goals.emplace(code, number);
        }
    }
}

// With no map loaded it answers kMaxSide by kMaxSide and also stores that in mapSize, replacing
// the zero size forgetLevel left, so callers get a full-sized board after a failed load.
engine::Size MapArray::getMapSize() {
    if (!tileMap) mapSize = engine::Size(kMaxSide, kMaxSide);
    return mapSize;
}

// Empties all that a load fills except fileName, which still names the rejected file. A new member
// that a load sets must be reset here too.
void MapArray::forgetLevel() {
    initMapArray();
    mapSize = engine::Size();
    // A null tileMap is also the sign of "no level" that getMapSize and setGoalTypeAndNumber test.
    tileMap.reset();
    nutCount = 0;
    goals.clear();
    moveLimit = 0;
    timeLimit = 0;
    mode.clear();
    iceGrows = false;
    pieceTypes.clear();
    // Shared by all users of StepLimitSquare, so a rejected level must not leave the mode on; the
    // two step values stay as they are.
    StepLimitSquare::_isStepLimitMode = false;
}
