// Base64 codec and its two scramble forms; see Base64.h.
#include "framework/core/Base64.h"

#include <cstdint>

#include "framework/core/CodecSettings.h"

namespace {

// classify holds the inverse of this table as character ranges, so the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 3, so a line ends between groups: 19 groups of 4 characters make 76.
constexpr int kLineInputBytes = 57;  // 76 output characters per line

// Both marks are negative and so cannot be mistaken for a value from 0 to 63.
constexpr int kWhiteSpace = -1;
constexpr int kForeign = -2;

// Value 0-63 of an alphabet character, else kWhiteSpace or kForeign.
int classify(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return kWhiteSpace;
    // The terminating 0 and "=" end up here, which is what stops the decoding loops.
    return kForeign;
}

enum class Scramble { Form1, Form2 };

// The index counts data bytes, not Base64 characters, so both directions must apply the shift to
// the unencoded bytes.
std::uint64_t offsetAt(std::size_t i) {
    const VVCodecSettings& settings = vv_codecSettings();
    return static_cast<std::uint64_t>(i) * settings.scrambleMultiplier + settings.scrambleAddend;
}

unsigned char scrambleByte(unsigned char byte, std::size_t i, Scramble form) {
    const std::uint64_t sum = byte + offsetAt(i);
    if (form == Scramble::Form2) return static_cast<unsigned char>(sum & 0xFF);
    // Form 1: subtract 255 while above 255.
    return static_cast<unsigned char>(sum > 255 ? (sum - 1) % 255 + 1 : sum);
}

unsigned char unscrambleByte(unsigned char byte, std::size_t i, Scramble form) {
    const std::uint64_t offset = offsetAt(i);
    // The unsigned subtraction may wrap, but the low 8 bits stay right: 200 at offset 100 is
    // stored as 44, and 44 - 100 gives 200 again.
    if (form == Scramble::Form2) return static_cast<unsigned char>((byte - offset) & 0xFF);
    // Form 1: add 255 while negative.
    if (byte >= offset) return static_cast<unsigned char>(byte - offset);
    // Byte 45 at offset 100 is short by 55, and 255 - 55 = 200. A shortfall that is a multiple of
    // 255 ends at 0.
    const std::uint64_t rest = (offset - byte) % 255;
    return static_cast<unsigned char>(rest == 0 ? 0 : 255 - rest);
}

std::string encodeScrambled(const void* data, int n, Scramble form) {
    if (data == nullptr || n <= 0) return "";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string scrambled(static_cast<std::size_t>(n), '\0');
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        scrambled[i] = static_cast<char>(scrambleByte(bytes[i], i, form));
    }
    std::string out(static_cast<std::size_t>(vv_base64_encode_len(n)), '\0');
    // The encoder's count includes the terminating 0, which the string must not hold: 3 bytes
    // return 5 and leave 4 characters.
    out.resize(static_cast<std::size_t>(vv_base64_encode(out.data(), scrambled.data(), n, false) - 1));
    return out;
}

std::vector<unsigned char> decodeScrambled(const std::string& text, Scramble form) {
    // The size is an upper bound of at least 5, so there is a buffer even for empty text; the next
    // line cuts it to the bytes really decoded.
    std::vector<unsigned char> out(static_cast<std::size_t>(vv_base64_decode_len(text.c_str())));
    out.resize(static_cast<std::size_t>(vv_base64_decode(reinterpret_cast<char*>(out.data()), text.c_str())));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = unscrambleByte(out[i], i, form);
    return out;
}

