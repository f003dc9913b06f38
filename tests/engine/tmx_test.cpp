// TMX reading and the tile-map nodes, against the real TMX and TSX files in tests/data/tmx/ (written by
// tests/data/tmx/make_maps.py): every layer encoding, infinite maps, external tile sets, flip flags,
// every property type, every object shape, and hostile files that must be refused. The nodes built on
// this data are tested in tmx_node_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TmxFile.h"
#include "engine/tilemap/TmxReader.h"
#include "engine/tilemap/TmxTileData.h"

namespace {

using engine::TmxMap;
using engine::Value;
using engine::ValueMap;
using testing::HasSubstr;
namespace Flag = engine::TmxTileFlag;

// PROJECT_TEST_DATA_DIR has to be a string literal, since it is joined to "/tmx/" by the compiler.
const std::string kDir = PROJECT_TEST_DATA_DIR "/tmx/";

// The map every encoding file holds: GIDs with flags masked off, and the flags, rows from the top.
const std::vector<std::uint32_t> kGroundGids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 11, 0, 14, 3, 4, 5, 6, 12};
// Runs parallel to kGroundGids: the first three rows are unflipped, and the last row has a
// different flag or mix on each tile. Entry 18, for example, is GID 6 with three flags set.
const std::vector<std::uint8_t> kGroundFlags = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    Flag::Horizontal, Flag::Vertical, Flag::Diagonal, Flag::Horizontal | Flag::Vertical | Flag::Diagonal,
    Flag::HexRotation};
// The three tiles are GID 9 at column 1, row 1, GID 13 at column 3, row 1, and GID 2 at column 0,
// row 3.
const std::vector<std::uint32_t> kItemsGids = {0, 0, 0, 0, 0, 0, 9, 0, 13, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0};

// For files that are expected to load. A failure is reported but does not stop the caller, which
// then gets an empty map, so a test must assert the sizes before it indexes into the result.
TmxMap load(const std::string& name) {
    engine::TmxReadResult result = engine::loadTmxFile(kDir + name);
    EXPECT_TRUE(result.map) << result.error;
    return result.map ? std::move(*result.map) : TmxMap{};
}

// [SECTION] Encodings

class TmxEncoding : public testing::TestWithParam<const char*> {};

// The parameter is part of the file name. The expected values are the same for each file, so a
// decoder that loses, reorders or adds tiles shows up as a difference from the shared lists.
TEST_P(TmxEncoding, SameMapSameGids) {
    engine::TmxReadResult result = engine::loadTmxFile(kDir + "encoding_" + GetParam() + ".tmx");
    ASSERT_TRUE(result.map) << result.error;
    EXPECT_THAT(result.warnings, testing::IsEmpty());
    const TmxMap& map = *result.map;
    EXPECT_EQ(map.width, 5);
    EXPECT_EQ(map.height, 4);
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(map.tileHeight, 16);
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].name, "Ground");
    EXPECT_EQ(map.layers[0].gids, kGroundGids);
    EXPECT_EQ(map.layers[0].flags, kGroundFlags);
    EXPECT_EQ(map.layers[1].name, "Items");
    EXPECT_EQ(map.layers[1].gids, kItemsGids);
    // Column first, then row: entry 1 * 5 + 3 = 8, the tile with GID 13. Its flag is kept apart
    // from the GID, which is why kItemsGids holds the plain number.
    EXPECT_EQ(map.layers[1].flagsAt(3, 1), Flag::Horizontal);
    EXPECT_EQ(valueAt(map.properties, "Move"), Value(25));
}

