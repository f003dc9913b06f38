// An object group of a loaded tile map: its name, properties and objects, each object as a value map.
//
// Object map keys: "id", "name", "type", "x", "y", "width", "height", "rotation", "visible" always;
// "ellipse" or "point" (true) for those shapes; "points" (polygon) or "polylinePoints" (polyline) as a
// vector of {"x", "y"} maps relative to the object's position; "gid" and "gidFlags" (TmxTileFlag bits)
// for tile objects; "text" for text objects. The object's own properties join the same map; a property
// named like one of those keys is shadowed by it. Positions are Tiled's: pixels, y down from the top.
// Depends on engine/base and TmxMap.h. Main thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TmxMap.h"

namespace engine {

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(const TmxObjectGroup& group);
    explicit TMXObjectGroup(const TmxObjectGroup& group);  // use create()
    bool init() { return true; }

    const std::string& getGroupName() const { return name_; }
    const ValueMap& getProperties() const { return properties_; }
    // The named property, or the null value.
    Value getProperty(const std::string& name) const { return valueAt(properties_, name); }
    // The first object with that name, or an empty map.
    const ValueMap& getObject(const std::string& name) const;
    // Every object in file order, each a Value holding its map.
    const ValueVector& getObjects() const { return objects_; }
    // One-line text of the first object with that name (see TmxValueText.h); "" when there is none.
    std::string getObjectDescription(const std::string& name) const;

private:
    std::string name_;
    ValueMap properties_;
    ValueVector objects_;
};

}  // namespace engine
