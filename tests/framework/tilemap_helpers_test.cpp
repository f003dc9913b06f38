// The tile-map helpers over real TMX files from tests/data/framework/tilemap/: level.tmx is a level-sized
// map (9 x 9 tiles of 80 points) with two tile layers around an object group, tile properties, and
// every object shape; wide.tmx is 5 x 3 tiles of 32 x 16, so rows and columns cannot be mixed up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "framework/vv.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// The macro expands to a string literal, which the compiler joins with the one after it.
const std::string kDir = PROJECT_TEST_DATA_DIR "/framework/tilemap/";

// Loads both maps afresh for each case. The maps are plain pointers owned by the autorelease pool,
// so they and whatever is reached through them are good until TearDown drains it. A failed load
// ends the case in SetUp, before its body can use a null map.
class TileMapHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        level = engine::TMXTiledMap::create(kDir + "level.tmx");
        wide = engine::TMXTiledMap::create(kDir + "wide.tmx");
        ASSERT_NE(level, nullptr);
        ASSERT_NE(wide, nullptr);
    }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    engine::TMXTiledMap* level = nullptr;
    engine::TMXTiledMap* wide = nullptr;
};

// The square map alone could not tell width from height, so the 5 x 3 map with 32 x 16 tiles is
// checked as well. Asking for an unknown layer is no error: it gives nullptr for the layer and its
// tile set, and a default Size.
TEST_F(TileMapHelpers, SizesAndLayersInChildOrder) {
    EXPECT_EQ(vv_tmGetTiledMapSize(level), Size(9, 9));
    EXPECT_EQ(vv_tmGetTileSize(level), Size(80, 80));
    EXPECT_EQ(vv_tmGetTiledMapSize(wide), Size(5, 3));
    EXPECT_EQ(vv_tmGetTileSize(wide), Size(32, 16));

    // The object group between the two layers is no child: only tile layers, in file order.
    const std::vector<engine::TMXLayer*> layers = vv_tmGetAllLayers(level);
    // An assertion that stops the case, because the next lines index into the list.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], vv_tmGetLayer(level, "Back"));
    EXPECT_EQ(layers[1], vv_tmGetLayer(level, "Square"));
    EXPECT_EQ(vv_tmGetAllLayerNames(level), (std::vector<std::string>{"Back", "Square"}));
    // A child that is no tile layer is passed over.
    level->addChild(engine::Node::create());
    EXPECT_EQ(vv_tmGetAllLayers(level).size(), 2u);

    EXPECT_EQ(vv_tmGetLayer(level, "Nothing"), nullptr);
    EXPECT_EQ(vv_tmGetLayerSize(level, "Square"), Size(9, 9));
    EXPECT_EQ(vv_tmGetLayerSize(level, "Nothing"), Size());
    const engine::TmxTileSet* tiles = vv_tmGetLayerTileSet(level, "Square");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->name, "pieces");
    EXPECT_EQ(vv_tmGetLayerTileSet(level, "Nothing"), nullptr);
}

// A tile's place in the array is col + row x width. In the 9 x 9 layer, index 72 is column 0 of
// row 8 and index 80 is column 8 of row 8, the same cell that is asked for as (8, 8) at the end.
TEST_F(TileMapHelpers, GidsRunRowByRowFromTheTop) {
    engine::TMXLayer* square = vv_tmGetLayer(level, "Square");
    const std::vector<std::uint32_t>& gids = vv_tmGetLayerTiles(square);
    // Comparing addresses shows that both overloads hand out a reference and make no copy. The
    // reference is good as long as the layer lives.
    EXPECT_EQ(&gids, &square->getTiles());  // the layer's own array
    EXPECT_EQ(&vv_tmGetLayerTiles(level, "Square"), &gids);
    ASSERT_EQ(gids.size(), 81u);
    EXPECT_EQ(gids[0], 1u);
    EXPECT_EQ(gids[7], 8u);
    EXPECT_EQ(gids[72], 3u);  // column 0 of the bottom row
    EXPECT_EQ(gids[80], 2u);
    EXPECT_TRUE(vv_tmGetLayerTiles(level, "Nothing").empty());

    // Traced for (3, 2): 3 + 2 x 5 is index 13, which holds GID 14. Column and row need checks of
    // their own, because a check of the index alone would let (5, 0) through as index 5 and return
    // 6, the first tile of the next row.
    struct Case {
        int col, row;
        std::uint32_t gid;
    };
    // wide.tmx: 1..5 on the top row, 6..10, 11..15, at col + row x width; a column or row outside the
    // layer gives 0 (column 5 of row 0 does not wrap into row 1).
    for (const Case& c : {Case{0, 0, 1},
                          {4, 0, 5},
                          {0, 1, 6},
                          {3, 2, 14},
                          {5, 0, 0},
                          {5, 1, 0},
                          {4, 2, 15},
                          {0, 3, 0},
                          {-1, 0, 0},
                          {2, -1, 0},
                          {1000000, 1000000, 0}}) {
        EXPECT_EQ(vv_tmGetLayerTileGID(wide, "Ground", c.col, c.row), c.gid) << c.col << ", " << c.row;
    }
    EXPECT_EQ(vv_tmGetLayerTileGID(level, "Square", 8, 8), 2u);
    EXPECT_EQ(vv_tmGetLayerTileGID(level, "Back", 0, 8), 0u);
    EXPECT_EQ(vv_tmGetLayerTileGID(level, "Nothing", 0, 0), 0u);
}

