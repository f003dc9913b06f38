// String helpers: case, trimming, splitting, replacing, formatting, list printing and the clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "framework/util/StringUtils.h"

namespace {

using Pieces = std::vector<std::string>;

// One empty piece at the end is dropped, while empty pieces at the front or in the middle stay. So
// "a,,b," gives three pieces and "," gives one empty piece, the same as empty text. Matching runs
// from the left: "a:::b" is cut at the first "::" and keeps ":b".
TEST(StringSplit, Cases) {
    struct Case {
        std::string text, separator;
        Pieces pieces;
    };
    const std::vector<Case> cases = {
        {"a,,b,", ",", {"a", "", "b"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {",", ",", {""}},
        {",a", ",", {"", "a"}},
        {"a::b::", "::", {"a", "b"}},
        {"a:::b", "::", {"a", ":b"}},
        {"abc", "", {"abc"}},  // an empty separator would never advance
    };
    for (const auto& c : cases) EXPECT_EQ(vv_stringSplit(c.text, c.separator), c.pieces) << c.text;
}

TEST(StringReplaceAll, SearchesOnAfterTheInsertedText) {
    // Each "a" becomes two, so three become six. A search that looked again at inserted text would
    // find a new "a" each time and not end.
    EXPECT_EQ(vv_stringReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(vv_stringReplaceAll("a-b-c", "-", ""), "abc");
    EXPECT_EQ(vv_stringReplaceAll("xyxy", "xy", "y"), "yy");
    EXPECT_EQ(vv_stringReplaceAll("abc", "", "x"), "abc");  // nothing to search for
    EXPECT_TRUE(vv_stringReplaceAllW(L"aaa", L"a", L"aa") == L"aaaaaa");
    EXPECT_TRUE(vv_stringReplaceAllW(L"abc", L"", L"x") == L"abc");
    // From and to in GBK: "啊" is B0 A1.
    EXPECT_TRUE(vv_stringReplaceAllWA(L"x\x554Ax", "\xB0\xA1", "y") == L"xyx");
    EXPECT_TRUE(vv_stringReplaceAllWA(L"xyx", "y", "\xB0\xA1") == L"x\x554Ax");
}

TEST(StringTrim, Cases) {
    EXPECT_EQ(vv_stringTrim(" \t a b \r\n"), "a b");
    EXPECT_EQ(vv_stringTrim(" \t\r\n"), "");
    EXPECT_EQ(vv_stringTrim(""), "");
    EXPECT_EQ(vv_stringTrim("x"), "x");
    EXPECT_EQ(vv_stringTrim("\vx\f"), "\vx\f");  // only space, tab, CR and LF count
}

TEST(StringToLower, AsciiLettersOnly) {
    // '@' and '[' are the direct neighbours of 'A' and 'Z' in ASCII, so a range that is one too
    // wide shows here. The two GBK bytes must pass through untouched.
    EXPECT_EQ(vv_stringToLower("AbC-Z@[\xB0\xA1"), "abc-z@[\xB0\xA1");
}

// 4095 characters fit whole; of 5000 the last 905 are cut.
TEST(Format, PrintfStyleCutAt4095) {
    EXPECT_EQ(vv_format("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(vv_format("%s", std::string(5000, 'a').c_str()), std::string(4095, 'a'));
    EXPECT_EQ(vv_format("%s", std::string(4095, 'b').c_str()), std::string(4095, 'b'));
    EXPECT_EQ(vv_format("%s", ""), "");
}

// An empty list and a list of one empty string print alike, so the text cannot be turned back into
// the list.
TEST(ToString, BracesAndCommas) {
    EXPECT_EQ(vv_toString({}), "{}");
    EXPECT_EQ(vv_toString({"x", "y"}), "{x,y}");
    EXPECT_EQ(vv_toString({""}), "{}");
}

TEST(Time, NowAndCalendarAgreeWithTheCLibrary) {
    const double before = static_cast<double>(std::time(nullptr));
    const double now = vv_timeNowSec();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 2);

    for (const bool utc : {false, true}) {
        const VVDateTime t = vv_timeGetLocal(utc);
        // The expected fields come from the result's own epochSeconds, so a second that ticks over
        // between two clock reads cannot break the comparison.
        const time_t seconds = static_cast<time_t>(t.epochSeconds);
        tm expected{};
        if (utc) {
            gmtime_r(&seconds, &expected);
        } else {
            localtime_r(&seconds, &expected);
        }
        EXPECT_EQ(t.utc, utc);
        EXPECT_EQ(t.year, expected.tm_year + 1900);
        EXPECT_EQ(t.month, expected.tm_mon + 1);
        EXPECT_EQ(t.day, expected.tm_mday);
        EXPECT_EQ(t.hour, expected.tm_hour);
        EXPECT_EQ(t.minute, expected.tm_min);
        EXPECT_EQ(t.second, expected.tm_sec);
        EXPECT_GE(t.millisecond, 0);
        EXPECT_LT(t.millisecond, 1000);
        EXPECT_NEAR(static_cast<double>(t.epochSeconds), now, 2.0);
    }
}

// TZ belongs to the whole process, so it is put back at the end. The old value is copied first
// because setenv may invalidate the pointer from getenv, and a variable that was not set is
// removed again instead of being left empty. The UTC result carries the local offset too.
TEST(Time, MinutesWestIsTheLocalOffset) {
    const char* saved = std::getenv("TZ");
    const std::string savedTz = saved != nullptr ? saved : "";
    setenv("TZ", "XYZ+3", 1);  // POSIX form: three hours west of UTC
    tzset();
    const VVDateTime local = vv_timeGetLocal(false);
    const VVDateTime utc = vv_timeGetLocal(true);
    EXPECT_EQ(local.minutesWest, 180);
    EXPECT_EQ(utc.minutesWest, 180);
    if (saved != nullptr) {
        setenv("TZ", savedTz.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
