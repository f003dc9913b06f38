// zlib compress and a bounded, incremental inflate; see Compression.h.
#include "framework/core/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

std::string vv_compress(const void* data, std::size_t length) {
    if (data == nullptr) return "";
    uLongf outLength = compressBound(static_cast<uLong>(length));
    std::string out(outLength, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &outLength, static_cast<const Bytef*>(data),
                 static_cast<uLong>(length)) != Z_OK) {
        return "";
    }
    out.resize(outLength);
    return out;
}

std::string vv_uncompress(const void* data, std::size_t length, std::size_t size) {
    if (data == nullptr) return "";
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "";
    // One byte more than allowed, so that an over-long output shows itself.
    const std::size_t limit = size < SIZE_MAX ? size + 1 : size;
    const auto* in = static_cast<const Bytef*>(data);
    std::size_t inLeft = length;
    std::string out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0 && inLeft > 0) {
            stream.next_in = const_cast<Bytef*>(in);
            stream.avail_in = static_cast<uInt>(std::min<std::size_t>(inLeft, UINT_MAX));
            in += stream.avail_in;
            inLeft -= stream.avail_in;
        }
        const std::size_t used = out.size();
        const std::size_t room = std::min(kChunk, limit - used);
        out.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + room - stream.avail_out);
        if (out.size() > size) {
            status = Z_BUF_ERROR;
        } else if (status == Z_OK && stream.avail_out > 0 && inLeft == 0) {
            status = Z_DATA_ERROR;  // all input read and the stream has not ended
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : "";
}
