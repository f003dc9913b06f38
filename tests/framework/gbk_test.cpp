// The text converters against Microsoft's own code page 936 data: every pair of the decoding table and
// every unit of the encoding table (bestfit936.txt), the round-trip table CP936.TXT, then UTF-8, URL
// encoding and the documented edge cases.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/util/TextEncoding.h"

namespace {

// Ends in a slash because the callers append a bare file name to it. PROJECT_TEST_DATA_DIR must be
// a string literal, since it is joined to the rest at compile time.
const std::string kDataDir = PROJECT_TEST_DATA_DIR "/../../tools/cp936/";

// Takes numbers rather than chars so that bytes from 0x80 up can be written as hex constants
// without a narrowing error. A zero is kept as an ordinary byte.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Windows' table as read straight from bestfit936.txt.
struct BestFit {
    std::map<unsigned, unsigned> singleBytes;  // byte -> unit
    std::map<unsigned, unsigned> pairs;        // lead * 256 + trail -> unit
    std::map<unsigned, unsigned> wide;         // unit -> code
};

// Reads the file in one pass. Each heading points section at the map that receives the records
// after it. A file that cannot be opened gives three empty maps, which DataFileReadWhole then
// reports.
BestFit readBestFit() {
    BestFit table;
    std::ifstream file(kDataDir + "bestfit936.txt", std::ios::binary);
    std::map<unsigned, unsigned>* section = nullptr;
    // The lead byte is counted, not read: each DBCSTABLE heading raises it by one, so the first
    // table belongs to 0x81 and the 126th to 0xFE. This needs the tables in lead order without
    // gaps.
    unsigned lead = 0x80;
    std::string line;
    while (std::getline(file, line)) {
        // Cuts the comment off. Without a ';' find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find(';')));
        std::string first, second;
        if (!(fields >> first)) continue;
        fields >> second;
        if (first == "MBTABLE") {
            section = &table.singleBytes;
        } else if (first == "DBCSTABLE") {
            section = &table.pairs;
            ++lead;
        } else if (first == "WCTABLE") {
            section = &table.wide;
        } else if (first == "ENDCODEPAGE") {
            break;
        } else if (first.rfind("0x", 0) == 0 && section != nullptr && !second.empty()) {
            // With base 16, stoul accepts the 0x prefix. In a pair table the key is only the trail
            // byte, so trail 0x40 under lead 0x81 is stored as 0x8140.
            const unsigned key = static_cast<unsigned>(std::stoul(first, nullptr, 16));
            const unsigned value = static_cast<unsigned>(std::stoul(second, nullptr, 16));
            (*section)[section == &table.pairs ? lead << 8 | key : key] = value;
        } else if (first == "DBCSRANGE") {
            // A null section makes the hex branch pass over records until the next table heading
            // sets it again.
            section = nullptr;  // its range record is not a mapping
        }
    }
    return table;
}

// The table is parsed on first use and then shared by the tests, so the iterators and references
// they take into it stay valid.
const BestFit& bestFit() {
    static const BestFit table = readBestFit();
    return table;
}

// Splits a table code into bytes, lead first: 0xB0A1 becomes B0 A1, while 0x80 stays a single
// byte.
std::string gbkOf(unsigned code) {
    return code <= 0xFF ? bytes({code}) : bytes({code >> 8, code & 0xFF});
}

TEST(GbkTables, DataFileReadWhole) {
    // Guards the comparisons below against a short read of the reference file.
    EXPECT_EQ(bestFit().singleBytes.size(), 130u);
    // 126 lead bytes, 0x81 to 0xFE, times 190 trail bytes, 0x40 to 0xFE without 0x7F.
    EXPECT_EQ(bestFit().pairs.size(), 126u * 190u);
    EXPECT_EQ(bestFit().wide.size(), 24482u);
}

TEST(GbkTables, EveryPairDecodesAsWindowsDoes) {
    int mismatches = 0;
    std::string all;
    std::wstring expected;
    for (const auto& [code, unit] : bestFit().pairs) {
        const std::wstring got = vv_gbkToWchar(gbkOf(code));
        // The && counts a mismatch only when the texts differ, and the limit of five keeps a
        // broken table from flooding the log. The total is still checked after the loop.
        if (got != std::wstring(1, static_cast<wchar_t>(unit)) && ++mismatches <= 5) {
            ADD_FAILURE() << std::hex << "pair 0x" << code << " gives 0x" << (got.empty() ? 0 : got[0])
                          << ", Windows 0x" << unit;
        }
        all += gbkOf(code);
        expected.push_back(static_cast<wchar_t>(unit));
    }
    EXPECT_EQ(mismatches, 0);
    // The whole table as one text, so pairs are also read correctly one after another.
    EXPECT_TRUE(vv_gbkToWchar(all) == expected);
}

TEST(GbkTables, EverySingleByteDecodesAsWindowsDoes) {
    for (const auto& [byte, unit] : bestFit().singleBytes) {
        EXPECT_EQ(vv_gbkToWchar(bytes({byte})), std::wstring(1, static_cast<wchar_t>(unit))) << byte;
    }
}

// Walks all 65536 values, surrogates included, so units absent from the table are checked too and
// not just the mapped ones.
TEST(GbkTables, EveryUnitEncodesAsWindowsDoes) {
    int mismatches = 0;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const auto found = bestFit().wide.find(unit);
        // No mapping and U+0000 (which the table holds as code 0) give "?".
        const std::string expected =
            found == bestFit().wide.end() || found->second == 0 ? "?" : gbkOf(found->second);
        if (vv_wcharToGbk(std::wstring(1, static_cast<wchar_t>(unit))) != expected && ++mismatches <= 5) {
            ADD_FAILURE() << std::hex << "U+" << unit;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Unlike the best-fit table, each row here must hold in both directions. ASSERT stops at the first
// row that does not.
TEST(GbkTables, AgreesWithTheRoundTripTable) {
    std::ifstream file(kDataDir + "CP936.TXT", std::ios::binary);
    std::string line;
    int mappings = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string code, unit;
        // A row with a code but no unit fails the second extraction and is skipped, as are blank
        // and comment lines.
        if (!(fields >> code >> unit)) continue;
        const std::string gbk = gbkOf(static_cast<unsigned>(std::stoul(code, nullptr, 16)));
        const std::wstring wide(1, static_cast<wchar_t>(std::stoul(unit, nullptr, 16)));
        if (wide[0] == 0) continue;  // U+0000 encodes as "?" by design
        ASSERT_EQ(vv_gbkToWchar(gbk), wide) << code;
        ASSERT_EQ(vv_wcharToGbk(wide), gbk) << code;
        ++mappings;
    }
    // The one taken off is the U+0000 row skipped above. The count also catches a missing or
    // shortened file, for which the loop would pass without checking enough.
    EXPECT_EQ(mappings, 21920 - 1);
}

// A lead with a bad trail gives one question mark for both bytes, and a lead at the end of the
// text gives one by itself. The explicit lengths in the last case keep the zero byte, at which a
// plain literal would end.
TEST(GbkDecode, BrokenPairsAndLoneLeadsGiveQuestionMarks) {
    struct Case {
        std::string gbk;
        std::wstring wide;
    };
    const std::vector<Case> cases = {
        {bytes({0xB0, 0xA1}), L"\x554A"},
        {bytes({0x80}), L"\x20AC"},
        {bytes({0xFF}), L"\xF8F5"},
        {bytes({0x81}), L"?"},
        {bytes({'a', 0xB0}), L"a?"},
        {bytes({0x81, 0x3F, 'x'}), L"?x"},  // the trail byte goes with its lead
        {bytes({0x81, 0x7F, 'x'}), L"?x"},
        {bytes({0x81, 0xFF, 'x'}), L"?x"},
        {bytes({0x81, 0x40}), L"\x4E02"},
        {bytes({0xFE, 0xFE}), L"\xE4C5"},  // user-defined area: private use
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_TRUE(vv_gbkToWchar(c.gbk) == c.wide) << c.gbk;
}

TEST(GbkEncode, BestFitAndUnmappable) {
    EXPECT_EQ(vv_wcharToGbk(L"\x554A"), bytes({0xB0, 0xA1}));
    // Best fit works one way: U+00A6 becomes '|', but '|' decodes to U+007C. Such units therefore
    // do not survive a round trip.
    EXPECT_EQ(vv_wcharToGbk(L"\xA6"), "|");
    EXPECT_EQ(vv_wcharToGbk(L"\xAA"), "a");
    EXPECT_EQ(vv_wcharToGbk(std::wstring(1, L'\0')), "?");
    EXPECT_EQ(vv_wcharToGbk(L"\x20AC\xF8F5"), bytes({0x80, 0xFF}));
    // Values beyond the 16-bit table (possible in a 32-bit wchar_t) and negative ones.
    EXPECT_EQ(vv_wcharToGbk(std::wstring{static_cast<wchar_t>(0x1F600), static_cast<wchar_t>(-1), L'x'}),
              "??x");
}

// A sequence cut short gives one question mark, and the byte that broke it is read again as the
// start of the next character: F0 9F 98 'a' gives "?a". A well-formed four-byte character gives
// two question marks, one beyond U+10FFFF a single one.
TEST(Utf8Decode, Cases) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const std::vector<Case> cases = {
        {"abc", L"abc"},
        {bytes({0xE5, 0x95, 0x8A}), L"\x554A"},
        {bytes({0xC3, 0xA7}), L"\xE7"},
        {bytes({0xC3}), L"?"},
        {bytes({0xC3, 'a'}), L"?a"},
        {bytes({0xC0, 0x80}), std::wstring(1, L'\0')},  // overlong forms are accepted
        {bytes({0xE5, 'a'}), L"?a"},
        {bytes({0xE5, 0x95}), L"?"},
        {bytes({0xE5, 0x95, 'a'}), L"?a"},
        {bytes({0xED, 0xA0, 0x80}), L"?"},  // an encoded surrogate
        {bytes({0xF0, 0x9F, 0x98, 0x80}), L"??"},
        {bytes({0xF4, 0x90, 0x80, 0x80}), L"?"},  // beyond U+10FFFF
        {bytes({0xF0, 'a'}), L"?a"},
        {bytes({0xF0, 0x9F, 'a'}), L"?a"},
        {bytes({0xF0, 0x9F, 0x98, 'a'}), L"?a"},
        {bytes({0xF0, 0x9F, 0x98}), L"?"},
        {bytes({0x80, 'a'}), L"?a"},
        {bytes({0xF8, 0xFF}), L"??"},
    };
    for (const auto& c : cases) EXPECT_TRUE(vv_utf8ToWchar(c.utf8) == c.wide) << c.utf8;
}

// A surrogate pair is joined before encoding: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600, the same bytes as that value held in one wchar_t. A surrogate without its partner, or a
// value above 0x10FFFF, becomes U+FFFD (EF BF BD), so a reversed pair gives it twice.
TEST(Utf8Encode, Cases) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {std::wstring(1, L'\0'), std::string(1, '\0')},
        {L"\x7F", "\x7F"},
        {L"\x80", bytes({0xC2, 0x80})},
        {L"\x7FF", bytes({0xDF, 0xBF})},
        {L"\x554A", bytes({0xE5, 0x95, 0x8A})},
        {L"\xFFFF", bytes({0xEF, 0xBF, 0xBF})},
        {L"\xD83D\xDE00", bytes({0xF0, 0x9F, 0x98, 0x80})},
        {L"\xDC00", bytes({0xEF, 0xBF, 0xBD})},
        {L"\xD83Dx", bytes({0xEF, 0xBF, 0xBD, 'x'})},
        {L"\xDE00\xD83D", bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), bytes({0xF0, 0x9F, 0x98, 0x80})},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const auto& c : cases) EXPECT_EQ(vv_wcharToUtf8(c.wide), c.utf8);
}

