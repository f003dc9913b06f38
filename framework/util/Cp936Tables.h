// The two tables of Windows code page 936 (GBK) as Windows converts it, best-fit replacements included.
//
// The definitions are generated at build time by tools/cp936/generate_tables.py from Microsoft's
// bestfit936.txt. Used only by the GBK converters in TextEncoding.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vv::cp936 {

inline constexpr unsigned kFirstLead = 0x81;     // lead bytes 0x81-0xFE
inline constexpr unsigned kTrailsPerLead = 190;  // trail bytes 0x40-0x7E and 0x80-0xFE
inline constexpr std::size_t kDecodeTableSize = 126 * kTrailsPerLead;
inline constexpr std::size_t kEncodeTableSize = 0x10000;

// UTF-16 unit of each pair, at (lead - 0x81) * 190 + (trail - 0x40) - (trail >= 0x80 ? 1 : 0).
extern const std::uint16_t kDecodeTable[kDecodeTableSize];
// Code of each UTF-16 unit: 0 for none (and for U+0000), 1-128 or 255 for a single byte, otherwise
// lead byte * 256 + trail byte.
extern const std::uint16_t kEncodeTable[kEncodeTableSize];

}  // namespace vv::cp936
