/*
 * Turns TMX text into a TmxMap by parsing the XML with pugixml and walking the tree with a
 * single-use Reader, which fills one map member and moves it out at the end. The order inside is
 * fixed: map attributes, then tile sets, then layers and object groups whose GIDs are looked up in
 * those sets, and for infinite maps a last pass that joins chunks into grids. Helpers check
 * attribute values as they are read, and a bad one throws a Refusal that unwinds the whole read,
 * so no half-filled map comes out. Running totals for tiles and tile-set bytes bound the work
 * across the entire map.
 */
#include "engine/tilemap/TmxReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>

#include "engine/tilemap/TmxFile.h"
#include "engine/tilemap/TmxTileData.h"

namespace engine {

namespace {

// Thrown inside the reader to refuse the file; parseTmx turns it into the result's error.
struct Refusal {
    std::string message;
};

// Being [[noreturn]] lets callers use it as the last branch of an if chain or the end of a
// non-void function, with no dummy value to return after it.
[[noreturn]] void refuse(std::string message) { throw Refusal{std::move(message)}; }

// Text from the file in a message: quoted, and cut short so a hostile value cannot flood the log.
std::string quoted(std::string_view s) {
    constexpr std::size_t kShown = 60;
    return "\"" + std::string(s.substr(0, kShown)) + (s.size() > kShown ? "...\"" : "\"");
}

// Accepts the text only if all of it is one decimal number that fits 64 bits. from_chars skips no
// leading spaces and takes no plus sign, so "12" reads, while "", " 12", "+12" and "12px" give
// nullopt. Overflow is reported through ec.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so finiteness is tested separately; later
    // arithmetic and range checks can then count on an ordinary number.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "maps/level.tmx" gives "maps"; a name without a slash gives an empty string, which resolvePath
// takes to mean that names stay as written.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Joins as plain text and folds no "..": "maps/world" and "../tiles/a.tsx" give
// "maps/world/../tiles/a.tsx". An empty name stays empty, so an image without a source does not
// turn into its folder's path.
std::string resolvePath(const std::string& directory, const std::string& name) {
    if (name.empty() || name.front() == '/' || directory.empty()) return name;
    return directory + "/" + name;
}

// [SECTION] Attributes

std::int64_t integerAttribute(const pugi::xml_node& node, const char* name, std::int64_t fallback,
                              std::int64_t low, std::int64_t high, std::string_view where) {
    pugi::xml_attribute attribute = node.attribute(name);
    // The fallback is returned without a range check. Callers use this to tell a missing attribute
    // from a given one: they pass a fallback outside low..high, such as 0 for firstgid (from 1) or
    // -1 for tilecount (from 0), which no value in the file can produce.
    if (!attribute) return fallback;
    std::optional<std::int64_t> value = parseInteger(attribute.value());
    if (!value || *value < low || *value > high) {
        refuse(std::string(where) + ": " + name + "=" + quoted(attribute.value()) + " is not a whole number from " +
               std::to_string(low) + " to " + std::to_string(high));
    }
    return *value;
}

int intAttribute(const pugi::xml_node& node, const char* name, int fallback, int low, int high,
                 std::string_view where) {
    // The cast cannot lose anything: the value is either the int fallback or lies between two int
    // bounds.
    return static_cast<int>(integerAttribute(node, name, fallback, low, high, where));
}

int requiredIntAttribute(const pugi::xml_node& node, const char* name, int low, int high, std::string_view where) {
    // Presence is tested here, so the fallback of 0 passed below is never the result, even where
    // low is above 0.
    if (!node.attribute(name)) refuse(std::string(where) + ": the " + name + " attribute is missing");
    return intAttribute(node, name, 0, low, high, where);
}

double numberAttribute(const pugi::xml_node& node, const char* name, double fallback, std::string_view where) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    std::optional<double> value = parseNumber(attribute.value());
    if (!value) refuse(std::string(where) + ": " + name + "=" + quoted(attribute.value()) + " is not a number");
    return *value;
}

// A number attribute that must also fit a float (opacity, offsets).
float floatAttribute(const pugi::xml_node& node, const char* name, float fallback, std::string_view where) {
    double value = numberAttribute(node, name, fallback, where);
    // Checked before the cast, because converting a double beyond float's range is undefined
    // behaviour in C++. A value such as 1e300 is finite, so parseNumber lets it through and it has
    // to be stopped here.
    if (std::fabs(value) > FLT_MAX) refuse(std::string(where) + ": " + name + " is out of range");
    return static_cast<float>(value);
}

bool flagAttribute(const pugi::xml_node& node, const char* name, bool fallback, std::string_view where) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    std::string_view value = attribute.value();
    if (value == "1" || value == "true") return true;
    if (value == "0" || value == "false") return false;
    refuse(std::string(where) + ": " + name + "=" + quoted(value) + " is not 0 or 1");
}

