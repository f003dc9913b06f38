// zlib compress, and the engine's bounded inflate for the framework's callers; see Compression.h.
#include "framework/core/Compression.h"

#include <zlib.h>

#include <vector>

#include "engine/services/Inflate.h"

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
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> out;
    constexpr int kZlibFormat = 15;
    const engine::InflateStatus status =
        engine::inflateAtMost(std::vector<unsigned char>(bytes, bytes + length), kZlibFormat, size, out);
    // Bytes after the end of the stream are ignored, as they always were.
    if (status != engine::InflateStatus::Done && status != engine::InflateStatus::TrailingBytes) return "";
    return std::string(out.begin(), out.end());
}
