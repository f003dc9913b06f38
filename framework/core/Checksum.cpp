// CRC-32 through zlib's crc32, which is exactly the checksum wanted.
#include "framework/core/Checksum.h"

#include <zlib.h>

std::uint32_t vv_crc32(const void* data, unsigned length) {
    if (data == nullptr) return 0;
    return static_cast<std::uint32_t>(crc32(0L, static_cast<const Bytef*>(data), length));
}
