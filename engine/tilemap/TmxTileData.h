// Decodes the text of a TMX <data> or <chunk> element into raw GIDs (flip flags still set): CSV, or
// base64 of little-endian 32-bit GIDs, uncompressed or compressed with zlib, gzip or zstd. The per-tile
// XML form (<tile gid> children) is read by the TMX reader itself.
//
// Exactly `count` GIDs must come out; anything else is refused. Memory stays bounded by the input size
// and count: decompression writes into a buffer of count × 4 bytes (plus one byte to notice overflow)
// and stops there. Depends on zlib and libzstd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fills gids with the decoded GIDs and returns true, or returns false with the reason in error.
// encoding is "csv" or "base64"; compression is "" (none), "zlib", "gzip" or "zstd" (base64 only).
bool decodeTmxTileData(std::string_view text, std::string_view encoding, std::string_view compression,
                       std::size_t count, std::vector<std::uint32_t>& gids, std::string& error);

}  // namespace engine
