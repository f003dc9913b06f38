/*
 * Presents one layer of a shared, immutable TmxMap as a scene node. The node stores the map
 * pointer and an index, and its accessors look the layer up through them instead of copying tiles.
 * Queries by tile coordinate pass through tileIndex, which turns floats into a checked column and
 * row.
 */
#include "engine/tilemap/TMXLayer.h"

#include <algorithm>

namespace engine {

TMXLayer* TMXLayer::create(std::shared_ptr<const TmxMap> map, std::size_t index) {
    // The index has to be checked here because layer() subscripts the vector without a bounds
    // check.
    if (!map || index >= map->layers.size()) return nullptr;
    return createAutoreleased<TMXLayer>(std::move(map), index);
}

TMXLayer::TMXLayer(std::shared_ptr<const TmxMap> map, std::size_t index) : map_(std::move(map)), index_(index) {}

bool TMXLayer::init() {
    setName(layer().name);
    setContentSize({static_cast<float>(layer().width * map_->tileWidth),
                    static_cast<float>(layer().height * map_->tileHeight)});
    return true;
}

Size TMXLayer::getLayerSize() const {
    return {static_cast<float>(layer().width), static_cast<float>(layer().height)};
}

// Fractions are dropped after the range test: in a layer 10 tiles wide, x = 9.9 gives column 9,
// while 10.0 and -0.5 are refused. On false, column and row are left untouched.
bool TMXLayer::tileIndex(const Vec2& tileCoord, int& column, int& row) const {
    // Compared as floats first: a NaN or a huge coordinate never reaches the integer conversion.
    if (!(tileCoord.x >= 0 && tileCoord.x < static_cast<float>(layer().width) && tileCoord.y >= 0 &&
          tileCoord.y < static_cast<float>(layer().height))) {
        return false;
    }
    column = static_cast<int>(tileCoord.x);
    row = static_cast<int>(tileCoord.y);
    return true;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoord) const {
    int column = 0, row = 0;
    return tileIndex(tileCoord, column, row) ? layer().gidAt(column, row) : 0;
}

std::uint8_t TMXLayer::getTileFlagsAt(const Vec2& tileCoord) const {
    int column = 0, row = 0;
    return tileIndex(tileCoord, column, row) ? layer().flagsAt(column, row) : 0;
}

const TmxTileSet* TMXLayer::getTileSet() const {
    const std::vector<std::uint32_t>& gids = layer().gids;
    // Later tiles may come from other sets; they are not looked at. The result points into the
    // shared map data, and is also null when no set covers the GID found.
    auto first = std::find_if(gids.begin(), gids.end(), [](std::uint32_t gid) { return gid != 0; });
    return first == gids.end() ? nullptr : map_->tileSetForGid(*first);
}

}  // namespace engine
