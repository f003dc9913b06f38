// The message codec: round trips of every byte over many lengths, each error of the decoder from a
// message damaged at the place that error guards, and the escaping functions' edge cases as tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/Checksum.h"
#include "framework/core/Compression.h"
#include "framework/core/NetCodec.h"

namespace {

// Fills position i with (i * 131 + i / 7) mod 256, so a run is reproducible and holds zero bytes
// and bytes above 0x7F. Byte 7 is 917 + 1 = 918, which leaves 150. The i / 7 part keeps the
// pattern from repeating every 256 bytes: byte 0 is 0 but byte 256 is 36.
std::string bytes(std::size_t length) {
    std::string data(length, '\0');
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return data;
}

// Errors come back as ordinary text in the same string as the data, so the tests tell the two
// apart only by comparing the result.
std::string decode(const std::string& text) {
    return vv_netDecode(text.data(), text.size());
}

TEST(NetCodec, RoundTripsEveryLengthAndByte) {
    // Lengths 0 to 3 meet each remainder of Base64's groups of three, and 70000 needs more than 16
    // bits.
    for (std::size_t length : {0u, 1u, 2u, 3u, 29u, 30u, 31u, 100u, 4096u, 70000u}) {
        const std::string data = bytes(length);
        const std::string message = vv_netEncode(data.data(), data.size());
        // An empty string is how the encoder refuses its input, so even zero bytes of data must
        // give a message that is not empty.
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(decode(message), data) << "length " << length;
    }
    // The limit is inclusive: exactly kNetMaxMessageBytes still makes the round trip, and one byte
    // more is refused with an empty string.
    const std::string large(kNetMaxMessageBytes, 'x');
    EXPECT_EQ(decode(vv_netEncode(large.data(), large.size())), large);
    const std::string tooLarge(kNetMaxMessageBytes + 1, 'x');
    EXPECT_EQ(vv_netEncode(tooLarge.data(), tooLarge.size()), "");
}

TEST(NetCodec, DamagedMessagesGiveTheirErrors) {
    const std::string data = "hello, server";
    const std::string good = vv_netEncode(data.data(), data.size());
    // The damage is done to the bytes under the Base64 and encoded again afterwards. The text is
    // therefore always valid Base64, and the checks behind that step have to notice the change.
    std::string raw = vv_netBase64Decode(good.data(), good.size());
    // A flipped bit anywhere gives an error or, where the format does not look (the fields' "0x", the
    // case of a hex digit, hash bits that obscure nothing), the data unchanged: never other data.
    int errors = 0;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = raw;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            const std::string result = decode(vv_netBase64Encode(damaged.data(), damaged.size()));
            if (result.starts_with("00vv_netDecode ERROR=")) {
                ++errors;
            } else {
                EXPECT_EQ(result, data) << "byte " << at << " bit " << bit;
            }
        }
    }
    // The bound comes to 6 errors per byte out of 8 flips: a message of 60 bytes has 480 variants,
    // and more than 360 must fail. Without it a decoder that mostly ignored damage would still
    // pass the loop.
    EXPECT_GT(errors, static_cast<int>(raw.size() * 8 * 3 / 4));
    // The first three rows fail before any check of the contents. The last is proper Base64 for
    // ten bytes, long enough to reach the first numbered check and fail there.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "00vv_netDecode ERROR=RESPONSE INVALID"},
        {"QUJD", "00vv_netDecode ERROR=RESPONSE INVALID"},  // 3 bytes
        {"!!!!", "00vv_netDecode ERROR=RESPONSE INVALID"},  // not Base64 at all
        {vv_netBase64Encode("0123456789", 10), "00vv_netDecode ERROR=DECODE 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.error) << c.text;
}