TEST(Utf8Encode, EveryBmpUnitRoundTrips) {
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
        // A lone surrogate encodes as U+FFFD and cannot come back as itself.
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const std::wstring wide(1, static_cast<wchar_t>(unit));
        ASSERT_TRUE(vv_utf8ToWchar(vv_wcharToUtf8(wide)) == wide) << unit;
    }
}

TEST(GbkUtf8, ThroughWideTextExceptAscii) {
    const std::string gbk = bytes({0xB0, 0xA1, 'a'});
    const std::string utf8 = bytes({0xE5, 0x95, 0x8A, 'a'});
    EXPECT_EQ(vv_gbkToUtf8(gbk), utf8);
    EXPECT_EQ(vv_utf8ToGbk(utf8), gbk);
    // Text that counts as ASCII comes back as it is, even past a zero byte.
    const std::string ascii("ab\0\xB0", 4);
    // A real conversion would turn the lone 0xB0 into '?', so equality shows that the text was
    // passed through.
    EXPECT_EQ(vv_gbkToUtf8(ascii), ascii);
    EXPECT_EQ(vv_utf8ToGbk(ascii), ascii);
}

TEST(IsAscii, StopsAtTheFirstZeroByte) {
    EXPECT_TRUE(vv_isAscii(""));
    EXPECT_TRUE(vv_isAscii("plain text\x7F"));
    EXPECT_FALSE(vv_isAscii(bytes({'a', 0x80})));
    // The explicit length carries 0x80 past the zero byte. A true result therefore says nothing
    // about bytes after the first zero.
    EXPECT_TRUE(vv_isAscii(std::string("a\0\x80", 3)));
}

// Escaping works on the UTF-8 bytes, with upper-case hex digits, so U+00E7 takes two escapes. A
// blank becomes %20 and not '+', and '/' and '~' are escaped as well.
TEST(Url, PercentEncodesTheUtf8Form) {
    EXPECT_EQ(vv_wcharToUrl(L"a b/\xE7"), "a%20b%2F%C3%A7");
    EXPECT_EQ(vv_wcharToUrl(L"AZaz09$-._!'()*"), "AZaz09$-._!'()*");
    EXPECT_EQ(vv_wcharToUrl(L"+=&?%~"), "%2B%3D%26%3F%25%7E");
    EXPECT_EQ(vv_wcharToUrl(L"\x554A"), "%E5%95%8A");
    EXPECT_EQ(vv_wcharToUrl(L"\xD83D\xDE00"), "%F0%9F%98%80");  // a pair is one character
    // GBK text goes through Unicode first: the escapes show E5 95 8A and not the GBK bytes B0 A1.
    EXPECT_EQ(vv_gbkToUrl(bytes({0xB0, 0xA1, ' '})), "%E5%95%8A%20");
}

}  // namespace
