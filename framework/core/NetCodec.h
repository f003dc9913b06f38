// The framework's message codec for server messages: a self-checking text form (compressed data behind
// a header of three CRC and length fields, lightly obscured, then Base64), form and INI escaping, hex
// parsing, and obscured request numbers. No request of this program uses it; both ends of a message must
// share the obscuring values in NetCodec.cpp. Depends on the framework's CRC-32 and zlib helpers.
// Errors come back as the result text (see each function). Engine thread only (the request number).
#pragma once

#include <cstdint>
#include <string>

// vv_crc32 of the bytes rotated left by one bit.
std::uint32_t vv_netHashString(const void* data, std::size_t n);

// Standard Base64 (RFC 4648), "=" padding, no line breaks; n = 0 gives "".
std::string vv_netBase64Encode(const void* data, std::size_t n);
// Tab, LF, CR and space are skipped; "=" reads as zero bits; any other character outside the alphabet
// gives "". Then, for n >= 3, two bytes are dropped when text[n - 2] is "=", else one when text[n - 1] is.
std::string vv_netBase64Decode(const char* text, std::size_t n);

// Rotates x by 1 + n mod 31 bits (left when forward, right otherwise) and complements it; forward and
// backward with the same n undo each other.
std::uint32_t vv_netSwitchInt(std::uint32_t x, std::uint32_t n, bool forward);

// The message text of the bytes; data larger than kNetMaxMessageBytes gives "".
inline constexpr std::size_t kNetMaxMessageBytes = 10485760;
std::string vv_netEncode(const void* data, std::size_t n);
// The bytes, or an error text beginning with "00" ("00vv_netDecode ERROR=...").
std::string vv_netDecode(const char* text, std::size_t n);

// Request numbers: "0" first, then "1", "2", ...; past 1,000,000,000 the count starts again at 1.
std::string vv_netGetNextRequestID();
void vv_netSetNextRequestID(unsigned id);

// Form encoding: space <-> "+", letters, digits and ".-_" kept, other bytes "%XX" (upper-case hex).
// A bad character or escape in the decoder's input gives "!error!".
std::string vv_netUrlEncode(const void* data, std::size_t n);
std::string vv_netUrlDecode(const char* text, std::size_t n);

// INI line escaping: CR -> \r, LF -> \n, backslash -> \\, "=" -> \#. The decoder's errors are
// "error: vv_netDecodeForIni() 1" (a trailing backslash) and "... 2" (an unknown escape).
std::string vv_netIniEncode(const std::string& text);
std::string vv_netIniDecode(const std::string& text);
// True when the text holds CR, LF or a backslash, or with withEquals also "=".
bool vv_netIniNeedEncode(const std::string& text, bool withEquals);

// Parses exactly length hex digits (either case) into out; false, out untouched, on any other character.
bool __decode_hex(const char* text, int length, int* out);