// A raw GID as written in an attribute: an unsigned 32-bit number, flags included.
std::uint32_t gidAttribute(const pugi::xml_node& node, std::string_view where) {
    // Read through 64 bits because a GID with its top bit set, such as 2147483649, does not fit a
    // signed 32-bit int. A missing gid reads as 0, the empty cell.
    return static_cast<std::uint32_t>(integerAttribute(node, "gid", 0, 0, 0xFFFFFFFFll, where));
}

// [SECTION] Reader

class Reader {
public:
    // path, readFile and result are held by reference and must outlive the Reader; parseTmx uses
    // it as a temporary within one expression.
    Reader(const std::string& path, const TmxFileReader& readFile, TmxReadResult& result)
        : path_(path), directory_(directoryOf(path)), readFile_(readFile), result_(result) {}

    TmxMap read(std::string_view xml);

private:
    // One rectangle of an infinite layer, with its cells stored row by row, width * height of them
    // in both vectors. x and y may be negative; they are 64-bit so that adding a size or
    // subtracting two positions cannot overflow.
    struct Chunk {
        std::int64_t x, y;
        int width, height;
        std::vector<std::uint32_t> gids;
        std::vector<std::uint8_t> flags;
    };

    // Writes directly to the caller's result rather than to the map, so warnings given before a
    // refusal still reach the caller.
    void warn(const std::string& file, const std::string& message) {
        result_.warnings.push_back(file + ": " + message);
    }

    pugi::xml_node parseDocument(pugi::xml_document& document, std::string_view xml, const char* rootName,
                                 const std::string& file);
    ValueMap readProperties(const pugi::xml_node& owner, const std::string& file, int depth);
    Value readPropertyValue(const pugi::xml_node& property, const std::string& name, const std::string& file,
                            int depth);

    // A tile set as read, and whether anything in it tells how many tiles it holds.
    struct TileSetRead {
        TmxTileSet set;
        // Kept outside TmxTileSet since only sortTileSets needs it: without it, a count of 0 could
        // mean either an empty set or an unstated size.
        bool countKnown = false;
    };
    TileSetRead readTileSet(const pugi::xml_node& node);
    TileSetRead readTileSetFile(const std::string& source);
    // Reads everything but the first GID and the source.
    TileSetRead readTileSetBody(const pugi::xml_node& node, const std::string& file);
    // Takes the sets over: each is moved into map_.tileSets in ascending order of first GID,
    // leaving the vector's elements moved-from.
    void sortTileSets(std::vector<TileSetRead>& sets);

    void readChildren(const pugi::xml_node& parent, int depth);
    void readLayer(const pugi::xml_node& node);
    void readObjectGroup(const pugi::xml_node& node);
    TmxObject readObject(const pugi::xml_node& node, const std::string& where);
    std::vector<TmxPoint> readPoints(const pugi::xml_node& node, const std::string& where);

    // Adds to the map-wide tile total or refuses. Call it before allocating or decoding the tiles
    // it counts.
    void claimTiles(std::int64_t count, const std::string& where);
    std::vector<std::uint32_t> readTileData(const pugi::xml_node& data, const pugi::xml_node& content,
                                            std::size_t count, const std::string& where);
    void requireTileSet(std::uint32_t gid, const std::string& where) const;
    void splitGids(const std::vector<std::uint32_t>& raw, std::vector<std::uint32_t>& gids,
                   std::vector<std::uint8_t>& flags, const std::string& where);
    void assembleChunks();

    const std::string& path_;
    const std::string directory_;
    const TmxFileReader& readFile_;
    TmxReadResult& result_;
    // Filled step by step during read and moved out at its end, which is why a Reader serves for
    // one map only.
    TmxMap map_;
    // Never exceeds kTmxMaxTiles, an invariant claimTiles relies on when it subtracts.
    std::size_t tilesClaimed_ = 0;
    std::size_t tileSetBytesRead_ = 0;
    // Limits the template warning to one per map, however many objects use templates.
    bool templateWarned_ = false;
    std::map<std::string, TileSetRead> tileSetFiles_;  // by resolved path: each .tsx is read once
    std::vector<std::vector<Chunk>> chunks_;          // infinite maps: per layer, until assembled
};