// The last argument names each case after its encoding. GoogleTest accepts only letters, digits
// and underscores there, so a new encoding name must keep to those.
INSTANTIATE_TEST_SUITE_P(AllEncodings, TmxEncoding,
                         testing::Values("csv", "base64", "zlib", "gzip", "zstd", "xml"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// [SECTION] Tile sets

TEST(TmxTileSets, EmbeddedAndExternalSetsGiveTilePropertiesByGid) {
    TmxMap map = load("encoding_csv.tmx");
    ASSERT_EQ(map.tileSets.size(), 2u);
    const engine::TmxTileSet& pieces = map.tileSets[1];
    // Six tiles from GID 9 on cover GIDs 9 to 14, which the range checks at the end of this test
    // rely on.
    EXPECT_EQ(pieces.firstGid, 9u);
    EXPECT_EQ(pieces.tileCount, 6u);
    EXPECT_EQ(pieces.source, "tilesets/pieces.tsx");
    // The image path is resolved from the folder of the TSX file, not that of the map, and the
    // ".." is left in place instead of being folded away.
    EXPECT_THAT(pieces.imageSource, testing::EndsWith("tmx/tilesets/../images/pieces.png"));
    EXPECT_EQ(valueAt(pieces.properties, "sheet").asString(), "pieces");

    // A tile without properties gives a null pointer, so the assertion has to come before the
    // pointer is followed.
    ASSERT_TRUE(map.tilePropertiesForGid(3));
    EXPECT_EQ(valueAt(*map.tilePropertiesForGid(3), "Type").asString(), "RedSquareTag");
    ASSERT_TRUE(map.tilePropertiesForGid(9));  // local id 0 of the external set
    EXPECT_EQ(valueAt(*map.tilePropertiesForGid(9), "Type").asString(), "YellowSquareTag");
    // Local id 12 - 9 = 3 of the external set.
    EXPECT_EQ(valueAt(*map.tilePropertiesForGid(12), "score"), Value(50));
    EXPECT_EQ(map.tilePropertiesForGid(4), nullptr);  // a tile without properties
    // The edges of both ranges: 8 is the last GID before the second set starts, 14 = 9 + 6 - 1 is
    // the last of that set, and 15 is past the end. GID 0 marks an empty cell and belongs to no
    // set.
    EXPECT_EQ(map.tileSetForGid(8), &map.tileSets[0]);
    EXPECT_EQ(map.tileSetForGid(14), &map.tileSets[1]);
    EXPECT_EQ(map.tileSetForGid(15), nullptr);
    EXPECT_EQ(map.tileSetForGid(0), nullptr);
}

TEST(TmxFlags, RepeatedGidsKeepTheirOwnFlags) {
    // 2147483649 is 0x80000001 and 3221225473 is 0xC0000001: GID 1 with the top bit, and GID 1
    // with the top two bits. Plain 1s stand between them, so flags carried over from a neighbour
    // with the same GID would be caught.
    const char* xml = R"(<map width="4" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="t" tilecount="2"/>
        <layer name="L"><data encoding="csv">2147483649,1,1,3221225473</data></layer></map>)";
    // The map comes from the string; "flags.tmx" is only a name for it and need not exist on disk.
    engine::TmxReadResult result = engine::parseTmx(xml, "flags.tmx", engine::readTileMapFile);
    ASSERT_TRUE(result.map) << result.error;
    EXPECT_EQ(result.map->layers[0].gids, (std::vector<std::uint32_t>{1, 1, 1, 1}));
    EXPECT_EQ(result.map->layers[0].flags,
              (std::vector<std::uint8_t>{Flag::Horizontal, 0, 0, Flag::Horizontal | Flag::Vertical}));
}

TEST(TmxTileSets, OldFilesWithoutTileCountAreSizedByTheirImage) {
    engine::TmxReadResult result = engine::loadTmxFile(kDir + "legacy_tilecount.tmx");
    ASSERT_TRUE(result.map) << result.error;
    EXPECT_EQ(result.map->tileSets[0].tileCount, 4u);  // 64 x 64 image, 32 x 32 tiles
    // Working out the count from the image is a normal way to read such a file, so it must not
    // warn, unlike the set of unknown size in the next test.
    EXPECT_THAT(result.warnings, testing::IsEmpty());
}

TEST(TmxTileSets, SetOfUnknownSizeReachesTheNextSetWithAWarning) {
    // The first set has neither a tile count nor an image to work one out from. The layer uses 99,
    // the last GID before the next set, and 101, the last GID of that set.
    const char* xml = R"(<map width="2" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="vague" tilewidth="8" tileheight="8"/>
        <tileset firstgid="100" name="next" tilecount="2"/>
        <layer name="L"><data encoding="csv">99,101</data></layer></map>)";
    engine::TmxReadResult result = engine::parseTmx(xml, "vague.tmx", engine::readTileMapFile);
    ASSERT_TRUE(result.map) << result.error;
    // With nothing else to go by, the set is taken to fill the gap up to the next one: GIDs 1 to
    // 99, so 100 - 1 = 99 tiles.
    EXPECT_EQ(result.map->tileSets[0].tileCount, 99u);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_THAT(result.warnings[0], HasSubstr("\"vague\" gives no tile count"));
}

