/*
 * Turns the text of a tile layer into one 32-bit number per tile, taking the path that the
 * encoding and compression names select. CSV text goes straight into the result, token by token.
 * Base64 text first becomes bytes, which are then moved, inflated or run through zstd into a raw
 * buffer and put together four at a time. Each path checks its size against the expected count
 * before it reports success, and the final loop relies on that check because it reads the buffer
 * without bounds tests of its own.
 */
#include "engine/tilemap/TmxTileData.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <climits>

#include "engine/services/Base64.h"
#include "engine/services/Inflate.h"

namespace engine {

namespace {

using Bytes = std::vector<unsigned char>;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Narrows the view without copying, so the result points into the caller's text. Text made of
// white space alone comes back empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string tilesText(std::size_t n) { return std::to_string(n) + (n == 1 ? " tile" : " tiles"); }

bool parseGid(std::string_view token, std::uint32_t& gid) {
    // Ten digits are enough for 4294967295, and the limit keeps the 64-bit sum from overflowing.
    // Leading zeros count towards the ten.
    if (token.empty() || token.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still exceed 32 bits: 4294967296 is refused, while 2147483649 (0x80000001, a
    // tile with its top flag bit set) passes.
    if (value > 0xFFFFFFFFu) return false;
    gid = static_cast<std::uint32_t>(value);
    return true;
}

bool decodeCsv(std::string_view text, std::size_t count, std::vector<std::uint32_t>& gids, std::string& error) {
    gids.clear();
    // The smaller bound wins, so a huge count with short text reserves little: "1,2,3,4" has 7
    // characters and reserves at most 7 / 2 + 1 = 4 entries.
    gids.reserve(std::min(count, text.size() / 2 + 1));  // a tile takes two characters at least
    // Tiled ends every row but the last with a comma; a trailing comma after the last tile ends the loop.
    text = trim(text);
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view token = trim(text.substr(0, comma));
        bool last = comma == std::string_view::npos;
        std::uint32_t gid = 0;
        // An empty token fails here too, so "1,,2" is refused rather than read as a 0 between two
        // tiles.
        if (!parseGid(token, gid)) {
            error = "CSV data holds \"" + std::string(token.substr(0, 20)) + "\", not a tile id";
            return false;
        }
        // Tested before the push, so gids never grows past count.
        if (gids.size() == count) {
            error = "CSV data holds more than the " + tilesText(count) + " expected";
            return false;
        }
        gids.push_back(gid);
        // Without a comma the position is npos, and npos + 1 wraps to 0. The line below would then
        // remove nothing and the same token would be read again.
        if (last) break;
        text.remove_prefix(comma + 1);
    }
    if (gids.size() != count) {
        error = "CSV data holds " + tilesText(gids.size()) + ", " + std::to_string(count) + " expected";
        return false;
    }
    return true;
}

// Inflates zlib (windowBits 15) or gzip (windowBits 31) data into exactly `expected` bytes; memory stays
// within expected + 1 bytes whatever the data claims.
bool inflateBytes(const Bytes& in, int windowBits, const char* what, std::size_t expected, Bytes& out,
                  std::string& error) {
    const std::string name(what);
    switch (inflateAtMost(in, windowBits, expected, out)) {
        case InflateStatus::Done:
            // A stream can end properly and still hold too few bytes, so Done alone is not enough.
            if (out.size() == expected) return true;
            error = name + " data holds " + std::to_string(out.size()) + " bytes, " + std::to_string(expected) +
                    " expected";
            return false;
        case InflateStatus::TooLong:
            error = name + " data holds more than the " + std::to_string(expected) + " bytes expected";
            return false;
        case InflateStatus::TrailingBytes:
            error = name + " data has bytes after its end";
            return false;
        case InflateStatus::CutShort:
            error = name + " data is cut short";
            return false;
        case InflateStatus::Corrupt:
            error = name + " data is corrupt";
            return false;
        // The one case that leaves the switch without returning; its message follows below.
        case InflateStatus::CannotStart:
            break;
    }
    error = "cannot start " + name + " decompression";
    return false;
}

bool decompressZstd(const Bytes& in, std::size_t expected, Bytes& out, std::string& error) {
    // A single frame that states its size (Tiled writes one) is checked before any output is allocated.
    const unsigned long long stated = ZSTD_getFrameContentSize(in.data(), in.size());
    // The stated size covers the first frame only, while ZSTD_decompress goes on through any
    // frames after it. The early check therefore applies only when the first frame fills the whole
    // input. An error code from this call does not equal the input size either, so malformed data
    // goes on to the decompressor and gets its message there.
    const bool singleFrame = ZSTD_findFrameCompressedSize(in.data(), in.size()) == in.size();
    if (singleFrame && stated != ZSTD_CONTENTSIZE_UNKNOWN && stated != ZSTD_CONTENTSIZE_ERROR && stated != expected) {
        error = "zstd data holds " + std::to_string(stated) + " bytes, " + std::to_string(expected) + " expected";
        return false;
    }
    // The spare byte makes an overflow visible: one byte too many fits and is caught by the size
    // comparison, more than that gives dstSize_tooSmall. The buffer keeps its spare byte on
    // success, so callers must go by the expected size and not by out.size().
    out.assign(expected + 1, 0);
    std::size_t produced = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    if (ZSTD_isError(produced)) {
        if (ZSTD_getErrorCode(produced) == ZSTD_error_dstSize_tooSmall) {
            error = "zstd data holds more than the " + std::to_string(expected) + " bytes expected";
        } else {
            error = std::string("zstd data is corrupt (") + ZSTD_getErrorName(produced) + ")";
        }
        return false;
    }
    if (produced != expected) {
        error = "zstd data holds " + std::to_string(produced) + " bytes, " + std::to_string(expected) + " expected";
        return false;
    }
    return true;
}

}  // namespace

bool decodeTmxTileData(std::string_view text, std::string_view encoding, std::string_view compression,
                       std::size_t count, std::vector<std::uint32_t>& gids, std::string& error) {
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed";
            return false;
        }
        return decodeCsv(text, count, gids, error);
    }
    if (encoding != "base64") {
        error = "unknown data encoding \"" + std::string(encoding) + "\"";
        return false;
    }
    Bytes decoded;
    if (!decodeBase64(text, decoded, error)) return false;
    const std::size_t expected = count * 4;
    // zlib counts its buffers in unsigned int. The comparison is strict so that expected + 1, the
    // buffer size with the spare byte, still fits.
    if (decoded.size() >= UINT_MAX || expected >= UINT_MAX) {
        error = "tile data is too large";
        return false;
    }
    Bytes raw;
    if (compression.empty()) {
        // For 3 tiles exactly 12 bytes must be there; 10 or 13 are refused.
        if (decoded.size() != expected) {
            error = "base64 data holds " + std::to_string(decoded.size()) + " bytes, " + std::to_string(expected) +
                    " expected (4 per tile)";
            return false;
        }
        raw = std::move(decoded);
    } else if (compression == "zlib") {
        if (!inflateBytes(decoded, MAX_WBITS, "zlib", expected, raw, error)) return false;
    } else if (compression == "gzip") {
        // Adding 16 to the window bits makes zlib expect a gzip header and trailer in place of its
        // own.
        if (!inflateBytes(decoded, MAX_WBITS + 16, "gzip", expected, raw, error)) return false;
    } else if (compression == "zstd") {
        if (!decompressZstd(decoded, expected, raw, error)) return false;
    } else {
        error = "unknown data compression \"" + std::string(compression) + "\"";
        return false;
    }
    // Reached only after every check has passed, so a failure on the base64 path leaves gids as
    // the caller had it, whereas the CSV path clears it at the start.
    gids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* b = raw.data() + i * 4;
        // Shifting bytes gives the same number on machines of either byte order and needs no
        // alignment: 01 00 00 80 becomes 0x80000001. The casts come first so that the top byte is
        // not shifted into the sign bit of an int.
        gids[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                  static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

}  // namespace engine
