// libFuzzer target for the level reader (MapArray). The input is not a file but the choices of one: a
// generator turns the bytes into a TMX level (map size 0-11 each way, a tile set whose tiles carry a
// "Type" or none, any of the level layers at the map's size or another, the layer and map properties the
// reader looks at, with values that are numbers, out-of-range numbers or text), so the fuzzer spends its
// time on what MapArray does rather than on XML, which tmx_fuzz covers. The reader must refuse the level
// and keep nothing, or keep the promises of MapArray.h: a board of 1-9 x 1-9 with a cell, at most four
// goals, nothing outside the map, holes exactly where the back layer has no tile, codes in their ranges.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/MapArray.h"
#include "Classes/StepLimitSquare.h"
#include "engine/base/Ref.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

// The order matters only for the first entry: generateLevel compares a layer's name with
// kLayers[0] to recognise the back layer, so "MapBackLayer" has to stay in front.
constexpr std::array kLayers = {"MapBackLayer",  "LockLayer",       "BubbleLayer",       "WoodLayer",
                                "ToyOneLayer",   "ToyTwoLayer",     "ToyThreeLayer",     "ToyFourLayer",
                                "NutWallLayer",  "ColourWallLayer", "ColourSquareLayer", "ColourStepLayer",
                                "IceBlockLayer", "NoPieceLayer"};
// Written to the file verbatim, so the entry with the trailing space and the empty one reach the
// reader as they stand.
constexpr std::array kTypes = {"YellowWallTag",   "FuchsiaWallTag",
                               "RedWallTag",      "BludeWallTag",
                               "GreenWallTag",    "NavyWallTag",
                               "YellowSquareTag", "FuchsiaSquareTag",
                               "RedSquareTag",    "BludeSquareTag",
                               "GreenSquareTag",  "NavySquareTag",
                               "RedSquareTag ",   ""};
constexpr std::array kMapProperties = {
    "Move",           "Time",           "YellowSquareTag", "FuchsiaSquareTag", "RedSquareTag",
    "BludeSquareTag", "GreenSquareTag", "NavySquareTag",   "BubbleTag",        "ToyOneTag",
    "ToyTwoTag",      "ToyThreeTag",    "ToyFourTag",      "WoodTag",          "IcedTag",
    "LockTag",        "ColorWallTag",   "NutWallTag",      "WoodTag ",         "Unknown"};
constexpr std::array kLayerProperties = {"piece", "is_spot", "spot_number", "NewStep", "OverPlusmStep"};
// 2147483648 is one more than a 32-bit int holds, and 1e40 is beyond the range of a float.
constexpr std::array kOddValues = {"2147483648", "-99999999999", "abc", "2.5", "", "true", "1e40"};

// N must be at least 1, because N - 1 would wrap around for an empty list.
template <std::size_t N>
const char* pick(FuzzedDataProvider& in, const std::array<const char*, N>& names) {
    return names[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// The type attribute is drawn independently of the value, so text such as "abc" can also be
// declared an int.
std::string property(FuzzedDataProvider& in, const std::string& name) {
    const std::string value =
        in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange(-3, 60)) : pick(in, kOddValues);
    const char* type = in.ConsumeBool() ? " type=\"int\"" : "";
    return "<property name=\"" + name + "\"" + type + " value=\"" + value + "\"/>";
}

// What the generator put into the back layer, to check the reader against.
struct BackLayer {
    // Stays false when the input leaves the back layer out; checkAccepted then fails, so such a
    // level has to be refused.
    bool present = false;
    // Tiles per row of the layer itself, which may differ from the map's width.
    int width = 0;
    // Row by row from the first row, 0 for an empty cell. The layer's height is not stored; it
    // follows from the size.
    std::vector<std::uint32_t> gids;
};

// Builds the TMX text from top to bottom, drawing each choice as it is needed. back must come in
// default-constructed, as it is written only if the back layer is generated.
std::string generateLevel(FuzzedDataProvider& in, int width, int height, BackLayer& back) {
    std::string tmx = "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(height) +
                      "\" tilewidth=\"80\" tileheight=\"80\">\n<properties>";
    // Names are drawn independently, so the same property can occur twice.
    for (int n = in.ConsumeIntegralInRange(0, 7); n > 0; --n) tmx += property(in, pick(in, kMapProperties));
    const int tiles = in.ConsumeIntegralInRange(1, 8);
    tmx +=
        "</properties>\n<tileset firstgid=\"1\" name=\"t\" tilewidth=\"80\" tileheight=\"80\" tilecount=\"" +
        std::to_string(tiles) + "\" columns=\"" + std::to_string(tiles) + "\">";
    for (int id = 0; id < tiles; ++id) {
        // The tile still counts in tilecount, and layers can still place it.
        if (in.ConsumeBool()) continue;  // a tile without properties
        tmx += "<tile id=\"" + std::to_string(id) + "\"><properties><property name=\"" +
               (in.ConsumeIntegralInRange(0, 7) == 0 ? "Kind" : "Type") + "\" value=\"" + pick(in, kTypes) +
               "\"/></properties></tile>";
    }
    tmx += "</tileset>\n";
    for (const char* name : kLayers) {
        if (!in.ConsumeBool()) continue;
        // Five in six layers take the map's size. The others draw their own, from 1 to 11 each
        // way, which may happen to match.
        const bool mapSized = in.ConsumeIntegralInRange(0, 5) != 0;
        const int w = mapSized ? width : in.ConsumeIntegralInRange(1, 11);
        const int h = mapSized ? height : in.ConsumeIntegralInRange(1, 11);
        tmx += "<layer name=\"" + std::string(name) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
               std::to_string(h) + "\"><properties>";
        // The suffix counts down: n = 2 might give "spot_number2" and then "piece1". The loop
        // after this one adds the same names without a number.
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n)
            tmx += property(in, pick(in, kLayerProperties) + std::to_string(n));
        for (int n = in.ConsumeIntegralInRange(0, 2); n > 0; --n)
            tmx += property(in, pick(in, kLayerProperties));
        tmx += "</properties><data encoding=\"csv\">";
        std::vector<std::uint32_t> gids;
        for (int i = 0; i < w * h; ++i) {
            // firstgid is 1, so 0 is an empty cell and gid g stands for tile id g - 1; with 3
            // tiles the range is 0 to 3.
            gids.push_back(in.ConsumeIntegralInRange<std::uint32_t>(0, static_cast<std::uint32_t>(tiles)));
            tmx += (i ? "," : "") + std::to_string(gids.back());
        }
        tmx += "</data></layer>\n";
        // The gids can be moved out because the vector belongs to this pass of the loop and is not
        // read again.
        if (!back.present && std::string(name) == kLayers[0]) back = {true, w, std::move(gids)};
    }
    return tmx + "</map>\n";
}