TEST(TmxTileSets, ImageCollectionsReachTheirHighestTileId) {
    // Tiled keeps the ids of a collection when tiles are removed, so ids may pass the tile count.
    const char* xml = R"(<map width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="pictures" tilecount="2">
          <tile id="0"><image source="a.png"/></tile>
          <tile id="5"><properties><property name="Type" value="Late"/></properties><image source="b.png"/></tile>
        </tileset>
        <layer name="L"><data encoding="csv">6</data></layer></map>)";
    // Loading succeeds only if the range goes by the ids: the layer's GID 6 is local id 6 - 1 = 5,
    // which a count of 2 would put outside the set.
    engine::TmxReadResult result = engine::parseTmx(xml, "pictures.tmx", engine::readTileMapFile);
    ASSERT_TRUE(result.map) << result.error;
    // The highest id is 5, so the range has to hold 5 + 1 = 6 ids, although the file states 2
    // tiles.
    EXPECT_EQ(result.map->tileSets[0].tileCount, 6u);
    EXPECT_EQ(valueAt(*result.map->tilePropertiesForGid(6), "Type").asString(), "Late");
}

TEST(TmxTileSets, EachTsxFileIsReadOnceAndOnlyRegularFilesAreRead) {
    int reads = 0;
    // Counts the calls and passes them on to the real reader, so the files are read as usual. It
    // holds reads by reference and must not outlive this test.
    engine::TmxFileReader counting = [&](const std::string& path, std::size_t maxSize, std::string& contents,
                                         std::string& error) {
        ++reads;
        return engine::readTileMapFile(path, maxSize, contents, error);
    };
    // Both sets name the same file of six tiles, so they cover GIDs 1 to 6 and 7 to 12. The
    // layer's GID 12 is the last tile of the second.
    const std::string xml = R"(<map width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" source="tilesets/pieces.tsx"/><tileset firstgid="7" source="tilesets/pieces.tsx"/>
        <layer name="L"><data encoding="csv">12</data></layer></map>)";
    // No twice.tmx is needed on disk; its path supplies the folder in which tilesets/pieces.tsx is
    // looked up.
    engine::TmxReadResult result = engine::parseTmx(xml, kDir + "twice.tmx", counting);
    ASSERT_TRUE(result.map) << result.error;
    EXPECT_EQ(reads, 1);
    // GID 10 is local id 10 - 7 = 3 of the second set, so sharing one read must still leave each
    // set with its own first GID.
    EXPECT_EQ(valueAt(*result.map->tilePropertiesForGid(10), "Type").asString(), "NavySquareTag");

    // A device would never end: it is refused like a missing file instead of being read.
    result = engine::parseTmx(R"(<map width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" source="/dev/zero"/></map>)", "device.tmx", engine::readTileMapFile);
    EXPECT_FALSE(result.map);
    EXPECT_THAT(result.error, HasSubstr("/dev/zero"));
}

