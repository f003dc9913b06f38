// Tile-map helpers over TMXTiledMap, TMXLayer and TMXObjectGroup; see TileMapHelpers.h.
#include "framework/util/TileMapHelpers.h"

#include "framework/core/SaturatingTruncate.h"

namespace {

// Shared empty results behind the reference-returning getters. Lookups run in chains: an overload
// taking names finds the layer or group through the map, then hands that pointer, null when
// nothing was found, to the overload taking the node, which is where null turns into an empty
// value. These two live for the whole program, so a returned reference to them stays valid.
const engine::ValueMap kNoObject;
const std::vector<std::uint32_t> kNoTiles;

VVStringMap textsOf(const engine::ValueMap& values) {
    VVStringMap texts;
    // Each value is flattened to its text form, so the caller gets an independent string map
    // ordered by key and can keep it after the map node is gone.
    for (const auto& [key, value] : values) texts.emplace(key, value.asString());
    return texts;
}

float mapHeightInPoints(const engine::TMXTiledMap* map) {
    // The map size counts tiles and the tile size is in points, so 10 rows of 32-point tiles give
    // 320. Without a map the height is 0, and a y converted against it simply changes sign.
    return map ? map->getMapSize().height * map->getTileSize().height : 0;
}

engine::Rect rectOf(const engine::ValueMap& object) {
    // The four numbers are taken as stored, with y still measured downwards from the top. The
    // shared empty object has none of these keys and so gives a zero rectangle.
    return {engine::valueAt(object, "x").asFloat(), engine::valueAt(object, "y").asFloat(),
            engine::valueAt(object, "width").asFloat(), engine::valueAt(object, "height").asFloat()};
}

// The object's position plus each {"x", "y"} point of the list under key.
std::vector<engine::Vec2> pointsOf(const engine::ValueMap& object, const char* key) {
    // Points are stored relative to the object, so its position is added to each one. An object at
    // (100, 50) with the points (0, 0) and (20, -10) gives (100, 50) and (120, 40).
    const engine::Vec2 at(engine::valueAt(object, "x").asFloat(), engine::valueAt(object, "y").asFloat());
    std::vector<engine::Vec2> points;
    for (const engine::Value& point : engine::valueAt(object, key).asVector()) {
        const engine::ValueMap& p = point.asMap();
        points.push_back(at +
                         engine::Vec2(engine::valueAt(p, "x").asFloat(), engine::valueAt(p, "y").asFloat()));
    }
    return points;
}

}  // namespace

// [SECTION] Map and layers

engine::Size vv_tmGetTiledMapSize(const engine::TMXTiledMap* map) {
    return map ? map->getMapSize() : engine::Size();
}
engine::Size vv_tmGetTileSize(const engine::TMXTiledMap* map) {
    return map ? map->getTileSize() : engine::Size();
}

std::vector<engine::TMXLayer*> vv_tmGetAllLayers(const engine::TMXTiledMap* map) {
    std::vector<engine::TMXLayer*> layers;
    if (!map) return layers;
    for (engine::Node* child : map->getChildren()) {
        // Children that are not tile layers fail the cast and are skipped. The pointers are plain
        // ones that retain nothing, so they must not be used after the map has dropped its layers.
        if (auto* layer = dynamic_cast<engine::TMXLayer*>(child)) layers.push_back(layer);
    }
    return layers;
}

std::vector<std::string> vv_tmGetAllLayerNames(const engine::TMXTiledMap* map) {
    std::vector<std::string> names;
    // Built from the layer list itself, so the name at an index belongs to the layer at the same
    // index there.
    for (const engine::TMXLayer* layer : vv_tmGetAllLayers(map)) names.push_back(layer->getLayerName());
    return names;
}

engine::TMXLayer* vv_tmGetLayer(const engine::TMXTiledMap* map, const std::string& name) {
    return map ? map->getLayer(name) : nullptr;
}

const engine::TmxTileSet* vv_tmGetLayerTileSet(const engine::TMXTiledMap* map, const std::string& name) {
    const engine::TMXLayer* layer = vv_tmGetLayer(map, name);
    return layer ? layer->getTileSet() : nullptr;
}

