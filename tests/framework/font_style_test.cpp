// Font styles and label corrections: field splitting with the GBK full-width separators, the style and
// correction rules, and both read by GBK name from the real "vvfont.ini" fixture, plain and enciphered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/services/FileUtils.h"
#include "framework/core/Cipher.h"
#include "framework/core/FontStyle.h"
#include "framework/core/IniCache.h"
#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace {

using Kind = VVFontStyle::Kind;

const std::string kFixtures = PROJECT_TEST_DATA_DIR "/framework/ini";

std::string gbk(const std::string& utf8) {
    return vv_utf8ToGbk(utf8);
}

void expectStyle(const VVFontStyle& actual, const VVFontStyle& expected) {
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.fontFile, expected.fontFile);
    EXPECT_EQ(actual.fontSize, expected.fontSize);
    EXPECT_EQ(actual.offsetX, expected.offsetX);
    EXPECT_EQ(actual.offsetY, expected.offsetY);
    EXPECT_FLOAT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_FLOAT_EQ(actual.scaleY, expected.scaleY);
}

void expectCorrection(const VVLabelCorrection& actual, const VVLabelCorrection& expected) {
    EXPECT_EQ(actual.shiftX, expected.shiftX);
    EXPECT_EQ(actual.shiftY, expected.shiftY);
    EXPECT_FLOAT_EQ(actual.scaleX, expected.scaleX);
    EXPECT_FLOAT_EQ(actual.scaleY, expected.scaleY);
    EXPECT_EQ(actual.red, expected.red);
    EXPECT_EQ(actual.green, expected.green);
    EXPECT_EQ(actual.blue, expected.blue);
}

TEST(FontFields, FullWidthSeparatorsAreWholeGbkCharacters) {
    struct Case {
        std::string value;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {gbk("a，b　c, d ,"), {"a", "b c", "d"}},  // an empty rest after the last comma is no field
        {gbk("a，　"), {"a", ""}},                 // a blank rest is a field, empty once trimmed
        {gbk("a,,b"), {"a", "", "b"}},
        // "啊" is B0 A1 and "、" is A1 A2: the A1 A1 across them is no ideographic space.
        {gbk("啊、，x"), {gbk("啊、"), "x"}},
        // "埃" is B0 A3 and "珸" is AC 40: the A3 AC across them is no full-width comma.
        {gbk("埃珸"), {gbk("埃珸")}},
        {"a\xA3", {"a\xA3"}},  // a lead byte at the end stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vv_fontSplitFields(c.value), c.fields);
    }
}