// [SECTION] Infinite maps

TEST(TmxInfinite, ChunksAreLaidOutOnTheirCommonBounds) {
    // The chunks reach from -4 to 7 across and from -4 to 3 down, hence 12 x 8 tiles. The origin
    // records the map position of cell (0, 0), because the cells themselves are counted from zero.
    TmxMap map = load("infinite.tmx");
    EXPECT_TRUE(map.infinite);
    EXPECT_EQ(map.width, 12);
    EXPECT_EQ(map.height, 8);
    EXPECT_EQ(map.originX, -4);
    EXPECT_EQ(map.originY, -4);
    ASSERT_EQ(map.layers.size(), 2u);
    const engine::TmxLayer& back = map.layers[0];
    const engine::TmxLayer& front = map.layers[1];
    // Each layer takes the bounds common to the whole map, not just those of its own chunks, so
    // one cell position means the same place in both layers.
    EXPECT_EQ(back.width, 12);
    EXPECT_EQ(back.gidAt(0, 0), 1u);    // chunk (-4, -4)
    EXPECT_EQ(back.gidAt(3, 3), 16u);
    EXPECT_EQ(back.gidAt(4, 0), 0u);    // outside every chunk of this layer
    // Subtracting the origin gives the cell: 4 - (-4) = 8 and 0 - (-4) = 4. The opposite corner of
    // this 4 x 4 chunk is therefore (11, 7), checked on the next line.
    EXPECT_EQ(back.gidAt(8, 4), 17u);   // chunk (4, 0)
    EXPECT_EQ(back.gidAt(11, 7), 32u);
    EXPECT_EQ(front.gidAt(4, 0), 33u);  // chunk (0, -4), base64 + zlib
    EXPECT_EQ(front.gidAt(7, 3), 48u);
    // One row below the only filled area checked here, which ends at (7, 3) with GID 48.
    EXPECT_EQ(front.gidAt(4, 4), 0u);
}

// [SECTION] Properties

TEST(TmxProperties, EveryTypeOnEveryOwnerReadsAsValueAndAsText) {
    engine::TmxReadResult result = engine::loadTmxFile(kDir + "properties.tmx");
    ASSERT_TRUE(result.map) << result.error;
    const TmxMap& map = *result.map;
    ASSERT_EQ(map.objectGroups.size(), 1u);
    ASSERT_EQ(map.objectGroups[0].objects.size(), 1u);
    ASSERT_TRUE(map.tilePropertiesForGid(2));
    // The pointers lead into result.map, which has to stay in place until the loop is done. The
    // assertions above make sure that the indexing and the tile lookup have something to find.
    const std::map<std::string, const ValueMap*> owners = {
        {"map", &map.properties},
        {"tile", map.tilePropertiesForGid(2)},
        {"layer", &map.layers.at(0).properties},
        {"object group", &map.objectGroups[0].properties},
        {"object", &map.objectGroups[0].objects[0].properties},
    };
    struct Expected {
        const char* name;
        Value::Type type;
        const char* text;
    };
    // Colours and file paths stay strings, and an object reference becomes the object's number. A
    // value that does not fit its declared type, like badInt, is kept as its text instead of being
    // dropped.
    const Expected expected[] = {
        {"aString", Value::Type::String, "hello"},     {"anInt", Value::Type::Int, "-42"},
        {"aFloat", Value::Type::Float, "2.5"},         {"aBool", Value::Type::Bool, "true"},
        {"aColor", Value::Type::String, "#ff102030"},  {"aFile", Value::Type::String, "images/a.png"},
        {"anObject", Value::Type::Int, "7"},           {"multiLine", Value::Type::String, "line one\nline two"},
        {"badInt", Value::Type::String, "twelve"},
    };
    for (const auto& [owner, properties] : owners) {
        // Adds the owner to each failure message, since the same checks run for all five.
        SCOPED_TRACE(owner);
        // The nine entries of the table plus aClass, which is checked separately. The exact size
        // also catches a property that should not be there.
        EXPECT_EQ(properties->size(), std::size(expected) + 1);
        for (const Expected& e : expected) {
            const Value& value = valueAt(*properties, e.name);
            EXPECT_EQ(value.type(), e.type) << e.name;
            EXPECT_EQ(value.asString(), e.text) << e.name;
        }
        // A class property becomes a nested map whose members have types of their own, here an int
        // and a bool, so it cannot go in the table of plain texts.
        const Value& nested = valueAt(*properties, "aClass");
        EXPECT_EQ(nested, Value(ValueMap{{"count", 3}, {"open", false}}));
    }
    // The unreadable int is reported once per owner, naming the property.
    ASSERT_EQ(result.warnings.size(), 5u);
    // One warning for each of the five owners. Reading goes on after it, which is why the map is
    // still there to be checked.
    EXPECT_THAT(result.warnings[0], HasSubstr("\"badInt\" of type int has the value \"twelve\""));
}

