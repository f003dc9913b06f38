// Base64 (RFC 4648 alphabet, "=" padding) at two levels:
// - buffer level (vv_base64_*): plain Base64 into caller buffers sized by the _len functions;
// - string level: Base64 of the data after a light scramble, byte i shifted by
//   offset(i) = i * multiplier + addend (CodecSettings.h). Form 1 (vv_base64Encode ...) reduces sums
//   above 255 by 255 and so cannot restore every byte exactly; form 2 (the V2 functions) works modulo
//   256 and is exact. Both must match the peers that read or write these strings.
//
// Decoding reads the leading run of alphabet characters and white space (tab, LF, CR, space), skipping
// the white space, and stops at anything else ("=" or the end). A single character left over after
// the groups of four gives nothing. Nothing here fails; bad text decodes to what its prefix holds.
#pragma once

#include <string>
#include <vector>

// Buffer size for encoding n bytes: (n + 2) / 3 * 4 + (n / 57) * 2 + 8.
int vv_base64_encode_len(int n);
// Writes the encoding and a 0; with line breaks, CR LF after every 76 characters (57 input bytes).
// Returns the characters written, the 0 included.
int vv_base64_encode(char* out, const char* data, int n, bool lineBreaks);
// Buffer size for decoding text: (k + 3) / 4 * 3 + 5, k the length of the leading run described above.
int vv_base64_decode_len(const char* text);
// Decodes into out (at least vv_base64_decode_len bytes); returns the byte count.
int vv_base64_decode(char* out, const char* text);

// Scramble form 1.
std::string vv_base64Encode(const void* data, int n);
std::string vv_base64EncodeString(const std::string& text);
std::vector<unsigned char> vv_base64Decode(const std::string& text);
std::string vv_base64DecodeString(const std::string& text);

// Scramble form 2.
std::string vv_base64EncodeV2(const void* data, int n);
std::string vv_base64EncodeV2String(const std::string& text);
std::vector<unsigned char> vv_base64DecodeV2(const std::string& text);
std::string vv_base64DecodeV2String(const std::string& text);