engine::Size vv_tmGetLayerSize(const engine::TMXTiledMap* map, const std::string& name) {
    const engine::TMXLayer* layer = vv_tmGetLayer(map, name);
    return layer ? layer->getLayerSize() : engine::Size();
}

// [SECTION] Tiles

const std::vector<std::uint32_t>& vv_tmGetLayerTiles(const engine::TMXLayer* layer) {
    // Both branches are const lvalues of the same type, so the conditional yields a reference
    // without copying. A temporary empty vector in place of kNoTiles would force a copy and leave
    // the caller with a dangling reference.
    return layer ? layer->getTiles() : kNoTiles;
}

const std::vector<std::uint32_t>& vv_tmGetLayerTiles(const engine::TMXTiledMap* map,
                                                     const std::string& name) {
    return vv_tmGetLayerTiles(vv_tmGetLayer(map, name));
}

std::uint32_t vv_tmGetLayerTileGID(const engine::TMXLayer* layer, int col, int row) {
    if (!layer) return 0;
    // A cell outside the layer's own size is empty: without the column check it would wrap into the
    // next row of a layer narrower than its map.
    const engine::Size size = layer->getLayerSize();
    // Layer sizes are floats, so they are cut to whole tiles before being compared with the
    // integer column and row.
    const long long width = vv::saturatingTruncate(size.width), height = vv::saturatingTruncate(size.height);
    if (col < 0 || row < 0 || col >= width || row >= height) return 0;
    // The row is widened before the multiplication so that a large row times the width cannot
    // overflow int. Column 3, row 2 in a layer 10 wide is index 23.
    const long long index = col + static_cast<long long>(row) * width;
    const std::vector<std::uint32_t>& tiles = layer->getTiles();
    // The array is checked separately from the layer size, because a tile array shorter than width
    // x height would otherwise be read past its end.
    return index < static_cast<long long>(tiles.size()) ? tiles[static_cast<std::size_t>(index)] : 0;
}

std::uint32_t vv_tmGetLayerTileGID(const engine::TMXTiledMap* map, const std::string& name, int col,
                                   int row) {
    return vv_tmGetLayerTileGID(vv_tmGetLayer(map, name), col, row);
}

// [SECTION] Properties

VVStringMap vv_tmGetTiledMapProperties(const engine::TMXTiledMap* map) {
    return map ? textsOf(map->getProperties()) : VVStringMap();
}

VVStringMap vv_tmGetLayerProperties(const engine::TMXLayer* layer) {
    return layer ? textsOf(layer->getProperties()) : VVStringMap();
}

VVStringMap vv_tmGetLayerProperties(const engine::TMXTiledMap* map, const std::string& name) {
    return vv_tmGetLayerProperties(vv_tmGetLayer(map, name));
}

VVStringMap vv_tmGetObjectGroupProperties(const engine::TMXTiledMap* map, const std::string& groupName) {
    const engine::TMXObjectGroup* group = vv_tmGetObjectGroup(map, groupName);
    return group ? textsOf(group->getProperties()) : VVStringMap();
}

VVStringMap vv_tmGetTileProperties(const engine::TMXTiledMap* map, std::uint32_t gid) {
    return map ? textsOf(map->getPropertiesForGID(gid)) : VVStringMap();
}

// [SECTION] Object groups and objects

engine::TMXObjectGroup* vv_tmGetObjectGroup(const engine::TMXTiledMap* map, const std::string& name) {
    return map ? map->getObjectGroup(name) : nullptr;
}

std::vector<engine::RefPtr<engine::TMXObjectGroup>> vv_tmGetAllObjectGroups(const engine::TMXTiledMap* map) {
    // Unlike the layer list, this one holds references, so the groups in it outlive the map for as
    // long as the caller keeps the list.
    return map ? map->getObjectGroups() : std::vector<engine::RefPtr<engine::TMXObjectGroup>>();
}

std::vector<std::string> vv_tmGetAllObjectGroupNames(const engine::TMXTiledMap* map) {
    std::vector<std::string> names;
    for (const auto& group : vv_tmGetAllObjectGroups(map)) names.push_back(group->getGroupName());
    return names;
}