// The returned node is only a handle into document, so the caller must keep document alive for as
// long as it uses the node or anything below it.
pugi::xml_node Reader::parseDocument(pugi::xml_document& document, std::string_view xml, const char* rootName,
                                     const std::string& file) {
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        refuse(file + ": bad XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != rootName) {
        refuse(file + ": the root element is <" + std::string(std::string_view(root.name()).substr(0, 60)) +
               ">, not <" + rootName + ">");
    }
    return root;
}

TmxMap Reader::read(std::string_view xml) {
    pugi::xml_document document;
    pugi::xml_node root = parseDocument(document, xml, "map", path_);
    const std::string where = path_ + ": map";

    std::string_view orientation = root.attribute("orientation").as_string("orthogonal");
    if (orientation == "orthogonal") map_.orientation = TmxOrientation::Orthogonal;
    else if (orientation == "isometric") map_.orientation = TmxOrientation::Isometric;
    else if (orientation == "staggered") map_.orientation = TmxOrientation::Staggered;
    else if (orientation == "hexagonal") map_.orientation = TmxOrientation::Hexagonal;
    else refuse(where + ": unknown orientation " + quoted(orientation));

    // An infinite map's width and height are not read here; assembleChunks derives them from the
    // chunks.
    map_.infinite = flagAttribute(root, "infinite", false, where);
    if (!map_.infinite) {
        // Checked before any layer is read, so a huge declared size costs nothing.
        map_.width = requiredIntAttribute(root, "width", 0, kTmxMaxMapSide, where);
        map_.height = requiredIntAttribute(root, "height", 0, kTmxMaxMapSide, where);
    }
    map_.tileWidth = requiredIntAttribute(root, "tilewidth", 1, 65536, where);
    map_.tileHeight = requiredIntAttribute(root, "tileheight", 1, 65536, where);
    map_.properties = readProperties(root, path_, 0);

    // Every layer's GIDs are checked against the tile sets, so all of them are read first.
    std::vector<TileSetRead> sets;
    for (const pugi::xml_node& node : root.children("tileset")) sets.push_back(readTileSet(node));
    // Must run before readChildren: it is what fills map_.tileSets, and until then requireTileSet
    // would refuse every nonzero GID.
    sortTileSets(sets);

    readChildren(root, 0);
    if (map_.infinite) assembleChunks();
    // map_ is a member, not a local, so without std::move the return would copy all the layers.
    return std::move(map_);
}

// [SECTION] Properties

ValueMap Reader::readProperties(const pugi::xml_node& owner, const std::string& file, int depth) {
    ValueMap properties;
    for (const pugi::xml_node& property : owner.child("properties").children("property")) {
        std::string name = property.attribute("name").as_string();
        if (name.empty()) {
            warn(file, std::string("a property of <") + owner.name() + "> has no name; skipped");
            continue;
        }
        Value value = readPropertyValue(property, name, file, depth);
        properties.insert_or_assign(std::move(name), std::move(value));
    }
    return properties;
}

Value Reader::readPropertyValue(const pugi::xml_node& property, const std::string& name, const std::string& file,
                                int depth) {
    std::string_view type = property.attribute("type").as_string("string");
    if (type == "class") {
        // Bounds the recursion between this method and readProperties. The owner's own properties
        // are depth 0, so with a limit of 32 the deepest allowed are at depth 31, and a class
        // property found there is refused.
        if (depth + 1 >= kTmxMaxNesting) {
            refuse(file + ": property " + quoted(name) + " nests more than " + std::to_string(kTmxMaxNesting) +
                   " levels deep");
        }
        // A class property holds its members in its own <properties> child, so the element is read
        // as an owner in turn and its ValueMap becomes the value.
        return readProperties(property, file, depth + 1);
    }
    // Multi-line strings are written as the element's text instead of a value attribute.
    pugi::xml_attribute attribute = property.attribute("value");
    std::string text = attribute ? attribute.value() : property.text().get();
    if (type == "string" || type == "file" || type == "color") return text;
    if (type == "int" || type == "object") {
        std::optional<std::int64_t> number = parseInteger(text);
        // A number outside int's range is not truncated: like text that is no number at all, it
        // falls through to the warning at the end and stays text.
        if (number && *number >= INT_MIN && *number <= INT_MAX) return static_cast<int>(*number);
    } else if (type == "float") {
        if (std::optional<double> number = parseNumber(text)) return *number;
    } else if (type == "bool") {
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    } else {
        warn(file, "property " + quoted(name) + " has the unknown type " + quoted(type) + "; kept as text");
        return text;
    }
    // Reached only by int, object, float and bool values that did not parse; every successful
    // branch has returned by now. Empty text for those types ends up here too.
    warn(file, "property " + quoted(name) + " of type " + std::string(type) + " has the value " + quoted(text) +
                   "; kept as text");
    return text;
}

