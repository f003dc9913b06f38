/*
 * Checks the property list reader on two levels. Files are read through the shared FileUtils,
 * where a failure gives an empty container and a message on stderr. Text is parsed in memory,
 * where a failure gives an empty optional and, if asked for, an error string. The file tests rely
 * on a fixture that points the resource root at their data, and the error tests run tables through
 * one loop, with the input attached to each check so a failing row can be told apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Reads the hand-written files in tests/data/services through the shared FileUtils.
class PropertyListFiles : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(PROJECT_TEST_DATA_DIR "/services");
    }
    // FileUtils is a shared instance, so a root left in place would still apply to tests that run
    // later in the same process.
    void TearDown() override { engine::FileUtils::getInstance().setResourceRoot(""); }
};

TEST_F(PropertyListFiles, ReadsEveryKindOfValue) {
    const ValueMap expected{
        {"name", "Tile & Pop <3"},
        {"chinese", "消除星星"},
        {"spaces", "  two  "},
        {"cdata", "<b>bold</b> tail"},
        {"empty", ""},
        {"count", 43},  // a repeated key keeps its last value
        {"negative", -7},
        {"big", 5000000000.0},  // beyond int: kept as a float value, not wrapped
        {"ratio", 0.5},
        {"exponent", -125.0},
        {"on", true},
        {"off", false},
        {"when", "2024-05-01T12:00:00Z"},
        {"blob", "SGVsbG8sIFdvcmxk"},
        {"frames", ValueVector{ValueMap{{"frame", "{{0,0},{32,32}}"}, {"rotated", false}}, 3, ValueVector{}}},
        {"nothing", ValueMap{}},
    };
    // Comparing the whole maps catches missing and extra keys. The loop below repeats the check
    // through valueAt and names the key that differs.
    const ValueMap read = engine::readPropertyListMap("all_kinds.plist");
    EXPECT_EQ(read, expected);
    for (const auto& [key, value] : expected) EXPECT_EQ(engine::valueAt(read, key), value) << key;
}

TEST_F(PropertyListFiles, TopValueMustBeOfTheAskedKind) {
    const ValueVector expected{"level1.tmx", 2, ValueMap{{"locked", true}}};
    EXPECT_EQ(engine::readPropertyListVector("array_top.plist"), expected);

    // Capture starts after the good read, so the log holds only what the two failing reads wrote.
    // Both messages land in the same text, so each is searched for separately.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine::readPropertyListMap("array_top.plist").empty());
    EXPECT_TRUE(engine::readPropertyListVector("all_kinds.plist").empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("array_top.plist' does not hold a <dict>"), std::string::npos) << log;
    EXPECT_NE(log.find("all_kinds.plist' does not hold an <array>"), std::string::npos) << log;
}

TEST_F(PropertyListFiles, BrokenFilesYieldEmptyWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // Reasons are matched as substrings. The truncated file's row stops after "line ", which
    // leaves the position and the parser's own wording open.
    const Case cases[] = {
        {"missing.plist", "cannot find property list 'missing.plist'"},
        {"truncated.plist", "is broken: line "},
        {"key_without_value.plist", "is broken: line 6: key 'lonely' has no value"},
        {"unknown_element.plist", "is broken: line 5: unknown element <color>"},
        {"bad_integer.plist", "is broken: line 5: <integer> '12abc' is not a whole number"},
        {"bad_real.plist", "is broken: line 5: <real> 'fast' is not a number"},
        {"binary.plist", "binary property lists are not supported"},
    };
    for (const Case& c : cases) {
        // Each row has its own capture, and it must be ended by GetCapturedStderr before the next
        // row starts another one.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(engine::readPropertyListMap(c.file).empty()) << c.file;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.file << ": " << log;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(log.rfind("engine: ", 0), 0u) << log;
    }
}

TEST(PropertyListText, NumbersMustReadWhole) {
    struct Case {
        const char* element;
        std::optional<Value> expected;  // nullopt: an error
    };
    // The rows around the int range show where the kind changes: -2147483648 is still an int,
    // 2147483648 is one past INT_MAX and becomes a floating value, and the twenty-digit number is
    // an error. Surrounding white space and one sign are accepted, while a second sign, a fraction
    // or a hex prefix is not.
    const Case cases[] = {
        {"<integer>42</integer>", 42},
        {"<integer> 12\n</integer>", 12},
        {"<integer>+5</integer>", 5},
        {"<integer>-2147483648</integer>", INT_MIN},
        {"<integer>2147483648</integer>", 2147483648.0},
        {"<integer>99999999999999999999</integer>", std::nullopt},
        {"<integer>12abc</integer>", std::nullopt},
        {"<integer>1.5</integer>", std::nullopt},
        {"<integer>0x10</integer>", std::nullopt},
        {"<integer></integer>", std::nullopt},
        {"<integer>+-3</integer>", std::nullopt},
        {"<real>1.5</real>", 1.5},
        {"<real>-3</real>", -3.0},
        {"<real>1e-2</real>", 0.01},
        {"<real>+infinity</real>", HUGE_VAL},
        {"<real>1.5.2</real>", std::nullopt},
        {"<real>abc</real>", std::nullopt},
        {"<real/>", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Value> value =
            engine::parsePropertyList(std::string("<plist>") + c.element + "</plist>", &error);
        EXPECT_EQ(value, c.expected) << c.element;
        // The error string must be empty exactly when a value is expected, so a success that
        // leaves text behind fails as surely as a silent failure.
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.element << ": " << error;
    }
}

TEST(PropertyListText, MalformedStructureIsAnError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "No document element found"},
        {"<plist/>", "<plist> holds no value"},
        {"<plist><string>a</string><string>b</string></plist>", "more than one value"},
        {"<plist><dict><string>x</string></dict></plist>", "<string> in <dict> has no <key>"},
        {"<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "key 'a' has no value"},
        {"<plist><array>junk<true/></array></plist>", "stray text in <array>"},
        {"<plist><true>yes</true></plist>", "<true> must be empty"},
        {"<plist><string>a<b/></string></plist>", "<string> cannot hold <b>"},
        {"<plist><dict><key>a<i/></key><true/></dict></plist>", "<key> cannot hold <i>"},
        {"<plist>\n\n<foo/></plist>", "line 3: unknown element <foo>"},
        {"<plist><dict><key>k</key></plist>", "line 1: "},
    };
    for (const Case& c : cases) {
        std::string error;
        // This tests whether the optional is empty, not what it holds, so a successfully parsed
        // false value would count as a success here.
        EXPECT_FALSE(engine::parsePropertyList(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
    EXPECT_FALSE(engine::parsePropertyList("<plist><foo/></plist>"));  // no error text wanted: still safe
    // A bare value without the <plist> wrapper is accepted.
    EXPECT_EQ(engine::parsePropertyList("<dict><key>k</key><integer>1</integer></dict>"),
              Value(ValueMap{{"k", 1}}));
}

// Builds arrays nested depth levels deep, each holding only the next: 2 gives two opening tags
// followed by two closing tags inside the plist element.
std::string nestedArrays(int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</plist>";
}

TEST(PropertyListText, NestingIsBounded) {
    std::optional<Value> deepest = engine::parsePropertyList(nestedArrays(engine::kMaxPropertyListDepth));
    ASSERT_TRUE(deepest);
    int depth = 1;
    // The count starts at 1 for the outermost array and grows with each step to a first child
    // until an empty array is reached. A level lost in parsing would make it fall short of the
    // limit.
    for (const Value* v = &*deepest; !v->asVector().empty(); v = &v->asVector().front()) ++depth;
    EXPECT_EQ(depth, engine::kMaxPropertyListDepth);

    // One level too many tests the exact edge, and 200000 levels would risk exhausting the stack
    // if the parser recursed without a bound. The message below spells out 256, so it has to
    // change together with the constant.
    for (int tooDeep : {engine::kMaxPropertyListDepth + 1, 200000}) {
        std::string error;
        EXPECT_FALSE(engine::parsePropertyList(nestedArrays(tooDeep), &error)) << tooDeep;
        EXPECT_NE(error.find("values nest deeper than 256"), std::string::npos) << error;
    }
}

}  // namespace