// [SECTION] Object groups

TEST(TmxObjectGroups, EveryShapeReadsAsAValueMap) {
    TmxMap map = load("objects.tmx");
    ASSERT_EQ(map.objectGroups.size(), 2u);
    EXPECT_EQ(map.objectGroups[0].offsetX, 4);
    EXPECT_EQ(map.objectGroups[0].offsetY, -2);
    // The new group belongs to the autorelease pool. The RefPtr takes its own reference first, so
    // the drain on the next line leaves this as the one that keeps the group alive until the test
    // ends.
    engine::RefPtr<engine::TMXObjectGroup> group(engine::TMXObjectGroup::create(map.objectGroups[0]));
    engine::AutoreleasePool::current().drain();
    engine::TMXObjectGroup* shapes = group.get();
    EXPECT_EQ(shapes->getGroupName(), "Shapes");
    EXPECT_EQ(shapes->getProperty("kind").asString(), "shapes");
    EXPECT_EQ(shapes->getObjects().size(), 7u);

    // Every value reads as text, numbers as people write them.
    const ValueMap& box = shapes->getObject("box");
    const std::map<std::string, std::string> boxText = {
        {"id", "1"},     {"name", "box"},     {"type", "Door"},     {"x", "10"},      {"y", "20"},
        {"width", "30"}, {"height", "40"},    {"rotation", "15"},   {"visible", "true"}, {"locked", "true"}};
    for (const auto& [key, text] : boxText) EXPECT_EQ(valueAt(box, key).asString(), text) << key;  // "x" not shadowed

    EXPECT_TRUE(valueAt(shapes->getObject("oval"), "ellipse").asBool());
    // A position with a fraction keeps it, while the whole numbers of the box above print without
    // a decimal point.
    EXPECT_EQ(valueAt(shapes->getObject("oval"), "x").asString(), "5.5");
    EXPECT_TRUE(valueAt(shapes->getObject("spot"), "point").asBool());
    EXPECT_EQ(valueAt(shapes->getObject("spot"), "type").asString(), "Spawn");  // the newer "class" attribute
    // Builds the value expected for one corner: points are maps with x and y, not pairs, and code
    // that reads them has to look the parts up by name.
    const auto point = [](double x, double y) { return Value(ValueMap{{"x", x}, {"y", y}}); };
    EXPECT_EQ(valueAt(shapes->getObject("triangle"), "points"),
              Value(engine::ValueVector{point(0, 0), point(10, 0), point(10, -10.5)}));
    const ValueMap& path = shapes->getObject("path");
    EXPECT_EQ(valueAt(path, "polylinePoints").asVector().size(), 4u);
    EXPECT_FALSE(valueAt(path, "visible").asBool());
    // A tile object stores its number split like a layer cell does: the plain GID under one key
    // and the flip flags under another.
    const ValueMap& flag = shapes->getObject("flag");
    EXPECT_EQ(valueAt(flag, "gid"), Value(10));
    // The flag is turned into an int because that is how the value is stored; the braces would
    // refuse a type that could lose bits.
    EXPECT_EQ(valueAt(flag, "gidFlags"), Value(int{Flag::Horizontal}));
    EXPECT_EQ(valueAt(shapes->getObject("sign"), "text").asString(), "Hello, world");
    // An unknown name gives an empty map, not an error, so code that must tell the two apart has
    // to test for emptiness.
    EXPECT_TRUE(shapes->getObject("nobody").empty());

    // The keys come out in alphabetical order, which makes the text stable enough to compare
    // whole. An empty value, like type here, leaves nothing between the colon and the comma.
    EXPECT_EQ(shapes->getObjectDescription("oval"),
              "{ellipse: true, height: 4, id: 2, name: oval, rotation: 0, type: , visible: true, width: 8, x: 5.5, "
              "y: 6.25}");
    EXPECT_EQ(shapes->getObjectDescription("nobody"), "");
}

