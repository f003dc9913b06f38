// Base64 at both levels and both scramble forms, the file cipher, CRC-32 and zlib compression.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Base64.h"
#include "framework/core/Checksum.h"
#include "framework/core/Cipher.h"
#include "framework/core/CodecSettings.h"
#include "framework/core/Compression.h"

namespace {

// Checks the codecs against fixed expected outputs, round trips and failing input. The encode and
// decode helpers size a buffer with the matching length function, check that the result fits, and
// return a string, so the Base64 tests can compare plain values; allBytes supplies repeatable
// binary data for the longer round trips. Scrambling and the cipher read shared settings, so the
// scramble test with fixed offsets first asserts the defaults, and the cipher fixture restores
// them after each test.
std::string encode(const std::string& data, bool lineBreaks = false) {
    std::string out(static_cast<std::size_t>(vv_base64_encode_len(static_cast<int>(data.size()))), '#');
    const int written = vv_base64_encode(out.data(), data.data(), static_cast<int>(data.size()), lineBreaks);
    EXPECT_LE(written, static_cast<int>(out.size()));
    // The returned count includes the terminating zero: "abc" gives 5, of which 4 characters are
    // kept. The '#' filling makes a missing terminator show up here.
    EXPECT_EQ(out[static_cast<std::size_t>(written - 1)], '\0');
    out.resize(static_cast<std::size_t>(written - 1));
    return out;
}

std::string decode(const std::string& text) {
    std::string out(static_cast<std::size_t>(vv_base64_decode_len(text.c_str())), '#');
    // Unlike the encoder's count, this one excludes any terminator: "YWJj" gives 3, while the
    // buffer has (4 + 3) / 4 * 3 + 5 = 8 bytes.
    const int n = vv_base64_decode(out.data(), text.c_str());
    EXPECT_LE(n, static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Every byte value at many positions, so the scramble offsets pass every residue.
std::string allBytes(std::size_t length) {
    std::string data(length, '\0');
    // 37 is odd, so each full run of 256 positions holds every byte value once. The i / 256 term
    // shifts each run by one: position 0 holds 0 and position 256 holds 1.
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<char>((i * 37 + i / 256) & 0xFF);
    return data;
}

TEST(Base64, EncodesPaddedGroups) {
    EXPECT_EQ(encode("abc"), "YWJj");
    EXPECT_EQ(encode("ab"), "YWI=");
    EXPECT_EQ(encode("a"), "YQ==");
    EXPECT_EQ(encode(""), "");
    // These bits split into 62, 63, 60 and 0, which covers the last two characters of the
    // alphabet. The explicit length keeps the zero byte in the string.
    EXPECT_EQ(encode(std::string("\xFB\xFF\x00", 3)), "+/8A");
    EXPECT_EQ(vv_base64_encode_len(0), 8);
    // 57 bytes make 19 groups or 76 characters; the bound adds 2 for a line break and a fixed 8,
    // even when no breaks are requested.
    EXPECT_EQ(vv_base64_encode_len(57), 76 + 2 + 8);
}

TEST(Base64, LineBreaksAfterEvery57Bytes) {
    // 56 bytes also fill 76 characters once padded, yet get no break: the break depends on 57
    // input bytes, not on the width of the text.
    EXPECT_EQ(encode(std::string(56, 'x'), true).find('\r'), std::string::npos);
    const std::string one = encode(std::string(57, 'x'), true);
    EXPECT_EQ(one.size(), 78u);
    EXPECT_EQ(one.substr(76), "\r\n");
    // 115 is 57 + 57 + 1, so two full lines are followed by one padded group without a break. The
    // second break starts at 76 + 2 + 76 = 154.
    const std::string two = encode(std::string(115, 'x'), true);
    EXPECT_EQ(two.size(), 76u + 2 + 76 + 2 + 4);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_EQ(two.substr(154, 2), "\r\n");
    // Line-broken text decodes back, whatever the length of the last line.
    for (std::size_t n : {57u, 58u, 59u, 60u, 114u, 200u, 1000u}) {
        EXPECT_EQ(decode(encode(allBytes(n), true)), allBytes(n)) << n;
    }
}

TEST(Base64, DecodingStopsAtTheFirstForeignCharacter) {
    struct Case {
        std::string text, bytes;
    };
    const std::vector<Case> cases = {
        {"YWJj", "abc"},
        {"YWJj\r\nYWJj", "abcabc"},
        {"YWJj=YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"YQ", "a"},
        {"Y", ""},  // a single leftover character gives nothing
        {"YWJjY", "abc"},
        {"", ""},
        {" \tYWJj \n", "abc"},
        {"YW Jj", "abc"},  // white space inside a group is skipped as well
        {"YWJj!YWJj", "abc"},
        {"YW\x80Jj", std::string(1, 'a')},
    };
    // What was decoded before the stop is kept. In the case with byte 0x80, "YW" carries 12 bits:
    // one whole byte, 'a', and four bits that are dropped.
    for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.text;
    // The length counts the 10 characters before '=', line break included, and ignores the rest:
    // 13 / 4 * 3 + 5 = 14.
    EXPECT_EQ(vv_base64_decode_len("YWJj\r\nYWJj=xx"), (10 + 3) / 4 * 3 + 5);
    EXPECT_EQ(vv_base64_decode_len(""), 5);
}

TEST(Base64, PlainRoundTripOfEveryLength) {
    for (std::size_t n = 0; n < 300; ++n) ASSERT_EQ(decode(encode(allBytes(n))), allBytes(n)) << n;
}

TEST(Base64Scramble, OffsetsFollowTheSettings) {
    // Offsets 3, 10, 17 with the default multiplier 7 and addend 3: bytes 03 0A 11.
    ASSERT_EQ(kVVCodecDefaults.scrambleMultiplier, 7u);
    // The expected texts below hold only for these two settings, so a changed default stops the
    // test here instead of giving puzzling mismatches.
    ASSERT_EQ(kVVCodecDefaults.scrambleAddend, 3u);
    // Zero bytes turn into the offsets themselves, and since no sum passes 255 both forms must
    // agree.
    const std::string zeros(3, '\0');
    EXPECT_EQ(vv_base64EncodeString(zeros), "AwoR");
    EXPECT_EQ(vv_base64EncodeV2String(zeros), "AwoR");
    // 0xFF + 3 = 258: form 1 gives 258 - 255 = 3, form 2 gives 258 mod 256 = 2.
    EXPECT_EQ(vv_base64EncodeString("\xFF"), encode("\x03"));
    EXPECT_EQ(vv_base64EncodeV2String("\xFF"), encode("\x02"));
    EXPECT_EQ(vv_base64EncodeString(""), "");
    EXPECT_EQ(vv_base64Encode(nullptr, 4), "");
}

TEST(Base64Scramble, FormTwoIsExactForEveryByte) {
    const std::string data = allBytes(5000);
    const std::string text = vv_base64EncodeV2(data.data(), static_cast<int>(data.size()));
    // 5000 bytes are far more than one 57-byte line, so this shows that scrambled text is written
    // without breaks.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(vv_base64DecodeV2String(text), data);
    const std::vector<unsigned char> bytes = vv_base64DecodeV2(text);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
    EXPECT_EQ(vv_base64DecodeV2String(vv_base64EncodeV2String("halt")), "halt");
}

TEST(Base64Scramble, FormOneLosesOnlyBytesWhoseSumWrapped) {
    // A wrapped sum of byte 255 comes back as 0; every other byte comes back exactly.
    const std::string data = allBytes(5000);
    const std::string back =
        vv_base64DecodeString(vv_base64Encode(data.data(), static_cast<int>(data.size())));
    // Must stop the test on a mismatch, because the loop indexes both strings by the same i.
    ASSERT_EQ(back.size(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Plain char may be signed, in which case byte 255 would read as -1 and never match the
        // comparison below.
        const auto original = static_cast<unsigned char>(data[i]);
        const auto restored = static_cast<unsigned char>(back[i]);
        // With offset 3, bytes 0 and 255 both become 3 in form one, so the decoder cannot tell
        // them apart and gives 0.
        if (original == 255) {
            EXPECT_EQ(restored, 0) << i;
        } else {
            ASSERT_EQ(restored, original) << i;
        }
    }
    EXPECT_EQ(vv_base64DecodeString(vv_base64EncodeString("text with no 0xFF")), "text with no 0xFF");
    const std::vector<unsigned char> bytes = vv_base64Decode(vv_base64EncodeString("ab"));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'a', 'b'}));
}

class CipherTest : public ::testing::Test {
protected:
    // The settings are shared by the whole process; a key left behind by one test would change the
    // fixed bytes expected in MarkerAndTransform.
    void TearDown() override { vv_codecSetSettings(kVVCodecDefaults); }
};

TEST_F(CipherTest, MarkerAndTransform) {
    // 255 - ((b + key[i]) mod 256) with the default key 5A C3 17 ...
    EXPECT_EQ(vv_cipherEncryptD("abc"), std::string("vvv!\x44\xDA\x85"));
    EXPECT_EQ(vv_cipherEncryptD(""), "vvv!");
    EXPECT_EQ(vv_cipherDecryptD("vvv!"), "");
    EXPECT_TRUE(vv_cipherIsEncrypted(std::string("vvv!")));
    EXPECT_FALSE(vv_cipherIsEncrypted(std::string("vvv")));
    EXPECT_FALSE(vv_cipherIsEncrypted(std::string("vvw!abc")));
    EXPECT_FALSE(vv_cipherIsEncrypted(nullptr, 8));
    // Input without the marker gives an empty string, the same result as encrypted empty data;
    // vv_cipherIsEncrypted tells the two apart.
    EXPECT_EQ(vv_cipherDecryptD("plain text"), "");
    EXPECT_EQ(vv_cipherDecryptC(nullptr, 0), "");
}

TEST_F(CipherTest, EveryFormRoundTrips) {
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 4096u}) {
        const std::string data = allBytes(n);
        const std::string d = vv_cipherEncryptD(data);
        EXPECT_TRUE(vv_cipherIsEncrypted(d));
        EXPECT_EQ(vv_cipherDecryptD(d), data);

        const auto* raw = reinterpret_cast<const unsigned char*>(data.data());
        const std::string c = vv_cipherEncryptC(raw, static_cast<int>(n));
        EXPECT_EQ(c, d);
        EXPECT_EQ(
            vv_cipherDecryptC(reinterpret_cast<const unsigned char*>(c.data()), static_cast<int>(c.size())),
            data);

        const std::vector<unsigned char> v =
            vv_cipherEncryptV(std::vector<unsigned char>(data.begin(), data.end()));
        EXPECT_TRUE(vv_cipherIsEncrypted(v));
        EXPECT_EQ(std::string(v.begin(), v.end()), d);
        const std::vector<unsigned char> plain = vv_cipherDecryptV(v);
        EXPECT_EQ(std::string(plain.begin(), plain.end()), data);

        std::string inPlace = data;
        // The in-place form keeps the length and writes no marker, so its output equals the other
        // forms after their first four bytes, and the caller has to remember that the buffer is
        // encrypted.
        vv_cipherEncrypt(reinterpret_cast<unsigned char*>(inPlace.data()), static_cast<int>(n));
        EXPECT_EQ(inPlace, d.substr(4));
        vv_cipherDecrypt(reinterpret_cast<unsigned char*>(inPlace.data()), static_cast<int>(n));
        EXPECT_EQ(inPlace, data);
    }
}

