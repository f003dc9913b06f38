// The plain data of a Tiled TMX map as the reader (TmxReader.h) produces it: map size and tile size,
// tile sets with their first GIDs and per-tile properties, tile layers with their GIDs (flip flags
// masked off and kept beside them), object groups with their objects, and properties as Values.
//
// Coordinates are Tiled's: tile (0, 0) is the top-left tile, object positions are pixels from the
// map's top-left corner with y growing downwards. Depends on engine/base/Value.h only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// A raw GID carries flip flags in its top four bits; the rest is the tile's global id.
inline constexpr std::uint32_t kTmxGidMask = 0x0FFFFFFFu;

// Flip flags of one tile: the top four bits of its raw GID, shifted down to the low four bits.
namespace TmxTileFlag {
inline constexpr std::uint8_t HexRotation = 0x1;  // raw bit 0x10000000: hexagonal 120° rotation
inline constexpr std::uint8_t Diagonal = 0x2;     // raw bit 0x20000000: anti-diagonal flip
inline constexpr std::uint8_t Vertical = 0x4;     // raw bit 0x40000000
inline constexpr std::uint8_t Horizontal = 0x8;   // raw bit 0x80000000
}  // namespace TmxTileFlag

enum class TmxOrientation { Orthogonal, Isometric, Staggered, Hexagonal };

struct TmxTileSet {
    std::uint32_t firstGid = 0;
    std::uint32_t tileCount = 0;  // GIDs firstGid .. firstGid + tileCount - 1 belong to this set
    std::string name;
    std::string source;           // the .tsx path as the map names it; "" for an embedded set
    int tileWidth = 0, tileHeight = 0, spacing = 0, margin = 0, columns = 0;
    std::string imageSource;      // resolved against the folder of the file that names it; "" if none
    int imageWidth = 0, imageHeight = 0;
    ValueMap properties;
    std::map<std::uint32_t, ValueMap> tileProperties;  // by local tile id (GID - firstGid)
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;  // in tiles
    float opacity = 1;
    bool visible = true;
    float offsetX = 0, offsetY = 0;  // pixels
    ValueMap properties;
    std::vector<std::uint32_t> gids;  // width × height, row by row from the top; 0 = no tile
    std::vector<std::uint8_t> flags;  // TmxTileFlag bits, one entry per gid

    // The GID at column x, row y (from the top), or 0 outside the layer.
    std::uint32_t gidAt(int x, int y) const;
    std::uint8_t flagsAt(int x, int y) const;
};

enum class TmxObjectShape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };

struct TmxPoint {
    double x = 0, y = 0;
    bool operator==(const TmxPoint&) const = default;
};

struct TmxObject {
    int id = 0;
    std::string name;
    std::string type;  // the "class" attribute, or "type" as older Tiled versions write it
    TmxObjectShape shape = TmxObjectShape::Rectangle;
    double x = 0, y = 0, width = 0, height = 0, rotation = 0;  // pixels; rotation in degrees, clockwise
    bool visible = true;
    std::uint32_t gid = 0;       // tile objects: flags masked off
    std::uint8_t gidFlags = 0;   // TmxTileFlag bits of a tile object
    std::vector<TmxPoint> points;  // polygon and polyline points, relative to (x, y)
    std::string text;            // text objects
    ValueMap properties;
};

struct TmxObjectGroup {
    std::string name;
    float opacity = 1;
    bool visible = true;
    float offsetX = 0, offsetY = 0;
    ValueMap properties;
    std::vector<TmxObject> objects;  // in file order
};

struct TmxMap {
    TmxOrientation orientation = TmxOrientation::Orthogonal;
    int width = 0, height = 0;          // in tiles; for an infinite map the bounds of its chunks
    int tileWidth = 0, tileHeight = 0;  // pixels
    bool infinite = false;
    // Infinite maps: the Tiled tile coordinates of layer tile (0, 0), the top-left corner of all chunks.
    int originX = 0, originY = 0;
    ValueMap properties;
    std::vector<TmxTileSet> tileSets;          // ascending first GID
    std::vector<TmxLayer> layers;              // file order, group layers flattened
    std::vector<TmxObjectGroup> objectGroups;  // file order, group layers flattened

    // The tile set whose GID range holds gid (flags masked off), or null.
    const TmxTileSet* tileSetForGid(std::uint32_t gid) const;
    // The properties of the tile with that GID, or null when it has none.
    const ValueMap* tilePropertiesForGid(std::uint32_t gid) const;
    const TmxLayer* findLayer(std::string_view name) const;
    const TmxObjectGroup* findObjectGroup(std::string_view name) const;
};

const char* toString(TmxOrientation orientation);
const char* toString(TmxObjectShape shape);

}  // namespace engine
