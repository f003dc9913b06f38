/*
 * Converts the typed objects of a TmxObjectGroup into value maps once, in the constructor, and
 * answers lookups from those copies. The source group is therefore not needed after construction.
 * Lookups by name scan the objects in file order.
 */
#include "engine/tilemap/TMXObjectGroup.h"

#include "engine/tilemap/TmxValueText.h"

namespace engine {

namespace {

ValueVector pointValues(const std::vector<TmxPoint>& points) {
    ValueVector values;
    values.reserve(points.size());
    for (const TmxPoint& p : points) values.emplace_back(ValueMap{{"x", p.x}, {"y", p.y}});
    return values;
}

ValueMap objectValues(const TmxObject& object) {
    ValueMap map{{"id", object.id},         {"name", object.name},     {"type", object.type},
                 {"x", object.x},           {"y", object.y},           {"width", object.width},
                 {"height", object.height}, {"rotation", object.rotation}, {"visible", object.visible}};
    switch (object.shape) {
        case TmxObjectShape::Rectangle: break;
        case TmxObjectShape::Ellipse: map["ellipse"] = true; break;
        case TmxObjectShape::Point: map["point"] = true; break;
        case TmxObjectShape::Polygon: map["points"] = pointValues(object.points); break;
        case TmxObjectShape::Polyline: map["polylinePoints"] = pointValues(object.points); break;
        case TmxObjectShape::Tile:
            // With the flip flags masked off a GID has at most 28 bits, so it fits a positive int.
            map["gid"] = static_cast<int>(object.gid);
            map["gidFlags"] = static_cast<int>(object.gidFlags);
            break;
        case TmxObjectShape::Text: map["text"] = object.text; break;
    }
    // emplace does nothing when the key exists, so this must come after the built-in keys are set.
    // Only keys present for this shape win: a property named "gid" survives on a rectangle but not
    // on a tile object.
    for (const auto& [key, value] : object.properties) map.emplace(key, value);  // keeps the built-in keys
    return map;
}

}  // namespace

TMXObjectGroup* TMXObjectGroup::create(const TmxObjectGroup& group) {
    return createAutoreleased<TMXObjectGroup>(group);
}

TMXObjectGroup::TMXObjectGroup(const TmxObjectGroup& group) : name_(group.name), properties_(group.properties) {
    objects_.reserve(group.objects.size());
    for (const TmxObject& object : group.objects) objects_.emplace_back(objectValues(object));
}

const ValueMap& TMXObjectGroup::getObject(const std::string& name) const {
    // Static, so the reference returned for a missing object stays valid after the call.
    static const ValueMap kNone;
    for (const Value& object : objects_) {
        // The "name" key is set for each object and cannot be replaced by a property, so this
        // compares the object's real name.
        if (valueAt(object.asMap(), "name").asString() == name) return object.asMap();
    }
    return kNone;
}

std::string TMXObjectGroup::getObjectDescription(const std::string& name) const {
    const ValueMap& object = getObject(name);
    // An object's map has at least the nine built-in keys, so an empty one can only mean that
    // nothing was found.
    return object.empty() ? std::string() : describeValue(Value(object));
}

}  // namespace engine
