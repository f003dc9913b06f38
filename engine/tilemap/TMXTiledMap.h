// A Tiled TMX map as a node: map size in tiles, tile size, properties, per-tile properties by GID,
// object groups, and one TMXLayer child per tile layer (named after it, local z = its place in the
// file, so child order is file order).
//
// The node's content size is the map size times the tile size; it draws nothing itself. Reading and
// its limits are TmxReader's (TmxReader.h). Depends on the scene graph, engine/tilemap and the log.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TmxMap.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    // Loads a TMX file; null, with a logged line saying why, when the file is refused. Warnings about
    // leniently read parts are logged too.
    static TMXTiledMap* create(const std::string& file);
    // Wraps a map already read.
    static TMXTiledMap* createWithMap(TmxMap map);
    explicit TMXTiledMap(std::shared_ptr<const TmxMap> map);  // use create()
    bool init() override;

    Size getMapSize() const;   // in tiles
    Size getTileSize() const;  // in points
    TmxOrientation getMapOrientation() const { return map_->orientation; }
    // The first tile layer with that name, or null.
    TMXLayer* getLayer(const std::string& name) const;
    const ValueMap& getProperties() const { return map_->properties; }
    // The named map property, or the null value.
    Value getProperty(const std::string& name) const { return valueAt(map_->properties, name); }
    // The properties of the tile with that GID (flip flags are masked off first); empty when it has none.
    const ValueMap& getPropertiesForGID(std::uint32_t gid) const;
    // The first object group with that name, or null.
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return objectGroups_; }
    const TmxMap& getMapData() const { return *map_; }

private:
    std::shared_ptr<const TmxMap> map_;
    std::vector<RefPtr<TMXObjectGroup>> objectGroups_;
};

}  // namespace engine
