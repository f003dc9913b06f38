/*
 * Answers lookups on the plain map data: tiles by position, tile sets and properties by GID,
 * layers and groups by name. Tile properties are found in two steps, first the set that owns the
 * GID, then the local id within it. Returned pointers refer to elements inside the map, so they
 * last only while it and its containers stay unchanged.
 */
#include "engine/tilemap/TmxMap.h"

#include <algorithm>

namespace engine {

std::uint32_t TmxLayer::gidAt(int x, int y) const {
    // Without the x test, x == width would silently read the first tile of the next row.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // In a layer 10 tiles wide, (3, 2) is entry 2 * 10 + 3 = 23. Widening before the
    // multiplication keeps it from overflowing int.
    return gids[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::uint8_t TmxLayer::flagsAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return flags[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

const TmxTileSet* TmxMap::tileSetForGid(std::uint32_t gid) const {
    // Tiled's rule: a GID belongs to the set with the highest first GID not above it.
    auto after = std::upper_bound(tileSets.begin(), tileSets.end(), gid,
                                  [](std::uint32_t g, const TmxTileSet& set) { return g < set.firstGid; });
    // The search relies on tileSets being sorted by first GID. GID 0 means no tile and is refused
    // even if a set starts at 0.
    if (gid == 0 || after == tileSets.begin()) return nullptr;
    const TmxTileSet& set = *std::prev(after);
    // GIDs can fall in a gap between sets: with sets starting at 1 (4 tiles) and 10, GID 7 picks
    // the first set, but 7 - 1 = 6 is not below 4, so the result is null. The unsigned subtraction
    // cannot wrap, since firstGid is not above gid.
    return gid - set.firstGid < set.tileCount ? &set : nullptr;
}

const ValueMap* TmxMap::tilePropertiesForGid(std::uint32_t gid) const {
    const TmxTileSet* set = tileSetForGid(gid);
    if (!set) return nullptr;
    auto it = set->tileProperties.find(gid - set->firstGid);
    return it == set->tileProperties.end() ? nullptr : &it->second;
}

const TmxLayer* TmxMap::findLayer(std::string_view name) const {
    // Names need not be unique; the first match in file order wins.
    auto it = std::find_if(layers.begin(), layers.end(), [&](const TmxLayer& l) { return l.name == name; });
    return it == layers.end() ? nullptr : &*it;
}

const TmxObjectGroup* TmxMap::findObjectGroup(std::string_view name) const {
    auto it = std::find_if(objectGroups.begin(), objectGroups.end(),
                           [&](const TmxObjectGroup& g) { return g.name == name; });
    return it == objectGroups.end() ? nullptr : &*it;
}

const char* toString(TmxOrientation orientation) {
    switch (orientation) {
        case TmxOrientation::Orthogonal: return "orthogonal";
        case TmxOrientation::Isometric: return "isometric";
        case TmxOrientation::Staggered: return "staggered";
        case TmxOrientation::Hexagonal: return "hexagonal";
    }
    // Reached only for a value outside the enumerators, so callers still get a valid string.
    return "";
}

const char* toString(TmxObjectShape shape) {
    switch (shape) {
        case TmxObjectShape::Rectangle: return "rectangle";
        case TmxObjectShape::Ellipse: return "ellipse";
        case TmxObjectShape::Point: return "point";
        case TmxObjectShape::Polygon: return "polygon";
        case TmxObjectShape::Polyline: return "polyline";
        case TmxObjectShape::Tile: return "tile";
        case TmxObjectShape::Text: return "text";
    }
    return "";
}

}  // namespace engine