const engine::ValueMap& vv_tmGetObject(const engine::TMXObjectGroup* group, const std::string& name) {
    // Returned by reference as with the tiles: a found object's map belongs to the group, so the
    // reference must not outlive it. Copy the map to keep it longer.
    return group ? group->getObject(name) : kNoObject;
}

const engine::ValueMap& vv_tmGetObject(const engine::TMXTiledMap* map, const std::string& groupName,
                                       const std::string& name) {
    return vv_tmGetObject(vv_tmGetObjectGroup(map, groupName), name);
}

std::string vv_tmGetObjectProperties(const engine::ValueMap& objectMap, const std::string& key) {
    return engine::valueAt(objectMap, key).asString();
}

std::string vv_tmGetObjectDescription(const engine::TMXObjectGroup* group, const std::string& name) {
    return group ? group->getObjectDescription(name) : std::string();
}

std::string vv_tmGetObjectDescription(const engine::TMXTiledMap* map, const std::string& groupName,
                                      const std::string& name) {
    return vv_tmGetObjectDescription(vv_tmGetObjectGroup(map, groupName), name);
}

// [SECTION] Object shapes

engine::Rect vv_tmGetObjectRect(const engine::TMXTiledMap* map, const std::string& group,
                                const std::string& name) {
    return rectOf(vv_tmGetObject(map, group, name));
}

engine::Rect vv_tmGetObjectEllipse(const engine::TMXTiledMap* map, const std::string& group,
                                   const std::string& name) {
    // An ellipse is described by its bounding rectangle, and nothing in the result tells it from a
    // plain rectangle.
    return vv_tmGetObjectRect(map, group, name);
}

engine::Rect vv_tmGetObjectTile(const engine::TMXTiledMap* map, const std::string& group,
                                const std::string& name) {
    return vv_tmGetObjectRect(map, group, name);
}

std::vector<engine::Vec2> vv_tmGetObjectPolygon(const engine::TMXTiledMap* map, const std::string& group,
                                                const std::string& name) {
    // Polygons and polylines differ only in the key their points are stored under. An object
    // without that key gives an empty list.
    return pointsOf(vv_tmGetObject(map, group, name), "points");
}

std::vector<engine::Vec2> vv_tmGetObjectPolyline(const engine::TMXTiledMap* map, const std::string& group,
                                                 const std::string& name) {
    return pointsOf(vv_tmGetObject(map, group, name), "polylinePoints");
}

// [SECTION] TMX to engine coordinates

float vv_tmConvertTMXyToStage2Dy(const engine::TMXTiledMap* map, float y) {
    // Meant for a single point, which has no height to take into account. In a map 320 points
    // high, y 50 from the top becomes 270 from the bottom.
    return mapHeightInPoints(map) - y;
}

engine::Rect vv_tmConvertTMXRectToStage2DRect(const engine::TMXTiledMap* map, const engine::Rect& rect) {
    // The origin moves from the top left corner to the bottom left one, so the height is added
    // before flipping. In a map 320 points high, a rectangle at y 64 with height 32 ends at 96
    // from the top, and its new y is 224.
    return {rect.origin.x, mapHeightInPoints(map) - (rect.origin.y + rect.size.height), rect.size.width,
            rect.size.height};
}

engine::Rect vv_tmGetTileRectLT2RD(const engine::TMXTiledMap* map, int col, int row, int w, int h) {
    const engine::Size tile = vv_tmGetTileSize(map);
    // With 32-point tiles and 10 rows, column 2, row 1 and a block of 3 x 2 tiles give the TMX
    // rectangle (64, 32, 96, 64), which converts to (64, 224, 96, 64). Column, row and block size
    // are not checked against the map, so a block may reach beyond its edges.
    const engine::Rect tmx(static_cast<float>(col) * tile.width, static_cast<float>(row) * tile.height,
                           static_cast<float>(w) * tile.width, static_cast<float>(h) * tile.height);
    return vv_tmConvertTMXRectToStage2DRect(map, tmx);
}

engine::Rect vv_tmGetTileRectLD2RT(const engine::TMXTiledMap* map, int col, int row, int w, int h) {
    return vv_tmGetTileRectLT2RD(map, col, row + h - 1, w, h);
}
