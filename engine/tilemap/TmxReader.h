// Reads a Tiled TMX map (and the .tsx tile-set files it names) into a TmxMap.
//
// Reads: orientation, size, tile size, infinite maps' chunks; embedded and external tile sets with their
// per-tile properties; tile layers in CSV, base64 (uncompressed, zlib, gzip, zstd) or <tile> elements;
// object groups with rectangle, ellipse, point, polygon, polyline, tile and text objects; properties of
// every Tiled type (string, int, float, bool, color, file, object, class). Group layers are flattened:
// their layers and object groups join the map's lists in file order; a group's own attributes and
// properties are not passed on.
// Not read: image layers, tile images and animations, Wang sets, object templates (an object that uses
// one keeps only its own attributes and gets a warning).
//
// Refuses, with a message naming the file and the element: bad XML, a missing or unreadable .tsx, a
// declared size above kTmxMaxMapSide or more than kTmxMaxTiles tiles in all, data of the wrong length
// or in an unknown encoding, a GID in no tile set, nesting deeper than kTmxMaxNesting, numbers that do
// not read. Files above kTmxMaxFileSize are not read; all .tsx files together share that budget too.
// Property values that do not read as their declared type are kept as text, with a warning.
//
// Depends on pugixml, TmxTileData (zlib, zstd) and TmxFile.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tilemap/TmxMap.h"

namespace engine {

inline constexpr int kTmxMaxMapSide = 4096;                 // tiles, each way
inline constexpr std::size_t kTmxMaxTiles = 16u << 20;      // tiles of all layers and chunks together
inline constexpr std::size_t kTmxMaxFileSize = 64u << 20;   // bytes of the map; of all .tsx together
inline constexpr int kTmxMaxNesting = 32;                   // group layers in groups, class properties

struct TmxReadResult {
    std::optional<TmxMap> map;          // empty when the file was refused
    std::string error;                  // why it was refused: "<file>: <reason>"
    std::vector<std::string> warnings;  // what was read leniently, one line each
};

// Reads the whole file at path into contents (at most maxSize bytes), or returns false with an error.
using TmxFileReader =
    std::function<bool(const std::string& path, std::size_t maxSize, std::string& contents, std::string& error)>;

// Reads the map file found for path through FileUtils (search paths, resource root); its .tsx files
// are looked up relative to its folder.
TmxReadResult loadTmxFile(const std::string& path);
// Reads a map from memory. path names it in messages and gives the folder for relative .tsx and image
// paths; readFile reads the .tsx files.
TmxReadResult parseTmx(std::string_view xml, const std::string& path, const TmxFileReader& readFile);

}  // namespace engine
