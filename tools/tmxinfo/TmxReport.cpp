/*
 * Writes a loaded TMX map to a stream as indented plain text: the map line, then the tilesets, the
 * tile layers with their grids of gids, and the object groups. writeTmxReport walks the map in
 * that order and passes objects to writeObject; both print properties through writeProperties,
 * indented one step deeper than their owner. Details such as a rotation or a tileset's source
 * appear only when set. The map is only read, and nothing is kept between calls.
 */
#include "tools/tmxinfo/TmxReport.h"

#include <string>

#include "engine/tilemap/TmxValueText.h"

namespace tmxinfo {

namespace {

using engine::Value;

// Formats through Value's text form, so the precision set on the output stream has no effect on
// these numbers.
std::string number(double value) { return Value(value).asString(); }

// Keeps multi-line text on one report line: a line feed becomes a backslash and an n, and carriage
// returns are dropped, so Windows and Unix line ends print alike.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}

void writeProperties(const engine::ValueMap& properties, const std::string& indent, std::ostream& out) {
    for (const auto& [name, value] : properties) {
        out << indent << "property " << name << " = " << oneLine(engine::describeValue(value)) << '\n';
    }
}

// Each name brings its own leading space, so horizontal and diagonal together give ", flipped
// horizontal diagonal"; with none of these flags the result is empty and the line gains nothing.
std::string flagText(std::uint8_t flags) {
    std::string text;
    if (flags & engine::TmxTileFlag::Horizontal) text += " horizontal";
    if (flags & engine::TmxTileFlag::Vertical) text += " vertical";
    if (flags & engine::TmxTileFlag::Diagonal) text += " diagonal";
    if (flags & engine::TmxTileFlag::HexRotation) text += " hex-rotated";
    return text.empty() ? text : ", flipped" + text;
}

void writeObject(const engine::TmxObject& object, std::ostream& out) {
    out << "  object " << object.id << " \"" << object.name << "\": " << toString(object.shape) << " at "
        << number(object.x) << ", " << number(object.y);
    // One non-zero side is enough to print the size, so a flat object 32 wide shows as 32 x 0.
    if (object.width != 0 || object.height != 0) {
        out << ", size " << number(object.width) << " x " << number(object.height);
    }
    if (object.rotation != 0) out << ", rotation " << number(object.rotation);
    if (!object.type.empty()) out << ", type " << object.type;
    if (object.shape == engine::TmxObjectShape::Tile) out << ", gid " << object.gid << flagText(object.gidFlags);
    if (!object.points.empty()) {
        out << ", points";
        for (const engine::TmxPoint& p : object.points) out << ' ' << number(p.x) << ',' << number(p.y);
    }
    if (object.shape == engine::TmxObjectShape::Text) out << ", text \"" << oneLine(object.text) << '"';
    if (!object.visible) out << ", hidden";
    out << '\n';
    writeProperties(object.properties, "    ", out);
}

}  // namespace

void writeTmxReport(const engine::TmxMap& map, std::ostream& out) {
    out << "map " << map.width << " x " << map.height << " tiles, tile " << map.tileWidth << " x "
        << map.tileHeight << ", " << toString(map.orientation);
    if (map.infinite) out << ", infinite, tile 0,0 at " << map.originX << ',' << map.originY;
    out << '\n';
    writeProperties(map.properties, "  ", out);

    for (const engine::TmxTileSet& set : map.tileSets) {
        out << "tileset \"" << set.name << "\": first gid " << set.firstGid << ", " << set.tileCount << " tiles";
        if (!set.source.empty()) out << ", from " << set.source;
        out << '\n';
        writeProperties(set.properties, "  ", out);
        for (const auto& [id, properties] : set.tileProperties) {
            // Tile ids count from 0 within their tileset; adding the first gid gives the number
            // used in the layer grids, so id 4 in a set starting at 101 is gid 105.
            out << "  tile " << id << " (gid " << set.firstGid + id << ")\n";
            writeProperties(properties, "    ", out);
        }
    }

    for (const engine::TmxLayer& layer : map.layers) {
        out << "layer \"" << layer.name << "\": " << layer.width << " x " << layer.height << '\n';
        writeProperties(layer.properties, "  ", out);
        for (int y = 0; y < layer.height; ++y) {
            // One space here plus the one before each gid indents the row by two, like the
            // properties above it.
            out << " ";
            for (int x = 0; x < layer.width; ++x) out << ' ' << layer.gidAt(x, y);
            out << '\n';
        }
    }

    for (const engine::TmxObjectGroup& group : map.objectGroups) {
        out << "objectgroup \"" << group.name << "\": " << group.objects.size()
            << (group.objects.size() == 1 ? " object\n" : " objects\n");
        writeProperties(group.properties, "  ", out);
        for (const engine::TmxObject& object : group.objects) writeObject(object, out);
    }
}

}  // namespace tmxinfo
