// Tile-map helpers: thin functions over the engine's TMX map node that hand out layers, tile GIDs,
// properties as plain string maps, object shapes, and rectangles converted from TMX coordinates (origin
// top left, y down) to the engine's (origin bottom left, y up).
//
// GIDs of a layer run row by row from the top row, layer-width values per row: column c, row r is at
// c + r x width. Property values are given in their text form (engine::Value::asString). The map height
// in points is its height in tiles x the tile height. Object shapes are in TMX coordinates, as stored.
// A null map, layer or group, or a name that finds nothing, gives the empty or zero value.
// Depends on engine/tilemap. Engine thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"

using VVStringMap = std::map<std::string, std::string>;

// [SECTION] Map and layers
engine::Size vv_tmGetTiledMapSize(const engine::TMXTiledMap* map);  // in tiles
engine::Size vv_tmGetTileSize(const engine::TMXTiledMap* map);      // in points
// The map's children that are tile layers, in child order, and their names.
std::vector<engine::TMXLayer*> vv_tmGetAllLayers(const engine::TMXTiledMap* map);
std::vector<std::string> vv_tmGetAllLayerNames(const engine::TMXTiledMap* map);
engine::TMXLayer* vv_tmGetLayer(const engine::TMXTiledMap* map, const std::string& name);
const engine::TmxTileSet* vv_tmGetLayerTileSet(const engine::TMXTiledMap* map, const std::string& name);
engine::Size vv_tmGetLayerSize(const engine::TMXTiledMap* map, const std::string& name);  // in tiles

// [SECTION] Tiles
// The layer's GID array itself (not a copy); an empty one without a layer.
const std::vector<std::uint32_t>& vv_tmGetLayerTiles(const engine::TMXLayer* layer);
const std::vector<std::uint32_t>& vv_tmGetLayerTiles(const engine::TMXTiledMap* map, const std::string& name);
// The GID at col + row x layer width (the width truncated to an integer); 0 when that index is outside
// the array.
std::uint32_t vv_tmGetLayerTileGID(const engine::TMXLayer* layer, int col, int row);
std::uint32_t vv_tmGetLayerTileGID(const engine::TMXTiledMap* map, const std::string& name, int col, int row);

// [SECTION] Properties
VVStringMap vv_tmGetTiledMapProperties(const engine::TMXTiledMap* map);
VVStringMap vv_tmGetLayerProperties(const engine::TMXLayer* layer);
VVStringMap vv_tmGetLayerProperties(const engine::TMXTiledMap* map, const std::string& name);
VVStringMap vv_tmGetObjectGroupProperties(const engine::TMXTiledMap* map, const std::string& groupName);
// The properties of the tile with that GID; empty when it has none.
VVStringMap vv_tmGetTileProperties(const engine::TMXTiledMap* map, std::uint32_t gid);

// [SECTION] Object groups and objects
engine::TMXObjectGroup* vv_tmGetObjectGroup(const engine::TMXTiledMap* map, const std::string& name);
// Every group, each retained by the list.
std::vector<engine::RefPtr<engine::TMXObjectGroup>> vv_tmGetAllObjectGroups(const engine::TMXTiledMap* map);
std::vector<std::string> vv_tmGetAllObjectGroupNames(const engine::TMXTiledMap* map);
// The value map of the first object with that name.
const engine::ValueMap& vv_tmGetObject(const engine::TMXObjectGroup* group, const std::string& name);
const engine::ValueMap& vv_tmGetObject(const engine::TMXTiledMap* map, const std::string& groupName,
                                       const std::string& name);
// The text form of one value of an object ("" when it has none).
std::string vv_tmGetObjectProperties(const engine::ValueMap& objectMap, const std::string& key);
// The engine's one-line description of the first object with that name; "" when there is none.
std::string vv_tmGetObjectDescription(const engine::TMXObjectGroup* group, const std::string& name);
std::string vv_tmGetObjectDescription(const engine::TMXTiledMap* map, const std::string& groupName,
                                      const std::string& name);

// [SECTION] Object shapes, in TMX coordinates
// The rectangle of the object's "x", "y", "width" and "height"; ellipses and tile objects likewise.
engine::Rect vv_tmGetObjectRect(const engine::TMXTiledMap* map, const std::string& group,
                                const std::string& name);
engine::Rect vv_tmGetObjectEllipse(const engine::TMXTiledMap* map, const std::string& group,
                                   const std::string& name);
engine::Rect vv_tmGetObjectTile(const engine::TMXTiledMap* map, const std::string& group,
                                const std::string& name);
// The polygon's (polyline's) points: each the object's position + the point, both in TMX coordinates.
std::vector<engine::Vec2> vv_tmGetObjectPolygon(const engine::TMXTiledMap* map, const std::string& group,
                                                const std::string& name);
std::vector<engine::Vec2> vv_tmGetObjectPolyline(const engine::TMXTiledMap* map, const std::string& group,
                                                 const std::string& name);

// [SECTION] TMX to engine coordinates
// Map height in points - y.
float vv_tmConvertTMXyToStage2Dy(const engine::TMXTiledMap* map, float y);
// The same rectangle with y := map height in points - (y + height).
engine::Rect vv_tmConvertTMXRectToStage2DRect(const engine::TMXTiledMap* map, const engine::Rect& rect);
// The block of w x h tiles whose top-left tile is (col, row), rows counted from the top, in engine
// coordinates: the TMX rectangle (col x tile width, row x tile height, w x tile width, h x tile height)
// converted.
engine::Rect vv_tmGetTileRectLT2RD(const engine::TMXTiledMap* map, int col, int row, int w, int h);
// vv_tmGetTileRectLT2RD(map, col, row + h - 1, w, h).
engine::Rect vv_tmGetTileRectLD2RT(const engine::TMXTiledMap* map, int col, int row, int w, int h);