// A message made by hand from an inner text (header and body), obscured as the server's side does it
// with the values both ends share, so that each header check can be reached on purpose.
std::string wrap(std::string text) {
    // The hash is taken over the plain text, so it has to be computed before the loop below
    // changes the first bytes in place.
    const std::uint32_t hash = vv_netHashString(text.data(), text.size());
    static constexpr int kShifts[3] = {3, 13, 22};
    // At most the first 16 bytes are obscured, and the shifts take turns: bytes 0, 3 and 6 add
    // hash >> 3, bytes 1, 4 and 7 add hash >> 13. The sum is cut to eight bits, so subtracting the
    // same value undoes it.
    for (std::size_t i = 0; i < 16 && i < text.size(); ++i) {
        text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) +
                                    static_cast<std::uint8_t>(hash >> kShifts[i % 3]));
    }
    // The key is the length of the finished message, with the four tail bytes counted although
    // they are not appended yet. A text of 37 bytes uses 41.
    const std::uint32_t tail = vv_netSwitchInt(hash, static_cast<std::uint32_t>(text.size() + 4), true);
    // The low byte goes first: a tail of 0x11223344 is appended as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8) text += static_cast<char>((tail >> shift) & 0xFF);
    return vv_netBase64Encode(text.data(), text.size());
}