// [SECTION] Tile sets

Reader::TileSetRead Reader::readTileSet(const pugi::xml_node& node) {
    const std::string where = path_ + ": tileset";
    std::int64_t firstGid = integerAttribute(node, "firstgid", 0, 1, kTmxGidMask, where);
    // The attribute's lowest accepted value is 1, so 0 can only be the fallback for a missing one.
    if (firstGid == 0) refuse(where + ": the firstgid attribute is missing");
    std::string source = node.attribute("source").as_string();
    TileSetRead read = source.empty() ? readTileSetBody(node, path_) : readTileSetFile(source);
    // Set on the returned copy, after the body is read, since both fields belong to the map's
    // reference and not to the .tsx. Two <tileset> elements may name the same file with different
    // first GIDs, and the cached entry must serve both.
    read.set.firstGid = static_cast<std::uint32_t>(firstGid);
    read.set.source = std::move(source);
    return read;
}

Reader::TileSetRead Reader::readTileSetFile(const std::string& source) {
    // Relative to the map's folder. The joined text is also the cache key.
    const std::string file = resolvePath(directory_, source);
    if (auto it = tileSetFiles_.find(file); it != tileSetFiles_.end()) return it->second;
    std::string contents, error;
    // The limit passed is what remains of the shared budget: after .tsx files of 10 MiB in all,
    // the next may have 54 MiB. The subtraction counts on readFile_ keeping to maxSize, as
    // TmxFileReader demands.
    if (!readFile_(file, kTmxMaxFileSize - tileSetBytesRead_, contents, error)) {
        refuse(path_ + ": tile set " + quoted(source) + " (" + file + "): " + error);
    }
    tileSetBytesRead_ += contents.size();
    pugi::xml_document document;
    pugi::xml_node root = parseDocument(document, contents, "tileset", file);
    // Cached only once the body has been read in full. The result is copied out of the map, so the
    // caller's changes to it leave the entry alone.
    return tileSetFiles_.emplace(file, readTileSetBody(root, file)).first->second;
}