bool allClear(const MapArray::Flags& flags) {
    for (const auto& row : flags)
        for (bool cell : row)
            if (cell) return false;
    return true;
}

bool allZero(const MapArray::Codes& codes) {
    for (const auto& row : codes)
        for (int code : row)
            if (code != 0) return false;
    return true;
}

// Expects the state of a level that holds nothing, including a cleared step-limit flag, which the
// entry point may have set before the load.
void checkRefused(const MapArray& level) {
    for (const MapArray::Flags* flags :
         {&level.back, &level.wood, &level.toyOne, &level.toyTwo, &level.toyThree, &level.toyFour,
          &level.lock, &level.bubble, &level.nutWall, &level.normal, &level.ice, &level.hole, &level.noPiece})
        check(allClear(*flags));
    check(allZero(level.colourWall) && allZero(level.colourSquare) && allZero(level.colourStep));
    check(level.goals.empty() && level.pieceTypes.empty() && level.mode.empty() && level.nutCount == 0);
    check(level.mapSize.width == 0 && level.mapSize.height == 0 && !StepLimitSquare::_isStepLimitMode);
}

// Walks the full kMaxSide square rather than just the map, so that codes and flags left outside a
// smaller board are caught too.
void checkAccepted(const MapArray& level, int width, int height, const BackLayer& back) {
    check(static_cast<int>(level.mapSize.width) == width && static_cast<int>(level.mapSize.height) == height);
    check(width >= 1 && width <= MapArray::kMaxSide && height >= 1 && height <= MapArray::kMaxSide);
    check(level.goals.size() <= static_cast<std::size_t>(MapArray::kMaxGoals));
    check(level.mode.empty() || level.mode == "Move" || level.mode == "Time");
    bool anyCell = false;
    for (int y = 0; y < MapArray::kMaxSide; ++y) {
        for (int x = 0; x < MapArray::kMaxSide; ++x) {
            const bool inside = x < width && y < height;
            const int wall = level.colourWall[y][x], square = level.colourSquare[y][x],
                      step = level.colourStep[y][x];
            check(wall == 0 || (inside && wall >= 15 && wall <= 20));
            check(square == 0 || (inside && square >= 1 && square <= 6));
            check(step == 0 || (inside && step >= 1 && step <= 6));
            // Outside the map a hole is forbidden as well: on a 3 x 2 map, x = 3, y = 0 has no
            // back tile and still must not be a hole.
            check(level.hole[y][x] == (inside && !level.back[y][x]));
            check(!level.normal[y][x] || level.back[y][x]);
            check(inside ||
                  !(level.back[y][x] || level.lock[y][x] || level.wood[y][x] || level.noPiece[y][x]));
            // Cells are compared one by one only if the layer's rows are as long as the map's,
            // since the index relies on it. A shorter layer leaves its last rows empty: on a 4 x 3
            // map with a 4 x 2 layer, x = 1, y = 2 gives index 9 of 8 gids, so back must be false.
            if (back.width == width && inside) {
                const std::size_t index = static_cast<std::size_t>(y * width + x);
                check(level.back[y][x] == (index < back.gids.size() && back.gids[index] != 0));
            }
            anyCell = anyCell || level.back[y][x];
        }
    }
    check(anyCell && back.present);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Once the bytes run out, the provider returns the lower bound of a range and false. An empty
    // input therefore gives a 0 x 0 map without layers, which must be refused.
    FuzzedDataProvider in(data, size);
    // The range deliberately reaches past both ends of what checkAccepted allows, so refusals by
    // size are exercised too.
    const int width = in.ConsumeIntegralInRange(0, 11);
    const int height = in.ConsumeIntegralInRange(0, 11);
    BackLayer back;
    const std::string path =
        fuzz::TempFolder::get().write("level.tmx", generateLevel(in, width, height, back));

    // Set from the input so that a refused load has to clear the flag itself instead of finding it
    // already false.
    StepLimitSquare::_isStepLimitMode = in.ConsumeBool();
    {
        MapArray level;
        level.initMapArray();
        level.setMapArrayData(path.c_str());
        // A non-null tileMap is the sign that the level was accepted.
        if (level.tileMap) {
            checkAccepted(level, width, height, back);
        } else {
            checkRefused(level);
            // After a refusal the getter answers the full board size, although the mapSize field
            // is zero.
            check(level.getMapSize().width == MapArray::kMaxSide &&
                  level.getMapSize().height == MapArray::kMaxSide);
        }
    }
    // Runs after level has gone out of scope, and keeps autoreleased objects from piling up from
    // one input to the next.
    engine::AutoreleasePool::current().drain();
    return 0;
}