// [SECTION] Hostile files

struct Hostile {
    // The test name is cut out of this, so it has to start with "hostile_" and end with ".tmx".
    const char* file;
    const char* message;  // part of the refusal
};

class TmxHostile : public testing::TestWithParam<Hostile> {};

TEST_P(TmxHostile, IsRefusedWithAClearMessage) {
    // Calls loadTmxFile directly, because the load helper counts a missing map as a failure, and
    // here that is the outcome wanted.
    engine::TmxReadResult result = engine::loadTmxFile(kDir + GetParam().file);
    EXPECT_FALSE(result.map);
    EXPECT_THAT(result.error, HasSubstr(GetParam().message));
}

// Many of the numbers come from a layer of 5 x 4 = 20 tiles at 4 bytes each, 80 bytes in all: 84
// bytes is one tile too many and 76 one too few. The limit of 16777216 tiles equals 4096 x 4096,
// the largest size allowed each way. Each message is matched in part, so the wording around it may
// change.
INSTANTIATE_TEST_SUITE_P(
    Files, TmxHostile,
    testing::Values(
        Hostile{"hostile_bad_xml.tmx", "hostile_bad_xml.tmx: bad XML at byte"},
        Hostile{"hostile_not_a_map.tmx", "the root element is <tileset>, not <map>"},
        Hostile{"hostile_short_csv.tmx", "CSV data holds 19 tiles, 20 expected"},
        Hostile{"hostile_csv_garbage.tmx", "CSV data holds \"x\", not a tile id"},
        Hostile{"hostile_long_base64.tmx", "base64 data holds 84 bytes, 80 expected"},
        Hostile{"hostile_bad_base64.tmx", "not base64"},
        Hostile{"hostile_zlib_too_long.tmx", "zlib data holds more than the 80 bytes expected"},
        Hostile{"hostile_gzip_cut.tmx", "gzip data is cut short"},
        Hostile{"hostile_zstd_short.tmx", "zstd data holds 76 bytes, 80 expected"},
        Hostile{"hostile_xml_tiles_short.tmx", "data holds 19 tiles, 20 expected"},
        Hostile{"hostile_unknown_encoding.tmx", "unknown data encoding \"base32\""},
        Hostile{"hostile_unknown_compression.tmx", "unknown data compression \"lzma\""},
        Hostile{"hostile_no_data.tmx", "layer \"Ground\": the layer has no <data>"},
        Hostile{"hostile_huge_size.tmx", "width=\"100000\" is not a whole number from 0 to 4096"},
        Hostile{"hostile_too_many_tiles.tmx", "more than 16777216 tiles in all"},
        Hostile{"hostile_wide_infinite.tmx", "span 5101 x 1 tiles, more than 4096 each way"},
        Hostile{"hostile_gid_out_of_range.tmx", "layer \"Ground\": tile id 15 belongs to no tile set"},
        Hostile{"hostile_legacy_gid_out_of_range.tmx", "tile id 5 belongs to no tile set"},
        Hostile{"hostile_object_gid_out_of_range.tmx", "object 1 \"\": tile id 99 belongs to no tile set"},
        Hostile{"hostile_missing_tsx.tmx", "tile set \"tilesets/nowhere.tsx\""},
        Hostile{"hostile_broken_tsx.tmx", "broken.tsx: bad XML"},
        Hostile{"hostile_no_firstgid.tmx", "the firstgid attribute is missing"},
        Hostile{"hostile_bad_number.tmx", "x=\"ten\" is not a number"},
        Hostile{"hostile_nan_position.tmx", "x=\"nan\" is not a number"},
        Hostile{"hostile_deep_groups.tmx", "group layers nest more than 32 levels deep"},
        Hostile{"hostile_deep_class.tmx", "nests more than 32 levels deep"}),
    [](const testing::TestParamInfo<Hostile>& param) {
        std::string name = param.param.file;
        // The prefix has 8 characters and the ending 4, 12 together. "hostile_bad_xml.tmx" has 19,
        // so the 7 from position 8 on remain: "bad_xml".
        name = name.substr(8, name.size() - 12);  // between "hostile_" and ".tmx"
        // GoogleTest joins the parts of a test name with underscores and advises against having
        // them inside a part. The example becomes "badXxml".
        for (char& c : name) {
            if (c == '_') c = 'X';
        }
        return name;
    });