Reader::TileSetRead Reader::readTileSetBody(const pugi::xml_node& node, const std::string& file) {
    TileSetRead read;
    TmxTileSet& set = read.set;
    set.name = node.attribute("name").as_string();
    const std::string where = file + ": tileset " + quoted(set.name);
    set.tileWidth = intAttribute(node, "tilewidth", 0, 0, 65536, where);
    set.tileHeight = intAttribute(node, "tileheight", 0, 0, 65536, where);
    set.spacing = intAttribute(node, "spacing", 0, 0, 65536, where);
    set.margin = intAttribute(node, "margin", 0, 0, 65536, where);
    set.columns = intAttribute(node, "columns", 0, 0, INT_MAX, where);
    // -1 stands for "not given"; a stated 0 is kept as a known count.
    std::int64_t count = integerAttribute(node, "tilecount", -1, 0, kTmxGidMask, where);
    if (pugi::xml_node image = node.child("image")) {
        // Relative to the file that holds the tile set, which for an external set is the .tsx and
        // not the map.
        set.imageSource = resolvePath(directoryOf(file), image.attribute("source").as_string());
        set.imageWidth = intAttribute(image, "width", 0, 0, INT_MAX, where);
        set.imageHeight = intAttribute(image, "height", 0, 0, INT_MAX, where);
        // Older files give no tile count: the image holds as many tiles as fit between margins and spacing.
        if (count < 0 && set.tileWidth > 0 && set.tileHeight > 0 && set.imageWidth > 0 && set.imageHeight > 0) {
            // Each tile takes its width plus one spacing, except that the last needs no spacing
            // after it; adding one spacing to the image width evens that out. With width 69,
            // margin 1, spacing 1 and 16-pixel tiles: (69 - 2 + 1) / 17 = 4 columns. The division
            // drops a partial tile at the edge.
            std::int64_t across = (std::int64_t{set.imageWidth} - 2 * set.margin + set.spacing) /
                                  (set.tileWidth + set.spacing);
            std::int64_t down = (std::int64_t{set.imageHeight} - 2 * set.margin + set.spacing) /
                                (set.tileHeight + set.spacing);
            // Margins larger than the image make a side negative; clamping each side first keeps
            // two negatives from multiplying into a positive count.
            count = std::max<std::int64_t>(across, 0) * std::max<std::int64_t>(down, 0);
        }
    }
    set.properties = readProperties(node, file, 0);
    std::int64_t tilesSeen = 0;
    for (const pugi::xml_node& tile : node.children("tile")) {
        if (!tile.attribute("id")) refuse(where + ": a <tile> has no id");
        // The upper bound is one below the mask so that id + 1, used as a count, still lies within
        // it.
        auto id = static_cast<std::uint32_t>(integerAttribute(tile, "id", 0, 0, kTmxGidMask - 1, where));
        tilesSeen = std::max<std::int64_t>(tilesSeen, std::int64_t{id} + 1);
        ValueMap properties = readProperties(tile, file, 0);
        // Tiles without properties get no entry, but their ids have already been counted above.
        if (!properties.empty()) set.tileProperties.insert_or_assign(id, std::move(properties));
    }
    // Image collections may skip ids, so the highest id counts too.
    set.tileCount = static_cast<std::uint32_t>(std::min<std::int64_t>(std::max(count, tilesSeen), kTmxGidMask));
    read.countKnown = count >= 0 || tilesSeen > 0;
    return read;
}

void Reader::sortTileSets(std::vector<TileSetRead>& sets) {
    // Stable, so sets that share a first GID keep their file order.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const TileSetRead& a, const TileSetRead& b) { return a.set.firstGid < b.set.firstGid; });
    // A set whose size nothing tells reaches up to the next set, or to the last possible GID.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        TmxTileSet& set = sets[i].set;
        if (!sets[i].countKnown) {
            // Needs the sorted order, and reads the next set before the loop moves that one away.
            // A set starting at GID 1 followed by one at 101 gets 101 - 1 = 100 tiles, and the
            // warning names 100 as the last GID reached.
            std::uint32_t end = i + 1 < sets.size() ? sets[i + 1].set.firstGid : kTmxGidMask + 1;
            set.tileCount = end - set.firstGid;
            warn(path_, "tile set " + quoted(set.name) + " gives no tile count; it is taken to reach GID " +
                            std::to_string(end - 1));
        }
        map_.tileSets.push_back(std::move(set));
    }
}

// [SECTION] Layers and tile data

void Reader::readChildren(const pugi::xml_node& parent, int depth) {
    for (const pugi::xml_node& node : parent.children()) {
        std::string_view kind = node.name();
        if (kind == "layer") {
            readLayer(node);
        } else if (kind == "objectgroup") {
            readObjectGroup(node);
        } else if (kind == "group") {
            if (depth + 1 >= kTmxMaxNesting) {
                refuse(path_ + ": group layers nest more than " + std::to_string(kTmxMaxNesting) + " levels deep");
            }
            readChildren(node, depth + 1);
        }
    }
}

void Reader::claimTiles(std::int64_t count, const std::string& where) {
    // Compares with what is left instead of adding first, so the sum cannot overflow. The limit is
    // 16,777,216 tiles, exactly one 4096 x 4096 layer: after such a layer, a single further tile
    // is refused.
    if (count < 0 || static_cast<std::size_t>(count) > kTmxMaxTiles - tilesClaimed_) {
        refuse(where + ": the map holds more than " + std::to_string(kTmxMaxTiles) + " tiles in all");
    }
    tilesClaimed_ += static_cast<std::size_t>(count);
}