TEST(FontStyles, FieldsGiveFontFileSizeOffsetAndScale) {
    struct Case {
        std::string value;
        VVFontStyle expected;
    };
    const std::vector<Case> cases = {
        {"font%d.fnt,32,0,-4", {Kind::BMFont, "font32.fnt", 0, 0, -4, 1.0f, 1.0f}},
        {"font64.fnt", {Kind::BMFont, "font64.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"font%d.fnt,", {Kind::BMFont, "font%d.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {" f%03d.FNT,7, 5 ,6,0.5,2", {Kind::BMFont, "f007.FNT", 0, 5, 6, 0.5f, 2.0f}},
        {gbk("abc.ttf，24"), {Kind::TrueType, "abc.ttf", 24, 0, 0, 1.0f, 1.0f}},
        {gbk("啊、.ttf，24，1，2，3，4"), {Kind::TrueType, gbk("啊、.ttf"), 24, 1, 2, 3.0f, 4.0f}},
        {"x.TTF", {Kind::TrueType, "x.TTF", 0, 0, 0, 1.0f, 1.0f}},
        // The ending is tested before trimming: a blank after it makes neither kind.
        {"abc.ttf ,24", {Kind::None, "", 0, 0, 0, 1.0f, 1.0f}},
        {gbk("abc.fnt　，24"), {Kind::None, "", 0, 0, 0, 1.0f, 1.0f}},
        {"a.png,3", {Kind::None, "", 0, 0, 0, 1.0f, 1.0f}},
        {"", {Kind::None, "", 0, 0, 0, 1.0f, 1.0f}},
        // The result of the pattern is at most 199 characters.
        {"a%0300d.fnt,5", {Kind::BMFont, "a" + std::string(198, '0'), 0, 0, 0, 1.0f, 1.0f}},
        // Patterns that would read more than the one integer are file names as they stand.
        {"font%s.fnt,1", {Kind::BMFont, "font%s.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"f%d%d.fnt,1", {Kind::BMFont, "f%d%d.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"f%*d.fnt,1", {Kind::BMFont, "f%*d.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"f%ld.fnt,1", {Kind::BMFont, "f%ld.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"f%1000d.fnt,1", {Kind::BMFont, "f%1000d.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"f%.fnt,1", {Kind::BMFont, "f%.fnt", 0, 0, 0, 1.0f, 1.0f}},
        {"100%%-%x.fnt,255", {Kind::BMFont, "100%-ff.fnt", 0, 0, 0, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        expectStyle(vv_fontParseStyle(c.value), c.expected);
    }
}

TEST(FontStyles, CorrectionFieldsGiveShiftScaleAndColour) {
    struct Case {
        std::string value;
        VVLabelCorrection expected;
    };
    const std::vector<Case> cases = {
        {"", {0, 0, 1.0f, 1.0f, 255, 255, 255}},
        {"4", {4, 0, 1.0f, 1.0f, 255, 255, 255}},
        {gbk("3，-5，1.5,0.5,255,128,300"), {3, -5, 1.5f, 0.5f, 255, 128, 44}},
        {gbk("　10　,-2"), {10, -2, 1.0f, 1.0f, 255, 255, 255}},
        {"0,0,1,1,-1,256,0", {0, 0, 1.0f, 1.0f, 255, 0, 0}},  // colours modulo 256
        {",,,,1,2", {0, 0, 0.0f, 0.0f, 1, 2, 255}},           // empty fields read as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        expectCorrection(vv_fontParseCorrection(c.value), c.expected);
    }
}

// Reads the fixture "vvfont.ini" as the game does, from a resource folder; collects message boxes.
class FontIni : public ::testing::Test {
protected:
    void SetUp() override {
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring&) {
            titles.push_back(vv_wcharToUtf8(title));
        });
    }
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        engine::FileUtils::getInstance().setResourceRoot("");
    }
    void useResources(const std::string& root) {
        engine::FileUtils::getInstance().setResourceRoot(root);
        vv_iniReload(VV_FONT_INI_FILE);
    }
    void expectFixtureEntries() {
        expectStyle(vv_fontGetStyle("fnt32"), {Kind::BMFont, "font32.fnt", 0, 0, -4, 1.0f, 1.0f});
        expectStyle(vv_fontGetStyle("fnt64"), {Kind::BMFont, "font64.fnt", 0, 0, 8, 0.5f, 0.5f});
        expectStyle(vv_fontGetStyle("ttf24"), {Kind::TrueType, "abc.ttf", 24, 0, 0, 1.0f, 1.0f});
        expectCorrection(vv_fontGetCorrection(gbk("PageRunMOVE位置fnt"), VV_FONT_INI_FILE),
                         {3, -5, 1.5f, 0.5f, 255, 128, 44});
        expectCorrection(vv_fontGetCorrection(gbk("Map关卡fnt")), {10, -2, 1.0f, 1.0f, 255, 255, 255});
        expectCorrection(vv_fontGetCorrection(gbk("PageRun分数位置fnt")), {0, 0, 1.0f, 1.0f, 255, 255, 255});
        EXPECT_TRUE(titles.empty());
    }

    std::vector<std::string> titles;
};

TEST_F(FontIni, EntriesByGbkNameFromThePlainFile) {
    useResources(kFixtures);
    expectFixtureEntries();
}

TEST_F(FontIni, EntriesByGbkNameFromTheEncipheredFile) {
    TempDirectory dir;
    writeFile(dir.path() / VV_FONT_INI_FILE, vv_cipherEncryptD(readFile(kFixtures + "/vvfont.ini")));
    useResources(dir.path().string());
    expectFixtureEntries();
}

TEST_F(FontIni, MissingEntryShowsTheMissingKeyBoxAndMakesNoLabel) {
    useResources(kFixtures);
    expectStyle(vv_fontGetStyle("fnt99"), {Kind::None, "", 0, 0, 0, 1.0f, 1.0f});
    expectCorrection(vv_fontGetCorrection(gbk("不存在fnt")), {0, 0, 1.0f, 1.0f, 255, 255, 255});
    EXPECT_EQ(titles, (std::vector<std::string>{"找不到键key", "找不到键key"}));
}

}  // namespace