TEST_F(CipherTest, DataReadsBackOnlyWithTheSameKey) {
    const std::string secret = "[font]\nsize=32\n";
    const std::string withDefault = vv_cipherEncryptD(secret);
    VVCodecSettings other = kVVCodecDefaults;
    // One changed bit is enough: the fourth data byte is combined with this key byte, so the two
    // ciphertexts differ there.
    other.cipherKey[3] ^= 0x40;
    vv_codecSetSettings(other);
    const std::string withOther = vv_cipherEncryptD(secret);
    EXPECT_NE(withOther, withDefault);
    EXPECT_EQ(vv_cipherDecryptD(withOther), secret);
    EXPECT_NE(vv_cipherDecryptD(withDefault), secret);
}

TEST(Crc32, MatchesTheStandardCheckValues) {
    EXPECT_EQ(vv_crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(vv_crc32("", 0), 0u);
    EXPECT_EQ(vv_crc32("a", 1), 0xE8B7BE43u);
    EXPECT_EQ(vv_crc32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
    // Null input gives 0, which is also the checksum of empty data, so 0 alone does not reveal a
    // failure.
    EXPECT_EQ(vv_crc32(nullptr, 5), 0u);
}

TEST(Compression, RoundTripAndZlibFormat) {
    // The explicit length is needed because the expected stream contains zero bytes, at which a
    // plain literal would end.
    EXPECT_EQ(vv_compress("", 0), std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
    const std::string data = allBytes(200000) + std::string(100000, 'q');
    const std::string packed = vv_compress(data.data(), data.size());
    ASSERT_FALSE(packed.empty());
    EXPECT_LT(packed.size(), data.size());
    EXPECT_EQ(vv_uncompress(packed.data(), packed.size(), data.size()), data);
    // The size is an upper limit and not the expected length, so it cannot simply be allocated up
    // front.
    EXPECT_EQ(vv_uncompress(packed.data(), packed.size(), SIZE_MAX), data);
    // Bytes after the end of the stream are ignored, as zlib's uncompress does.
    const std::string trailed = packed + "junk";
    EXPECT_EQ(vv_uncompress(trailed.data(), trailed.size(), data.size()), data);
}

TEST(Compression, FailuresGiveEmptyResults) {
    const std::string data(1000, 'z');
    const std::string packed = vv_compress(data.data(), data.size());
    EXPECT_EQ(vv_compress(nullptr, 10), "");
    EXPECT_EQ(vv_uncompress(nullptr, 10, 100), "");
    // One byte too little room fails the whole call; no truncated data comes back.
    EXPECT_EQ(vv_uncompress(packed.data(), packed.size(), data.size() - 1), "");  // larger than size
    // The missing byte belongs to the checksum that ends a zlib stream, so even with all the data
    // present the result is rejected.
    EXPECT_EQ(vv_uncompress(packed.data(), packed.size() - 1, data.size()), "");  // cut short
    EXPECT_EQ(vv_uncompress(packed.data(), 0, data.size()), "");
    std::string corrupt = packed;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    EXPECT_EQ(vv_uncompress(corrupt.data(), corrupt.size(), data.size()), "");
    EXPECT_EQ(vv_uncompress("not zlib", 8, 100), "");
    // A stream of nothing inflates to nothing, within any size.
    const std::string empty = vv_compress("", 0);
    // Success and failure look the same here: an empty result may be an empty stream or an error.
    EXPECT_EQ(vv_uncompress(empty.data(), empty.size(), 0), "");
}

}  // namespace
