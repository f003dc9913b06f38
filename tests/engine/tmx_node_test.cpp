// The tile-map nodes over real TMX files from tests/data/tmx/: TMXTiledMap with its TMXLayer children
// and object groups, tile queries at and beyond the layer's edges, and refused files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using engine::Value;
using testing::HasSubstr;
namespace Flag = engine::TmxTileFlag;

const std::string kDir = PROJECT_TEST_DATA_DIR "/tmx/";
// Row by row from the top, five to a row, so the tile at column c and row r is entry r * 5 + c.
const std::vector<std::uint32_t> kGroundGids = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 11, 0, 14, 3, 4, 5, 6, 12};

// Autoreleased nodes of a test are freed before the next one.
class TileMapNodes : public testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(TileMapNodes, MapNodeGivesSizesLayersAndTileProperties) {
    // The map is autoreleased, so this plain pointer stays good until TearDown drains the pool.
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kDir + "encoding_zlib.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), engine::Size(5, 4));
    EXPECT_EQ(map->getTileSize(), engine::Size(32, 16));
    // 5 tiles of 32 across and 4 tiles of 16 down.
    EXPECT_EQ(map->getContentSize(), engine::Size(160, 64));
    EXPECT_EQ(map->getProperty("RedSquareTag").asInt(), 20);
    EXPECT_TRUE(map->getProperty("missing").isNull());

    // The layers are the map's children, in file order, named after the layer.
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getChildren()[0], map->getLayer("Ground"));
    EXPECT_EQ(map->getChildren()[1], map->getChildByName("Items"));
    EXPECT_EQ(map->getLayer("Nothing"), nullptr);

    engine::TMXLayer* ground = map->getLayer("Ground");
    EXPECT_EQ(ground->getLayerName(), "Ground");
    EXPECT_EQ(ground->getLayerSize(), engine::Size(5, 4));
    EXPECT_EQ(ground->getContentSize(), engine::Size(160, 64));
    EXPECT_EQ(ground->getTiles(), kGroundGids);
    EXPECT_EQ(ground->getTileGIDAt({4, 2}), 14u);    // column 4, row 2 from the top
    // Both parts drop to 3, which is entry 3 * 5 + 3 = 18 of kGroundGids, a 6. The next check
    // reads the flags of the same cell.
    EXPECT_EQ(ground->getTileGIDAt({3.9f, 3.5f}), 6u);  // fractions dropped; flags masked off
    EXPECT_EQ(ground->getTileFlagsAt({3, 3}), Flag::Horizontal | Flag::Vertical | Flag::Diagonal);
    EXPECT_EQ(ground->getProperty("colour").asString(), "3");
    // Comparing addresses shows that the layer points at the map's own tile set data, not at a
    // copy.
    EXPECT_EQ(ground->getTileSet(), &map->getMapData().tileSets[0]);
    EXPECT_EQ(map->getLayer("Items")->getTileSet(), &map->getMapData().tileSets[1]);  // first tile is 9

    // A flipped GID finds the same tile; an unknown GID or a tile without properties gives an empty map.
    EXPECT_EQ(valueAt(map->getPropertiesForGID(3 | 0x80000000u), "Type").asString(), "RedSquareTag");
    // GID 4 belongs to a tile set but has no properties, while 999 is beyond both sets; callers
    // get the same empty map for either.
    EXPECT_TRUE(map->getPropertiesForGID(4).empty());
    EXPECT_TRUE(map->getPropertiesForGID(999).empty());
}

TEST_F(TileMapNodes, TileQueriesOutsideTheLayerGiveNoTile) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kDir + "encoding_csv.tmx");
    ASSERT_TRUE(map);
    engine::TMXLayer* ground = map->getLayer("Ground");
    // NaN fails each ordered comparison, and a float of 1e30 does not fit an int, so converting it
    // would be undefined behaviour. Both have to be ruled out while the coordinate is still a
    // float.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    // Column 5 and row 4 are the first ones past a 5 x 4 layer. The -0.5 matters because dropping
    // its fraction first would turn it into the valid row 0.
    for (engine::Vec2 coord : {engine::Vec2(-1, 0), engine::Vec2(0, -0.5f), engine::Vec2(5, 0), engine::Vec2(0, 4),
                               engine::Vec2(nan, 0), engine::Vec2(0, huge), engine::Vec2(-huge, 0)}) {
        EXPECT_EQ(ground->getTileGIDAt(coord), 0u) << coord.x << "," << coord.y;
        EXPECT_EQ(ground->getTileFlagsAt(coord), 0u);
    }
}

TEST_F(TileMapNodes, LayerOutlivesItsMap) {
    engine::RefPtr<engine::TMXLayer> layer;
    {
        // This reference keeps the map alive through the drain below, so it goes away at the end
        // of the block and not earlier.
        engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::create(kDir + "encoding_csv.tmx"));
        ASSERT_TRUE(map);
        // Takes a reference of the test's own. Removing the children then drops the one held by
        // the map, and the drain drops those held by the pool, so the layer must live on this one
        // alone.
        layer = map->getLayer("Items");
        map->removeAllChildren();
        engine::AutoreleasePool::current().drain();
    }
    // Column 1, row 1 is entry 1 * 5 + 1 = 6 of the Items layer. Reading it shows that the layer
    // does not depend on data that went away with the map.
    EXPECT_EQ(layer->getTileGIDAt({1, 1}), 9u);
}

TEST_F(TileMapNodes, ObjectGroupsAreFoundByName) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kDir + "objects.tmx");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    EXPECT_EQ(map->getObjectGroups()[0].get(), map->getObjectGroup("Shapes"));
    EXPECT_EQ(map->getObjectGroup("Shapes")->getObjects().size(), 7u);
    EXPECT_TRUE(map->getObjectGroup("Empty")->getObjects().empty());
    // A group that exists without objects is a real group with an empty list; a name that is not
    // there gives null, so callers must check before using the result.
    EXPECT_EQ(map->getObjectGroup("Missing"), nullptr);
}

TEST_F(TileMapNodes, RefusedFileGivesNullAndSaysWhy) {
    // The capture is ended before the first check, so that failure messages of the checks
    // themselves still reach the console. GoogleTest allows one stderr capture at a time, which is
    // why the second case starts a new one.
    testing::internal::CaptureStderr();
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kDir + "hostile_short_csv.tmx");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(map, nullptr);
    EXPECT_THAT(log, HasSubstr("engine: cannot load tile map"));
    EXPECT_THAT(log, HasSubstr("hostile_short_csv.tmx: layer \"Ground\": CSV data holds 19 tiles, 20 expected"));

    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::TMXTiledMap::create(kDir + "no_such_map.tmx"), nullptr);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("no_such_map.tmx: no such file"));
}

}  // namespace
