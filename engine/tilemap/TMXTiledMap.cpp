/*
 * Builds a node tree from a TMX file: create reads and logs, createWithMap moves the data into a
 * shared immutable map, and init adds a TMXLayer child for each tile layer and wraps the object
 * groups. The layers share that map with this node, so tile data exists once.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/services/Log.h"
#include "engine/tilemap/TmxReader.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
    TmxReadResult result = loadTmxFile(file);
    // Logged before the result is checked, so a refused file still shows its warnings.
    for (const std::string& warning : result.warnings) logMessage("%s", warning.c_str());
    if (!result.map) {
        logMessage("cannot load tile map %s", result.error.c_str());
        return nullptr;
    }
    return createWithMap(std::move(*result.map));
}

TMXTiledMap* TMXTiledMap::createWithMap(TmxMap map) {
    return createAutoreleased<TMXTiledMap>(std::make_shared<const TmxMap>(std::move(map)));
}

TMXTiledMap::TMXTiledMap(std::shared_ptr<const TmxMap> map) : map_(std::move(map)) {}

bool TMXTiledMap::init() {
    setContentSize({static_cast<float>(map_->width * map_->tileWidth),
                    static_cast<float>(map_->height * map_->tileHeight)});
    for (std::size_t i = 0; i < map_->layers.size(); ++i) {
        TMXLayer* layer = TMXLayer::create(map_, i);
        // The index as local z keeps file order, and i is always a valid index for
        // TMXLayer::create.
        addChild(layer, static_cast<int>(i), layer->getLayerName());
    }
    // Object groups are not nodes and have no parent to hold them, so this vector does.
    for (const TmxObjectGroup& group : map_->objectGroups) objectGroups_.emplace_back(TMXObjectGroup::create(group));
    return true;
}

Size TMXTiledMap::getMapSize() const {
    return {static_cast<float>(map_->width), static_cast<float>(map_->height)};
}

Size TMXTiledMap::getTileSize() const {
    return {static_cast<float>(map_->tileWidth), static_cast<float>(map_->tileHeight)};
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Children of other types may have been added to the map, so the cast filters them out. A
        // layer removed from this node is no longer found.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

const ValueMap& TMXTiledMap::getPropertiesForGID(std::uint32_t gid) const {
    static const ValueMap kNone;
    // Masking lets callers pass a raw GID: 0x80000005, a flipped tile, is looked up as 5.
    const ValueMap* properties = map_->tilePropertiesForGid(gid & kTmxGidMask);
    return properties ? *properties : kNone;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (const RefPtr<TMXObjectGroup>& group : objectGroups_) {
        if (group->getGroupName() == name) return group.get();
    }
    return nullptr;
}

}  // namespace engine