// data carries the encoding and compression, content holds the tiles: a <chunk> on infinite maps,
// otherwise the <data> element itself. Returns exactly count raw GIDs with their flags still in
// them, or refuses.
std::vector<std::uint32_t> Reader::readTileData(const pugi::xml_node& data, const pugi::xml_node& content,
                                                std::size_t count, const std::string& where) {
    std::string_view encoding = data.attribute("encoding").as_string();
    std::vector<std::uint32_t> raw;
    if (encoding.empty()) {
        for (const pugi::xml_node& tile : content.children("tile")) {
            // Tested before each push, so surplus elements never make the vector grow past the
            // count already claimed.
            if (raw.size() == count) refuse(where + ": data holds more than the " + std::to_string(count) + " tiles expected");
            raw.push_back(gidAttribute(tile, where));
        }
        if (raw.size() != count) {
            refuse(where + ": data holds " + std::to_string(raw.size()) + " tiles, " + std::to_string(count) +
                   " expected");
        }
        return raw;
    }
    std::string error;
    if (!decodeTmxTileData(content.text().get(), encoding, data.attribute("compression").as_string(), count, raw,
                           error)) {
        refuse(where + ": " + error);
    }
    return raw;
}

// GID 0 means no tile and passes. The caller must strip the flags first, since the lookup is by
// plain GID.
void Reader::requireTileSet(std::uint32_t gid, const std::string& where) const {
    if (gid != 0 && !map_.tileSetForGid(gid)) {
        refuse(where + ": tile id " + std::to_string(gid) + " belongs to no tile set");
    }
}

// Separates each raw GID into the tile number and its top four bits, in two parallel vectors of
// equal length. The flags are shifted down to fit a byte: raw 0x80000005 gives the flags value 8.
void Reader::splitGids(const std::vector<std::uint32_t>& raw, std::vector<std::uint32_t>& gids,
                       std::vector<std::uint8_t>& flags, const std::string& where) {
    gids.resize(raw.size());
    flags.resize(raw.size());
    // Starting at 0 is correct because 0 needs no tile set, so leading empty cells cost no lookup.
    std::uint32_t lastChecked = 0;  // layers repeat the same few GIDs: look each run up once
    for (std::size_t i = 0; i < raw.size(); ++i) {
        gids[i] = raw[i] & kTmxGidMask;
        flags[i] = static_cast<std::uint8_t>(raw[i] >> 28);
        if (gids[i] != lastChecked) requireTileSet(gids[i], where);
        lastChecked = gids[i];
    }
}

void Reader::readLayer(const pugi::xml_node& node) {
    TmxLayer layer;
    layer.name = node.attribute("name").as_string();
    const std::string where = path_ + ": layer " + quoted(layer.name);
    layer.opacity = floatAttribute(node, "opacity", 1, where);
    layer.visible = flagAttribute(node, "visible", true, where);
    layer.offsetX = floatAttribute(node, "offsetx", 0, where);
    layer.offsetY = floatAttribute(node, "offsety", 0, where);
    layer.properties = readProperties(node, path_, 0);
    pugi::xml_node data = node.child("data");
    if (!data) refuse(where + ": the layer has no <data>");

    if (map_.infinite) {
        // The grid is laid out once every layer's chunks are known (assembleChunks).
        std::vector<Chunk> chunks;
        for (const pugi::xml_node& chunkNode : data.children("chunk")) {
            const std::string chunkWhere = where + ": chunk";
            // Bounds chunk positions so that, after a chunk's size is added, edges still fit an
            // int; assembleChunks casts the left and top edges to int for the map's origin.
            constexpr int kFar = 1 << 30;
            Chunk chunk{integerAttribute(chunkNode, "x", 0, -kFar, kFar, chunkWhere),
                        integerAttribute(chunkNode, "y", 0, -kFar, kFar, chunkWhere),
                        requiredIntAttribute(chunkNode, "width", 1, kTmxMaxMapSide, chunkWhere),
                        requiredIntAttribute(chunkNode, "height", 1, kTmxMaxMapSide, chunkWhere), {}, {}};
            std::int64_t count = std::int64_t{chunk.width} * chunk.height;
            // Claimed before decoding, so the size passed to the decoder is already within the
            // map-wide budget.
            claimTiles(count, chunkWhere);
            std::vector<std::uint32_t> raw = readTileData(data, chunkNode, static_cast<std::size_t>(count), chunkWhere);
            splitGids(raw, chunk.gids, chunk.flags, chunkWhere);
            chunks.push_back(std::move(chunk));
        }
        // Pushed even when the layer has no chunks. chunks_ and map_.layers must grow together,
        // because assembleChunks pairs them by index.
        chunks_.push_back(std::move(chunks));
    } else {
        // A layer without its own size takes the map's, which read has set by now.
        layer.width = intAttribute(node, "width", map_.width, 0, kTmxMaxMapSide, where);
        layer.height = intAttribute(node, "height", map_.height, 0, kTmxMaxMapSide, where);
        std::int64_t count = std::int64_t{layer.width} * layer.height;
        claimTiles(count, where);
        std::vector<std::uint32_t> raw = readTileData(data, data, static_cast<std::size_t>(count), where);
        splitGids(raw, layer.gids, layer.flags, where);
    }
    map_.layers.push_back(std::move(layer));
}

