// The message codec: header layout, obscuring values and the escapes (NetCodec.h).
#include "framework/core/NetCodec.h"

#include <bit>
#include <cstdio>

#include "framework/core/Checksum.h"
#include "framework/core/Compression.h"

namespace {

// Obscuring values shared with the server: the first kObscuredCount characters of a message get one of
// three bytes of its hash added, taken from these bit positions in turn; request numbers are held
// through vv_netSwitchInt with kRequestIdTurn.
constexpr std::size_t kObscuredCount = 16;
// The largest shift, 22, still leaves ten bits of the hash, so each of the three picks a full
// byte: bits 3-10, 13-20 and 22-29.
constexpr int kHashByteShifts[3] = {3, 13, 22};
// 0x5A17 is 23063, and 23063 % 31 is 30, so vv_netSwitchInt turns by 31 bits.
constexpr std::uint32_t kRequestIdTurn = 0x5A17;

// Three fields of ten characters, "0x" and eight digits each: CRC of the rest, CRC of the data,
// data size. The compressed data starts here.
constexpr std::size_t kHeaderSize = 30;
constexpr std::size_t kLargestDecodedMessage = kNetMaxMessageBytes + 42;
constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::uint32_t g_storedRequestId = 0;  // the current request number as vv_netSwitchInt(number, m, false)

// '=' counts as 0 so that padding completes the last group; vv_netBase64Decode drops the resulting
// zero bytes afterwards.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return 0;
    return -1;
}

std::uint8_t hashByte(std::uint32_t hash, std::size_t i) {
    return static_cast<std::uint8_t>(hash >> kHashByteShifts[i % 3]);
}

std::string hexField(std::uint32_t value) {
    char field[11];
    std::snprintf(field, sizeof field, "0x%08X", value);
    return field;
}

// Skips the "0x" without comparing it and reads eight digits. The caller must have made sure that
// at + 10 characters exist.
bool readField(const std::string& text, std::size_t at, std::uint32_t* value) {
    int parsed = 0;
    if (!__decode_hex(text.data() + at + 2, 8, &parsed)) return false;
    *value = static_cast<std::uint32_t>(parsed);
    return true;
}

bool isFormPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The CRC turned left by one bit: 0x80000001 becomes 0x00000003.
std::uint32_t vv_netHashString(const void* data, std::size_t n) {
    return std::rotl(vv_crc32(data, static_cast<unsigned>(n)), 1);
}

