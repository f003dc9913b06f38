/*
 * Decodes in one pass, collecting six bits per digit in a small buffer and emitting a byte
 * whenever eight are available.
 */
#include "engine/services/Base64.h"

#include <cstdint>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    // An upper bound for the output, so push_back() does not reallocate.
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t digits = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padding) {
            error = "base64 data holds a character that is not base64";
            return false;
        }
        ++digits;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            // For "QQ==", two digits of 16 make 1040 in 12 bits; shifting by 4 gives byte 65. The
            // mask then drops the emitted bits, so the buffer stays small.
            bits -= 8;
            out.push_back(static_cast<unsigned char>(buffer >> bits));
            buffer &= (1u << bits) - 1;
        }
    }
    // A single leftover digit carries six bits, too few for a byte; two or three leftover digits
    // are valid without padding.
    if (digits % 4 == 1) {
        error = "base64 data is cut short";
        return false;
    }
    return true;
}

}  // namespace engine