std::string toString(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int vv_base64_encode_len(int n) {
    // Room for line breaks is counted whether or not they are asked for, and the 8 spare bytes
    // cover the terminating 0. For 57 bytes this gives 76 + 2 + 8 = 86, of which at most 79 are
    // used.
    return n < 0 ? 8 : (n + 2) / 3 * 4 + (n / kLineInputBytes) * 2 + 8;
}

int vv_base64_encode(char* out, const char* data, int n, bool lineBreaks) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    char* p = out;
    // Null data skips the loop, so only the terminating 0 is written and 1 is returned.
    for (int i = 0; data != nullptr && i < n; i += 3) {
        const int left = n - i;
        // Packs up to three bytes into 24 bits with zeros for missing ones. A lone 0x41 becomes
        // 0x410000, written as "QQ==".
        const unsigned group =
            bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        *p++ = kAlphabet[group >> 18 & 0x3F];
        *p++ = kAlphabet[group >> 12 & 0x3F];
        *p++ = left > 1 ? kAlphabet[group >> 6 & 0x3F] : '=';
        *p++ = left > 2 ? kAlphabet[group & 0x3F] : '=';
        // Only complete groups count towards a break, and a full last line gets one too, even if
        // no data follows.
        if (lineBreaks && i + 3 <= n && (i + 3) % kLineInputBytes == 0) {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    *p++ = '\0';
    return static_cast<int>(p - out);
}

int vv_base64_decode_len(const char* text) {
    int k = 0;
    while (text != nullptr && classify(static_cast<unsigned char>(text[k])) != kForeign) ++k;
    // White space is counted in k although it yields no bytes, so the result can only be too
    // large: 4 characters give 8 for 3 bytes.
    return (k + 3) / 4 * 3 + 5;
}

int vv_base64_decode(char* out, const char* text) {
    if (text == nullptr) return 0;
    unsigned char* p = reinterpret_cast<unsigned char*>(out);
    unsigned group = 0;
    int count = 0;
    // There is no length argument, so the text must hold a character that stops the loop, normally
    // its terminating 0. The output gets no terminating 0.
    for (const char* c = text;; ++c) {
        const int value = classify(static_cast<unsigned char>(*c));
        if (value == kForeign) break;
        if (value == kWhiteSpace) continue;
        group = group << 6 | static_cast<unsigned>(value);
        if (++count == 4) {
            *p++ = static_cast<unsigned char>(group >> 16);
            *p++ = static_cast<unsigned char>(group >> 8);
            *p++ = static_cast<unsigned char>(group);
            group = 0;
            count = 0;
        }
    }
    // 2 or 3 characters left: 1 or 2 bytes.
    if (count >= 2) {
        // Moves the leftover bits to where a full group would have them: "QQ" gives 0x410, shifted
        // by 12 to 0x410000, whose top byte is 0x41.
        group <<= 6 * (4 - count);
        *p++ = static_cast<unsigned char>(group >> 16);
        // Three characters carry 18 bits, enough for two bytes; the last 2 bits are dropped.
        if (count == 3) *p++ = static_cast<unsigned char>(group >> 8);
    }
    return static_cast<int>(p - reinterpret_cast<unsigned char*>(out));
}

std::string vv_base64Encode(const void* data, int n) {
    return encodeScrambled(data, n, Scramble::Form1);
}

std::string vv_base64EncodeString(const std::string& text) {
    return encodeScrambled(text.data(), static_cast<int>(text.size()), Scramble::Form1);
}

std::vector<unsigned char> vv_base64Decode(const std::string& text) {
    return decodeScrambled(text, Scramble::Form1);
}

std::string vv_base64DecodeString(const std::string& text) {
    // Copies by length, so zero bytes inside the data stay in the string.
    return toString(vv_base64Decode(text));
}

// Nothing in the text tells which form made it, so it must be read back with the V2 functions.
std::string vv_base64EncodeV2(const void* data, int n) {
    return encodeScrambled(data, n, Scramble::Form2);
}

std::string vv_base64EncodeV2String(const std::string& text) {
    return encodeScrambled(text.data(), static_cast<int>(text.size()), Scramble::Form2);
}

std::vector<unsigned char> vv_base64DecodeV2(const std::string& text) {
    return decodeScrambled(text, Scramble::Form2);
}

std::string vv_base64DecodeV2String(const std::string& text) {
    return toString(vv_base64DecodeV2(text));
}
