/*
 * Unpacks a zlib or gzip buffer in rounds, growing the caller's vector before each and trimming it
 * to what was produced. The loop ends when zlib answers anything but Z_OK or the output passes the
 * limit; the checks after it turn that into one status.
 */
#include "engine/services/Inflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace engine {

InflateStatus inflateAtMost(const std::vector<unsigned char>& in, int windowBits, std::size_t maxSize,
                            std::vector<unsigned char>& out) {
    out.clear();
    maxSize = std::min(maxSize, SIZE_MAX - 1);                 // room for the byte that notices too-long data
    if (in.size() >= UINT_MAX) return InflateStatus::TooLong;  // zlib counts input in uInt
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return InflateStatus::CannotStart;
    constexpr std::size_t kPiece = 256 * 1024;
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= maxSize) {
        std::size_t start = out.size();
        // With maxSize 300,000, a full first round of 262,144 bytes leaves 37,857 for the second.
        out.resize(std::min(start + kPiece, maxSize + 1));
        stream.next_out = out.data() + start;
        stream.avail_out = static_cast<uInt>(out.size() - start);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
    }
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    // Tested before rc, since a stream may end exactly one byte past the limit.
    if (out.size() > maxSize) return InflateStatus::TooLong;
    if (rc == Z_STREAM_END) return trailing ? InflateStatus::TrailingBytes : InflateStatus::Done;
    if (rc == Z_BUF_ERROR) return InflateStatus::CutShort;
    return InflateStatus::Corrupt;
}

}  // namespace engine