// Truth values, whole numbers and fractions all arrive as strings, so a caller converts them
// itself. A layer without properties and a layer that does not exist both give an empty map, and
// the result does not tell them apart.
TEST_F(TileMapHelpers, PropertiesAsText) {
    EXPECT_EQ(vv_tmGetTiledMapProperties(level),
              (VVStringMap{{"is_spot", "true"}, {"mode", "1"}, {"moves", "25"}, {"ratio", "0.5"}}));
    EXPECT_EQ(vv_tmGetLayerProperties(level, "Square"), (VVStringMap{{"colour", "3"}, {"weight", "1.25"}}));
    EXPECT_EQ(vv_tmGetLayerProperties(vv_tmGetLayer(level, "Back")), VVStringMap());
    EXPECT_EQ(vv_tmGetLayerProperties(level, "Nothing"), VVStringMap());
    EXPECT_EQ(vv_tmGetObjectGroupProperties(level, "Objects"),
              (VVStringMap{{"count", "5"}, {"kind", "level"}}));
    EXPECT_EQ(vv_tmGetObjectGroupProperties(level, "Nothing"), VVStringMap());

    EXPECT_EQ(vv_tmGetTileProperties(level, 1), (VVStringMap{{"Type", "YellowSquareTag"}}));
    EXPECT_EQ(vv_tmGetTileProperties(level, 3),
              (VVStringMap{{"Type", "WoodTag"}, {"hard", "false"}, {"hits", "2"}}));
    // A tile without properties, and a GID no tile set has.
    EXPECT_TRUE(vv_tmGetTileProperties(level, 2).empty());
    EXPECT_TRUE(vv_tmGetTileProperties(level, 999).empty());
}

// The group named "Empty" is listed like the other one, and the names come in the same order as
// the groups. A lookup that finds no group or no object gives nullptr, an empty map or an empty
// string, depending on the return type.
TEST_F(TileMapHelpers, ObjectGroupsAndObjects) {
    EXPECT_EQ(vv_tmGetAllObjectGroupNames(level), (std::vector<std::string>{"Objects", "Empty"}));
    std::vector<engine::RefPtr<engine::TMXObjectGroup>> groups = vv_tmGetAllObjectGroups(level);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].get(), vv_tmGetObjectGroup(level, "Objects"));
    EXPECT_EQ(vv_tmGetObjectGroup(level, "Nothing"), nullptr);
    EXPECT_TRUE(vv_tmGetAllObjectGroups(wide).empty());

    // The first object of a name.
    const engine::ValueMap& box = vv_tmGetObject(level, "Objects", "box");
    EXPECT_EQ(vv_tmGetObjectProperties(box, "type"), "Door");
    EXPECT_EQ(vv_tmGetObjectProperties(box, "locked"), "true");
    EXPECT_EQ(vv_tmGetObjectProperties(box, "width"), "30");
    EXPECT_EQ(vv_tmGetObjectProperties(box, "nothing"), "");
    // Both ways to the object must end at the same stored map, not at two equal copies. That is
    // why the addresses are compared, and why box may be held by reference while the map lives.
    EXPECT_EQ(&vv_tmGetObject(vv_tmGetObjectGroup(level, "Objects"), "box"), &box);
    EXPECT_TRUE(vv_tmGetObject(level, "Objects", "nobody").empty());
    EXPECT_TRUE(vv_tmGetObject(level, "Nothing", "box").empty());

    const std::string description = vv_tmGetObjectDescription(level, "Objects", "box");
    EXPECT_EQ(description, vv_tmGetObjectGroup(level, "Objects")->getObjectDescription("box"));
    EXPECT_NE(description.find("Door"), std::string::npos);
    EXPECT_EQ(vv_tmGetObjectDescription(level, "Objects", "nobody"), "");
    EXPECT_EQ(vv_tmGetObjectDescription(level, "Nothing", "box"), "");
    EXPECT_EQ(vv_tmGetObjectDescription(nullptr, "box"), "");
}

