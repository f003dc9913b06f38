// CRC-32 as zlib and IEEE 802.3 compute it: reflected polynomial EDB88320, initial value all ones,
// final inversion. Depends on zlib.
#pragma once

#include <cstdint>

std::uint32_t vv_crc32(const void* data, unsigned length);
