// Bounded zlib/gzip decompression for data read from files (TMX tile layers, images embedded in
// particle descriptions).
//
// The output grows a piece at a time, so memory follows what the data really holds and never goes
// past maxSize + 1 bytes (the extra byte notices data that is too long). Each round either makes
// progress or ends (zlib answers Z_BUF_ERROR when it cannot), so it always terminates.
// Depends on zlib.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

enum class InflateStatus {
    Done,           // the stream ended; out holds all of it
    TooLong,        // more than maxSize bytes; out holds maxSize + 1 of them
    TrailingBytes,  // the stream ended before the input did
    CutShort,       // the input ended before the stream did
    Corrupt,        // not valid data of the format
    CannotStart,    // zlib could not be set up
};

// windowBits as zlib's inflateInit2 takes them: 15 for zlib, 31 for gzip, 47 for either.
InflateStatus inflateAtMost(const std::vector<unsigned char>& in, int windowBits, std::size_t maxSize,
                            std::vector<unsigned char>& out);

}  // namespace engine