// Rectangles here keep the TMX sense, with y counted down from the top of the map. An ellipse is
// described by the rectangle around it.
TEST_F(TileMapHelpers, ObjectShapesInTmxCoordinates) {
    EXPECT_EQ(vv_tmGetObjectRect(level, "Objects", "box"), Rect(10, 20, 30, 40));
    EXPECT_EQ(vv_tmGetObjectEllipse(level, "Objects", "oval"), Rect(5.5f, 6.25f, 8, 4));
    EXPECT_EQ(vv_tmGetObjectTile(level, "Objects", "flag"), Rect(160, 240, 80, 80));
    EXPECT_EQ(vv_tmGetObjectRect(level, "Objects", "nobody"), Rect());

    // Points relative to the object, y down like the object's own position: (100, 50) + (10, -10.5)
    // is 10.5 points above the object.
    EXPECT_EQ(vv_tmGetObjectPolygon(level, "Objects", "tri"),
              (std::vector<Vec2>{{100, 50}, {110, 50}, {110, 39.5f}}));
    EXPECT_EQ(vv_tmGetObjectPolyline(level, "Objects", "path"),
              (std::vector<Vec2>{{4, 8}, {8, 12}, {12, 8}}));
    // "path" is a polyline, and asking for it as a polygon gives nothing: one shape is not
    // converted into the other. An unknown name gives the same empty list.
    EXPECT_TRUE(vv_tmGetObjectPolygon(level, "Objects", "path").empty());
    EXPECT_TRUE(vv_tmGetObjectPolyline(level, "Objects", "nobody").empty());
}

// Points are flipped as map height minus y. For a rectangle the height is taken off too, because
// its origin moves from the top-left corner to the bottom-left one: 720 - 20 - 40 = 660.
TEST_F(TileMapHelpers, TmxRectanglesInEngineCoordinates) {
    // 9 tiles of 80: the map is 720 points high.
    EXPECT_FLOAT_EQ(vv_tmConvertTMXyToStage2Dy(level, 0), 720);
    EXPECT_FLOAT_EQ(vv_tmConvertTMXyToStage2Dy(level, 700), 20);
    EXPECT_EQ(vv_tmConvertTMXRectToStage2DRect(level, Rect(10, 20, 30, 40)), Rect(10, 660, 30, 40));

    // Columns, rows, w and h count tiles, while the expected rectangle is in points.
    struct Case {
        const char* name;
        const engine::TMXTiledMap* map;
        bool fromBottom;  // LD2RT instead of LT2RD
        int col, row, w, h;
        Rect expected;
    };
    // For the 2 x 3 block at (1, 2) the top edge is 2 x 80 = 160 points down and the height is
    // 240, so y is 720 - 160 - 240 = 320. With LD2RT the same numbers start from row 4, so y is
    // 720 - 320 - 240 = 160. On the wide map, (0, 0) with 5 x 2 tiles starts from row 1: 48 - 16 -
    // 32 = 0.
    const Case cases[] = {
        {"top-left tile", level, false, 0, 0, 1, 1, {0, 640, 80, 80}},
        {"bottom-right tile", level, false, 8, 8, 1, 1, {640, 0, 80, 80}},
        {"2 x 3 block", level, false, 1, 2, 2, 3, {80, 320, 160, 240}},
        {"LD2RT of one tile is LT2RD", level, true, 3, 4, 1, 1, {240, 320, 80, 80}},
        // (col, row + h - 1) = (1, 4) as the top-left tile.
        {"LD2RT 2 x 3 block", level, true, 1, 2, 2, 3, {80, 160, 160, 240}},
        // wide.tmx is 48 points high.
        {"wide map tile", wide, false, 4, 1, 1, 1, {128, 16, 32, 16}},
        {"wide map LD2RT", wide, true, 0, 0, 5, 2, {0, 0, 160, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect got = c.fromBottom ? vv_tmGetTileRectLD2RT(c.map, c.col, c.row, c.w, c.h)
                                      : vv_tmGetTileRectLT2RD(c.map, c.col, c.row, c.w, c.h);
        // The sides and positions are whole numbers that a float holds exactly, so no tolerance is
        // needed.
        EXPECT_EQ(got, c.expected);
    }
}

// The helpers called here accept a null map or layer and answer with their empty value. The casts
// give the null argument a definite layer type.
TEST_F(TileMapHelpers, NullMapGivesEmptyValues) {
    EXPECT_EQ(vv_tmGetTiledMapSize(nullptr), Size());
    EXPECT_TRUE(vv_tmGetAllLayers(nullptr).empty());
    EXPECT_TRUE(vv_tmGetLayerTiles(static_cast<const engine::TMXLayer*>(nullptr)).empty());
    EXPECT_EQ(vv_tmGetLayerTileGID(static_cast<const engine::TMXLayer*>(nullptr), 0, 0), 0u);
    EXPECT_TRUE(vv_tmGetTiledMapProperties(nullptr).empty());
    EXPECT_TRUE(vv_tmGetTileProperties(nullptr, 1).empty());
    EXPECT_TRUE(vv_tmGetAllObjectGroupNames(nullptr).empty());
    // A null map counts as 0 points high, so the flip gives 0 - 5 = -5 instead of 0.
    EXPECT_FLOAT_EQ(vv_tmConvertTMXyToStage2Dy(nullptr, 5), -5);
}

}  // namespace