// Always ten characters, so 7 becomes "0x00000007"; the buffer's eleventh place is for the
// terminating zero.
std::string field(std::uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

TEST(NetCodec, HeaderChecksInTheirOrder) {
    const std::string data = "payload";
    const std::string packed = vv_compress(data.data(), data.size());
    // An empty crcField asks for the right checksum over everything after it. A row that spoils a
    // later field thus still passes the checksum and reaches the check it is meant for, while a
    // filled crcField is used as it is.
    auto message = [&](std::string crcField, std::string dataField, std::string sizeField, std::string body) {
        std::string rest = dataField + sizeField + body;
        if (crcField.empty()) crcField = field(vv_crc32(rest.data(), static_cast<unsigned>(rest.size())));
        return crcField + rest;
    };
    // This checksum covers the data before compression, unlike the one in message(), which covers
    // the packed body and the two fields before it.
    const std::string dataCrc = field(vv_crc32(data.data(), static_cast<unsigned>(data.size())));
    const std::string size = field(static_cast<std::uint32_t>(data.size()));
    // The spoiled fields keep their ten characters, so the parts after them stay in place. DECODE
    // 7 has two causes here: a stated size of 3 for 7 bytes of data, and a body that cannot be
    // unpacked.
    const struct {
        std::string inner;
        std::string expected;
    } cases[] = {
        {message("", dataCrc, size, packed), data},
        {message("0xZZ000000", dataCrc, size, packed), "00vv_netDecode ERROR=DECODE 2"},
        {message("", "0x0000000g", size, packed), "00vv_netDecode ERROR=DECODE 3"},
        {message("", dataCrc, "0x-0000000", packed), "00vv_netDecode ERROR=DECODE 4"},
        {message("0x00000000", dataCrc, size, packed), "00vv_netDecode ERROR=DECODE 5"},
        {message("", dataCrc, field(kNetMaxMessageBytes + 1), packed), "00vv_netDecode ERROR=DECODE 6"},
        {message("", dataCrc, field(3), packed), "00vv_netDecode ERROR=DECODE 7"},
        {message("", dataCrc, size, "not zlib"), "00vv_netDecode ERROR=DECODE 7"},
        {message("", field(1), size, packed), "00vv_netDecode ERROR=DECODE 8"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(wrap(c.inner)), c.expected) << c.inner;
}

TEST(NetCodec, Base64AndSwitchInt) {
    const struct {
        std::string text, data;
    } decodes[] = {
        {"", ""},           {"TWFu", "Man"},       {"TWE=", "Ma"}, {"TQ==", "M"},
        {"TW\r\nE=", "Ma"}, {" T W F u\t", "Man"}, {"TW*u", ""},  // a character outside the alphabet: nothing
    };
    for (const auto& c : decodes)
        EXPECT_EQ(vv_netBase64Decode(c.text.data(), c.text.size()), c.data) << c.text;
    // Lengths up to 69 give texts of up to 92 characters, past the 76 columns where MIME encoders
    // break lines, so a line break would show.
    for (std::size_t n = 0; n < 70; ++n) {
        const std::string data = bytes(n);
        const std::string text = vv_netBase64Encode(data.data(), n);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(vv_netBase64Decode(text.data(), text.size()), data);
    }
    // Shifting a 32-bit value by 32 or more is undefined in C++, so the values of n go up to and
    // well past that border.
    for (std::uint32_t n : {0u, 1u, 30u, 31u, 32u, 1000u, 0xFFFFFFFFu}) {
        for (std::uint32_t x : {0u, 1u, 0x80000000u, 0xDEADBEEFu}) {
            EXPECT_EQ(vv_netSwitchInt(vv_netSwitchInt(x, n, true), n, false), x);
            // This also holds for x = 0, which a mere rotation of the bits would leave unchanged.
            EXPECT_NE(vv_netSwitchInt(x, n, true), x);
        }
    }
}

TEST(NetCodec, FormAndIniEscapes) {
    const struct {
        std::string text, result;
    } urlDecodes[] = {
        {"a+b", "a b"},     {"%41%6a", "Aj"},   {"a.b-c_d", "a.b-c_d"}, {"a%2", "!error!"}, {"%", "!error!"},
        {"%g0", "!error!"}, {"a b", "!error!"}, {"a*b", "!error!"},     {"", ""},
    };
    for (const auto& c : urlDecodes)
        EXPECT_EQ(vv_netUrlDecode(c.text.data(), c.text.size()), c.result) << c.text;
    const std::string all = bytes(256);
    const std::string encoded = vv_netUrlEncode(all.data(), all.size());
    EXPECT_EQ(vv_netUrlDecode(encoded.data(), encoded.size()), all);
    // The length counts the byte 0xFF as one character: a, space, b, slash and 0xFF make five.
    EXPECT_EQ(vv_netUrlEncode("a b/\xFF", 5), "a+b%2F%FF");

    for (const std::string& text :
         {std::string(""), std::string("a=b\r\n\\c\\#"), std::string("\\\\=="), all}) {
        EXPECT_EQ(vv_netIniDecode(vv_netIniEncode(text)), text);
    }
    // An equals sign turns into a backslash and "#", so the encoded text holds no "=" that could
    // pass for the one between key and value.
    EXPECT_EQ(vv_netIniEncode("a=\r\n\\"), "a\\#\\r\\n\\\\");
    EXPECT_EQ(vv_netIniDecode("abc\\"), "error: vv_netDecodeForIni() 1");
    EXPECT_EQ(vv_netIniDecode("a\\xb"), "error: vv_netDecodeForIni() 2");
    // The second argument decides whether "=" alone calls for encoding; a carriage return calls
    // for it even when that is false.
    EXPECT_TRUE(vv_netIniNeedEncode("a\rb", false));
    EXPECT_FALSE(vv_netIniNeedEncode("a=b", false));
    EXPECT_TRUE(vv_netIniNeedEncode("a=b", true));
}

TEST(NetCodec, HexAndRequestNumbers) {
    int out = 7;
    EXPECT_TRUE(__decode_hex("00ff00FF", 8, &out));
    EXPECT_EQ(out, 0x00FF00FF);
    // All 32 bits are filled, and the signed result reads them as -1 instead of reporting an
    // overflow.
    EXPECT_TRUE(__decode_hex("FFFFFFFF", 8, &out));
    EXPECT_EQ(out, -1);
    // A known value is put in first, so that the check after the two refusals shows that a failed
    // call leaves the output alone.
    out = 7;
    EXPECT_FALSE(__decode_hex("12 4", 4, &out));
    EXPECT_FALSE(__decode_hex("0x12", 4, &out));
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(__decode_hex("ab", 1, &out));  // exactly the length asked for
    EXPECT_EQ(out, 0xA);

    // The count belongs to the process, not to this test, so "0" is right only while nothing has
    // taken a number before.
    EXPECT_EQ(vv_netGetNextRequestID(), "0");
    EXPECT_EQ(vv_netGetNextRequestID(), "1");
    EXPECT_EQ(vv_netGetNextRequestID(), "2");
    // After the jump to 1000000000 the numbers start over at 1, not at the 0 of a fresh process.
    vv_netSetNextRequestID(1000000000);
    EXPECT_EQ(vv_netGetNextRequestID(), "1");
}

}  // namespace