// [SECTION] Tile data decoding at its edges

TEST(TmxTileData, CsvAndBase64Edges) {
    // The count is the number of tiles the caller expects. Text that is well formed but holds a
    // different number is refused too, as the two cases with empty text show.
    struct Case {
        const char* encoding;
        const char* text;
        std::size_t count;
        bool ok;
    };
    // The base64 cases turn on 4 bytes per tile: 6 characters carry 36 bits, enough for the 32 of
    // one tile even without padding, while 5 carry only 30. In the CSV cases, 4294967295 is the
    // largest number that fits 32 bits.
    const Case cases[] = {
        {"csv", " 1,2,\n3, ", 3, true},       // spaces, line breaks and Tiled's row-ending comma
        {"csv", "1,2,3,", 3, true},           // one trailing comma
        {"csv", "1,,3", 3, false},            // an empty entry
        {"csv", "4294967295", 1, true},       // every flag set on GID 0x0FFFFFFF
        {"csv", "4294967296", 1, false},      // above 32 bits
        {"csv", "-1", 1, false},
        {"csv", "", 0, true},
        {"csv", "", 1, false},
        {"base64", "AQAAAA==", 1, true},      // GID 1
        {"base64", "AQAAAA", 1, true},        // padding left out
        {"base64", "AQAA==AA", 1, false},     // data after the padding
        {"base64", "AQAAA", 1, false},        // a lone sixth of a byte
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that tiles or a message left by an earlier one cannot affect the
        // result.
        std::vector<std::uint32_t> gids;
        std::string error;
        EXPECT_EQ(engine::decodeTmxTileData(c.text, c.encoding, "", c.count, gids, error), c.ok)
            << c.encoding << " \"" << c.text << "\": " << error;
        // The number of tiles is checked only after a success; what a refused call leaves in the
        // list is not something to rely on.
        if (c.ok) {
            EXPECT_EQ(gids.size(), c.count);
        }
    }
    std::vector<std::uint32_t> gids;
    std::string error;
    // The text and the count would be fine on their own, so the refusal can only come from naming
    // a compression together with CSV.
    EXPECT_FALSE(engine::decodeTmxTileData("1", "csv", "zlib", 1, gids, error));
    EXPECT_EQ(error, "CSV data cannot be compressed");
}

}  // namespace