std::string vv_netBase64Encode(const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve((n + 2) / 3 * 4);
    // Missing bytes of the last group count as zero. The single byte 0x41 gives the group
    // 0x410000, whose first two sextets are both 16, so the text is "QQ==".
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (i + 1 < n ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (i + 2 < n ? std::uint32_t{bytes[i + 2]} : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// Collects six bits per character and emits a byte whenever eight are held. Bits already emitted
// stay in the accumulator until they shift out at the top; the mask keeps them out of later bytes.
// One foreign character makes the whole result empty.
std::string vv_netBase64Decode(const char* text, std::size_t n) {
    std::string data;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ') continue;
        const int value = base64Value(c);
        if (value < 0) return "";
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            data += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // Takes back the bytes that padding produced: "QQ==" decodes to 0x41, 0, 0 and loses the last
    // two.
    if (n >= 3) {
        const std::size_t drop = text[n - 2] == '=' ? 2 : text[n - 1] == '=' ? 1 : 0;
        data.resize(data.size() >= drop ? data.size() - drop : 0);
    }
    return data;
}

// The turn lies between 1 and 31, so the rotation is never a no-op. The two directions undo each
// other when n is the same: forward rotates left and inverts, backward inverts and rotates right.
std::uint32_t vv_netSwitchInt(std::uint32_t x, std::uint32_t n, bool forward) {
    const int turn = static_cast<int>(1 + n % 31);
    return forward ? ~std::rotl(x, turn) : std::rotr(~x, turn);
}

// The order of the steps is the wire format: compress, put the header in front, fill in the outer
// CRC, obscure the start, append the tail, then Base64. vv_netDecode undoes them in reverse, so a
// change here needs its mirror there and at the server.
std::string vv_netEncode(const void* data, std::size_t n) {
    if (n > kNetMaxMessageBytes) return "";
    const std::string packed = vv_compress(data, n);
    std::string text = hexField(0) + hexField(vv_crc32(data, static_cast<unsigned>(n))) +
                       hexField(static_cast<std::uint32_t>(n)) + packed;
    // Replaces the zero placeholder once everything behind it is final. This CRC starts at offset
    // 10 because it cannot cover its own field.
    text.replace(0, 10, hexField(vv_crc32(text.data() + 10, static_cast<unsigned>(text.size() - 10))));
    // Taken before the characters below change; the receiver recovers this value from the tail, as
    // it needs it to undo the change.
    const std::uint32_t hash = vv_netHashString(text.data(), text.size());
    for (std::size_t i = 0; i < kObscuredCount && i < text.size(); ++i) {
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) + hashByte(hash, i));
    }
    // The turn depends on the final length, tail included, which is what the decoder sees as
    // message.size() before it cuts the tail off.
    const std::uint32_t tail = vv_netSwitchInt(hash, static_cast<std::uint32_t>(text.size() + 4), true);
    for (int shift = 0; shift < 32; shift += 8) text += static_cast<char>((tail >> shift) & 0xFF);
    return vv_netBase64Encode(text.data(), text.size());
}

// Peels the layers off from the outside and stops at the first check that fails. Failures come
// back as text beginning with "00vv_netDecode ERROR=", in place of the data, with a number naming
// the step.
std::string vv_netDecode(const char* text, std::size_t n) {
    std::string message = vv_netBase64Decode(text, n);
    if (message.size() <= 3) return "00vv_netDecode ERROR=RESPONSE INVALID";
    std::uint32_t tail = 0;
    for (int k = 0; k < 4; ++k) {
        tail |= std::uint32_t{static_cast<std::uint8_t>(message[message.size() - 4 + k])} << (8 * k);
    }
    // Must run before the resize below: the encoder used the length with the four tail bytes
    // included.
    const std::uint32_t hash = vv_netSwitchInt(tail, static_cast<std::uint32_t>(message.size()), false);
    message.resize(message.size() - 4);
    for (std::size_t i = 0; i < kObscuredCount && i < message.size(); ++i) {
        message[i] = static_cast<char>(static_cast<std::uint8_t>(message[i]) - hashByte(hash, i));
    }
    // Guarantees that the three field reads below stay inside the message.
    if (message.size() < kHeaderSize) return "00vv_netDecode ERROR=DECODE 1";
    std::uint32_t textCrc = 0, dataCrc = 0, size = 0;
    if (!readField(message, 0, &textCrc)) return "00vv_netDecode ERROR=DECODE 2";
    if (!readField(message, 10, &dataCrc)) return "00vv_netDecode ERROR=DECODE 3";
    if (!readField(message, 20, &size)) return "00vv_netDecode ERROR=DECODE 4";
    // Checks the header's remaining fields and the compressed bytes before any of them is used for
    // inflating.
    if (vv_crc32(message.data() + 10, static_cast<unsigned>(message.size() - 10)) != textCrc) {
        return "00vv_netDecode ERROR=DECODE 5";
    }
    // The declared size is bounded as well, so a forged header cannot ask for more than a message holds.
    if (message.size() + 4 > kLargestDecodedMessage || size > kNetMaxMessageBytes) {
        return "00vv_netDecode ERROR=DECODE 6";
    }
    std::string data = vv_uncompress(message.data() + kHeaderSize, message.size() - kHeaderSize, size);
    // Output longer than declared already came back empty from vv_uncompress; this catches output
    // that is shorter.
    if (data.size() != size) return "00vv_netDecode ERROR=DECODE 7";
    if (vv_crc32(data.data(), static_cast<unsigned>(data.size())) != dataCrc) {
        return "00vv_netDecode ERROR=DECODE 8";
    }
    return data;
}

std::string vv_netGetNextRequestID() {
    auto number = static_cast<std::int32_t>(vv_netSwitchInt(g_storedRequestId, kRequestIdTurn, true));
    // The stored form starts as zero, which reads back as -1: the first number handed out is 0.
    std::int64_t next = std::int64_t{number} + 1;
    // After 1000000000 the count restarts at 1; 0 is handed out only at the start or after the
    // stored number is set to -1.
    if (next > 1000000000) next = 1;
    vv_netSetNextRequestID(static_cast<unsigned>(next));
    return std::to_string(next);
}

// Stores id as the last number used, so after a call with 41 the next request gets "42".
void vv_netSetNextRequestID(unsigned id) {
    g_storedRequestId = vv_netSwitchInt(id, kRequestIdTurn, false);
}

// Form encoding: "a b&" becomes "a+b%26". Bytes above 0x7F are escaped one by one, whatever the
// text encoding.
std::string vv_netUrlEncode(const void* data, std::size_t n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c == ' ') {
            text += '+';
        } else if (isFormPlain(c)) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

std::string vv_netUrlDecode(const char* text, std::size_t n) {
    std::string data;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '+') {
            data += ' ';
        } else if (c == '%') {
            // The '%' and its two digits need three characters, counting from i; this keeps the
            // reads below within n.
            if (n - i < 3) return "!error!";
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return "!error!";
            data += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own step then passes the '%'.
            i += 2;
        } else if (isFormPlain(static_cast<unsigned char>(c))) {
            data += c;
        } else {
            return "!error!";
        }
    }
    return data;
}

// The result holds no line break and no '=', so it fits on one INI line: "a=b" becomes "a\#b".
std::string vv_netIniEncode(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\#";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string vv_netIniDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size()) return "error: vv_netDecodeForIni() 1";
        // Consumes the escape as a pair, so two backslashes followed by 'n' give one backslash and
        // an 'n', not a line feed.
        switch (text[++i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            case '#':
                out += '=';
                break;
            default:
                return "error: vv_netDecodeForIni() 2";
        }
    }
    return out;
}

// A backslash counts as well, since vv_netIniDecode would take an unescaped one for the start of
// an escape.
bool vv_netIniNeedEncode(const std::string& text, bool withEquals) {
    return text.find_first_of(withEquals ? "\r\n\\=" : "\r\n\\") != std::string::npos;
}

// Expects bare digits in either case, without "0x", and leaves *out untouched on failure. Eight
// digits fill all 32 bits, so "FFFFFFFF" gives -1, which readField casts back to unsigned.
bool __decode_hex(const char* text, int length, int* out) {
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) return false;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    *out = static_cast<int>(value);
    return true;
}
