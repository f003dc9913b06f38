// A tile layer of a loaded tile map, as a child node of its TMXTiledMap: name, size in tiles, GIDs with
// flip flags masked off (flags kept beside them), properties and the layer's tile set.
//
// Tile coordinates count columns from the left and rows from the top. The node's content size is the
// layer size times the map's tile size; it draws nothing (tile drawing would be its draw()). Shares the
// map's data, so a layer stays valid when detached from its map. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tilemap/TmxMap.h"

namespace engine {

class TMXLayer : public Node {
public:
    // The layer at that index of map.layers.
    static TMXLayer* create(std::shared_ptr<const TmxMap> map, std::size_t index);
    TMXLayer(std::shared_ptr<const TmxMap> map, std::size_t index);  // use create()
    bool init() override;

    const std::string& getLayerName() const { return layer().name; }
    Size getLayerSize() const;  // in tiles
    // The GID at (column, row) with fractions dropped, flags masked off; 0 for no tile or outside.
    std::uint32_t getTileGIDAt(const Vec2& tileCoord) const;
    // The TmxTileFlag bits of that tile; 0 outside the layer.
    std::uint8_t getTileFlagsAt(const Vec2& tileCoord) const;
    // The layer's GIDs (not a copy): row by row from the top, getLayerSize().width per row.
    const std::vector<std::uint32_t>& getTiles() const { return layer().gids; }
    const ValueMap& getProperties() const { return layer().properties; }
    // The named property, or the null value.
    Value getProperty(const std::string& name) const { return valueAt(layer().properties, name); }
    // The tile set of the layer's first tile (in row order), or null for an empty layer.
    const TmxTileSet* getTileSet() const;
    const TmxLayer& getLayerData() const { return layer(); }

private:
    const TmxLayer& layer() const { return map_->layers[index_]; }
    // Column and row of a tile coordinate, or false when it lies outside the layer.
    bool tileIndex(const Vec2& tileCoord, int& column, int& row) const;

    std::shared_ptr<const TmxMap> map_;
    std::size_t index_;
};

}  // namespace engine
