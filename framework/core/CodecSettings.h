// The fixed values of the framework's codecs, in one place: the cipher's 8 key bytes and the multiplier
// and addend of the Base64 scramble forms (byte i is shifted by i * multiplier + addend). Whatever reads
// or writes the same data (enciphered INI resources, the server, the platform side) must use the same
// values; changing them makes existing enciphered resources unreadable.
//
// vv_codecSetSettings exists for tools and tests that work with other values; the game keeps the
// defaults. Engine thread only.
#pragma once

#include <array>
#include <cstdint>

struct VVCodecSettings {
    std::array<std::uint8_t, 8> cipherKey;
    std::uint32_t scrambleMultiplier;
    std::uint32_t scrambleAddend;
};

inline constexpr VVCodecSettings kVVCodecDefaults = {
    {0x5A, 0xC3, 0x17, 0x9E, 0x2B, 0x74, 0xE1, 0x08},
    7,
    3,
};

const VVCodecSettings& vv_codecSettings();
// Replaces the settings; the cipher picks up the new key at its next use.
void vv_codecSetSettings(const VVCodecSettings& settings);