// Finds the rectangle around the chunks of all layers, then gives each layer a grid of that size
// and copies its chunks in. Sharing one rectangle keeps cell indices aligned between layers.
// Without any chunks the span is 0 x 0 at origin 0,0 and the grids are empty.
void Reader::assembleChunks() {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const std::vector<Chunk>& chunks : chunks_) {
        for (const Chunk& chunk : chunks) {
            // The first chunk seeds the bounds; otherwise the initial 0,0 would count as part of
            // the map and stretch one that lies wholly elsewhere.
            if (!any) {
                left = chunk.x, top = chunk.y, right = chunk.x + chunk.width, bottom = chunk.y + chunk.height;
                any = true;
            }
            left = std::min(left, chunk.x);
            top = std::min(top, chunk.y);
            right = std::max(right, chunk.x + chunk.width);
            bottom = std::max(bottom, chunk.y + chunk.height);
        }
    }
    const std::int64_t width = right - left, height = bottom - top;
    // Must come before the multiplications below: with both sides at most 4096, width * height
    // stays small. Two tiny chunks placed far apart are refused here, before any grid is
    // allocated.
    if (width > kTmxMaxMapSide || height > kTmxMaxMapSide) {
        refuse(path_ + ": the chunks of the infinite map span " + std::to_string(width) + " x " +
               std::to_string(height) + " tiles, more than " + std::to_string(kTmxMaxMapSide) + " each way");
    }
    // Every layer gets the whole span: the grid counts against the limit on top of the chunks.
    claimTiles(width * height * static_cast<std::int64_t>(map_.layers.size()), path_ + ": infinite map");
    map_.width = static_cast<int>(width);
    map_.height = static_cast<int>(height);
    // The origin is the map position of grid cell 0,0; it is negative when chunks lie left of or
    // above zero.
    map_.originX = static_cast<int>(left);
    map_.originY = static_cast<int>(top);
    for (std::size_t i = 0; i < map_.layers.size(); ++i) {
        TmxLayer& layer = map_.layers[i];
        layer.width = map_.width;
        layer.height = map_.height;
        // Cells no chunk covers stay 0, meaning no tile.
        layer.gids.assign(static_cast<std::size_t>(width * height), 0);
        layer.flags.assign(layer.gids.size(), 0);
        for (const Chunk& chunk : chunks_[i]) {
            for (int row = 0; row < chunk.height; ++row) {
                std::size_t from = static_cast<std::size_t>(row) * static_cast<std::size_t>(chunk.width);
                // Example: chunks of 16 x 16 at x -16 and x 0, both at y 0, give left -16 and
                // width 32. Row 2 of the second chunk starts at (0 - 0 + 2) * 32 + (0 + 16) = 80.
                // Where chunks overlap, the later one in the file overwrites the earlier, empty
                // cells included.
                std::size_t to = static_cast<std::size_t>((chunk.y - top + row) * width + (chunk.x - left));
                std::copy_n(chunk.gids.begin() + static_cast<std::ptrdiff_t>(from), chunk.width,
                            layer.gids.begin() + static_cast<std::ptrdiff_t>(to));
                std::copy_n(chunk.flags.begin() + static_cast<std::ptrdiff_t>(from), chunk.width,
                            layer.flags.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
    }
    chunks_.clear();
}

// [SECTION] Object groups

std::vector<TmxPoint> Reader::readPoints(const pugi::xml_node& node, const std::string& where) {
    std::vector<TmxPoint> points;
    std::string_view text = node.attribute("points").as_string();
    while (!text.empty()) {
        std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        std::string_view pair = text.substr(0, text.find_first_of(" \t\r\n"));
        text.remove_prefix(pair.size());
        std::size_t comma = pair.find(',');
        std::optional<double> x = parseNumber(pair.substr(0, comma));
        std::optional<double> y = comma == std::string_view::npos ? std::nullopt : parseNumber(pair.substr(comma + 1));
        if (!x || !y) refuse(where + ": " + quoted(pair) + " in points is not an x,y pair");
        points.push_back({*x, *y});
    }
    return points;
}

TmxObject Reader::readObject(const pugi::xml_node& node, const std::string& groupWhere) {
    TmxObject object;
    // Read before the object's own message prefix is built, because that prefix contains the id;
    // an error in the id itself can name only the group.
    object.id = intAttribute(node, "id", 0, 0, INT_MAX, groupWhere);
    object.name = node.attribute("name").as_string();
    const std::string where = groupWhere + ": object " + std::to_string(object.id) + " " + quoted(object.name);
    // class wins over type when both are present, even if it is empty.
    object.type = node.attribute("class") ? node.attribute("class").as_string() : node.attribute("type").as_string();
    object.x = numberAttribute(node, "x", 0, where);
    object.y = numberAttribute(node, "y", 0, where);
    object.width = numberAttribute(node, "width", 0, where);
    object.height = numberAttribute(node, "height", 0, where);
    object.rotation = numberAttribute(node, "rotation", 0, where);
    object.visible = flagAttribute(node, "visible", true, where);
    if (node.attribute("template") && !templateWarned_) {
        warn(path_, "objects use templates, which are not read; they keep only their own attributes");
        templateWarned_ = true;
    }
    if (node.attribute("gid")) {
        // Provisional: a shape child found below replaces the shape, while gid and its flags
        // remain. With neither a gid nor a shape child, the object keeps TmxObject's default
        // shape.
        object.shape = TmxObjectShape::Tile;
        std::uint32_t raw = gidAttribute(node, where);
        object.gid = raw & kTmxGidMask;
        object.gidFlags = static_cast<std::uint8_t>(raw >> 28);
        requireTileSet(object.gid, where);
    }
    // The first match in this order decides the shape, whatever order the children have in the
    // file.
    if (node.child("ellipse")) {
        object.shape = TmxObjectShape::Ellipse;
    } else if (node.child("point")) {
        object.shape = TmxObjectShape::Point;
    } else if (pugi::xml_node polygon = node.child("polygon")) {
        object.shape = TmxObjectShape::Polygon;
        object.points = readPoints(polygon, where);
    } else if (pugi::xml_node polyline = node.child("polyline")) {
        object.shape = TmxObjectShape::Polyline;
        object.points = readPoints(polyline, where);
    } else if (pugi::xml_node text = node.child("text")) {
        object.shape = TmxObjectShape::Text;
        object.text = text.text().get();
    }
    object.properties = readProperties(node, path_, 0);
    return object;
}

void Reader::readObjectGroup(const pugi::xml_node& node) {
    TmxObjectGroup group;
    group.name = node.attribute("name").as_string();
    const std::string where = path_ + ": object group " + quoted(group.name);
    group.opacity = floatAttribute(node, "opacity", 1, where);
    group.visible = flagAttribute(node, "visible", true, where);
    group.offsetX = floatAttribute(node, "offsetx", 0, where);
    group.offsetY = floatAttribute(node, "offsety", 0, where);
    group.properties = readProperties(node, path_, 0);
    for (const pugi::xml_node& object : node.children("object")) group.objects.push_back(readObject(object, where));
    map_.objectGroups.push_back(std::move(group));
}

}  // namespace

// Only Refusal is turned into an error result; other exceptions, such as std::bad_alloc, pass on
// to the caller. On success error stays empty and map is set.
TmxReadResult parseTmx(std::string_view xml, const std::string& path, const TmxFileReader& readFile) {
    TmxReadResult result;
    try {
        result.map = Reader(path, readFile, result).read(xml);
    } catch (const Refusal& refusal) {
        result.map.reset();
        result.error = refusal.message;
    }
    return result;
}

TmxReadResult loadTmxFile(const std::string& path) {
    // Read under its absolute path, so the map's folder (for its .tsx files) is known exactly.
    const std::string found = findTileMapFile(path);
    std::string contents, error;
    // An empty found means the lookup failed; it is tested first so that no read is attempted with
    // an empty path. Messages from here use the path the caller gave, those from parseTmx the
    // found one.
    if (found.empty() || !readTileMapFile(found, kTmxMaxFileSize, contents, error)) {
        TmxReadResult result;
        result.error = path + ": " + (found.empty() ? "no such file" : error);
        return result;
    }
    return parseTmx(contents, found, readTileMapFile);
}

}  // namespace engine
