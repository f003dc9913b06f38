// Malformed .fnt files, each a real file beside a real page image (tests/data/render/tiny.png, 16 x 8),
// loaded through BitmapFont::load: every one is refused with a logged line that names the file, the
// line and the field; the XML and binary variants get their own message; the well-formed base loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlServices.h"
#include "engine/base/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/TextureCache.h"
#include "temp_directory.h"

namespace {

using engine::BitmapFont;
using testing::EndsWith;

// Line 1 info, 2 common, 3 page, 4 and 5 chars, 6 kerning.
const std::vector<std::string> kBaseLines = {
    R"(info face="Tiny" size=8 padding=0,0,0,0 spacing=1,1)",
    R"(common lineHeight=8 base=7 scaleW=16 scaleH=8 pages=1 packed=0)",
    R"(page id=0 file="tiny.png")",
    R"(char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15)",
    R"(char id=66 x=5 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15)",
    R"(kerning first=65 second=66 amount=-1)",
};

// Fixture that gives a test its own folder holding the page image, because a .fnt file names its
// page relative to itself. The tests differ only in the font text they pass to load.
class BitmapFontFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The copy throws if the source image is missing, so a broken data path shows up as a
        // failed setup and not as a string of refused fonts.
        std::filesystem::copy_file(PROJECT_TEST_DATA_DIR "/render/tiny.png", dir_ / "tiny.png");
    }
    void TearDown() override {
        // Fonts and textures sit in caches that outlast a test, so both are emptied here. The pool
        // is drained last, while services_ and dir_ still exist, since members are destroyed only
        // after TearDown returns.
        BitmapFont::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::AutoreleasePool::current().drain();
    }

    // Writes the font as file name in the folder and loads it; the log lines it wrote go to log.
    BitmapFont* load(const std::string& name, const std::string& text, std::string& log) {
        // The write comes before the capture starts, so log holds only what loading the font
        // printed.
        writeFile(dir_ / name, text);
        testing::internal::CaptureStderr();
        BitmapFont* font = BitmapFont::load(dir_ / name);
        // Fetching the text also ends the capture. It has to happen on refusal too, because
        // googletest allows one stderr capture at a time and the next load would abort.
        log = testing::internal::GetCapturedStderr();
        return font;
    }

    // The base font with line `line` (1-based) replaced, or the base font when line is 0.
    static std::string baseWith(int line, const std::string& replacement) {
        std::string text;
        for (int i = 1; i <= static_cast<int>(kBaseLines.size()); ++i)
            text += (i == line ? replacement : kBaseLines[i - 1]) + "\n";
        return text;
    }

    // Declared before dir_ and built before SetUp, so it is available for the whole of the test,
    // TearDown included.
    engine::SdlServices services_;  // the PNG codec for the page image
    TempDirectory dir_;
};

// Shows that the unchanged base is accepted. Without this, a refusal in the malformed cases could
// not be blamed on the one line they replace.
TEST_F(BitmapFontFileTest, WellFormedBaseLoads) {
    std::string log;
    BitmapFont* font = load("base.fnt", baseWith(0, ""), log);
    // A fatal check, because the lines below dereference font.
    ASSERT_NE(font, nullptr) << log;
    // A good font must load silently; a warning alone would fail here.
    EXPECT_EQ(log, "");
    EXPECT_EQ(font->getLineHeight(), 8);
    EXPECT_EQ(font->measure(U"AB"), 9);  // 5 + 5 - 1 kerning
    // BMFont's optional invalid-character glyph (id -1) is allowed and not a character.
    ASSERT_NE(load("invalid_char.fnt",
                   baseWith(5,
                            "char id=-1 x=0 y=0 width=4 height=6 xoffset=0 "
                            "yoffset=1 xadvance=5 page=0"),
                   log),
              nullptr)
        << log;
}

TEST_F(BitmapFontFileTest, MalformedFilesAreRefusedNamingTheLineAndField) {
    // One fault per case, made by replacing a single line of the base. The file names differ, so
    // no case overwrites another's file, and the name also appears in the trace and in the
    // expected message.
    struct Case {
        const char* file;
        int line;  // the line of the base font replaced
        std::string replacement;
        // Numbers in the message come from the replacement or the image. In char_outside.fnt, y 0
        // plus height 99999 passes the page height of 8, hence "(16 x 8)"; 1114111 is the highest
        // Unicode code point.
        std::string message;  // after: bitmap font "<path>" is refused:
    } cases[] = {
        {"page_id.fnt", 3, R"(page id=abc file="tiny.png")",
         R"(line 3: "page" field "id" is not a whole number ("abc"))"},
        {"line_height.fnt", 2, "common lineHeight=8x base=7",
         R"(line 2: "common" field "lineHeight" is not a whole number ("8x"))"},
        {"empty_base.fnt", 2,
         "common lineHeight=8 base=", R"(line 2: "common" field "base" is not a whole number (""))"},
        {"zero_height.fnt", 2, "common lineHeight=0 base=7",
         R"(line 2: "common" field "lineHeight" is 0; it must be at least 1)"},
        {"char_y.fnt", 4, "char id=65 x=0 y=zz width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0",
         R"(line 4: "char" field "y" is not a whole number ("zz"))"},
        {"char_real.fnt", 4, "char id=65 x=0 y=0 width=4 height=6 xoffset=0.5 yoffset=1 xadvance=5 page=0",
         R"(line 4: "char" field "xoffset" is not a whole number ("0.5"))"},
        {"char_huge.fnt", 4,
         "char id=99999999999 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0",
         R"(line 4: "char" field "id" is not a whole number ("99999999999"))"},
        {"char_codepoint.fnt", 4,
         "char id=1114112 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0",
         R"(line 4: "char" field "id" is 1114112; it must be within -1..1114111)"},
        {"char_width.fnt", 4, "char id=65 x=0 y=0 width=-4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0",
         R"(line 4: "char" field "width" is -4; it must be at least 0)"},
        {"char_missing.fnt", 5, "char id=66 x=5 y=0 width=4 height=6 xoffset=0 yoffset=1 page=0",
         R"(line 5: "char" has no field "xadvance")"},
        {"char_page.fnt", 5, "char id=66 x=5 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=7",
         R"(line 5: "char" page 7 is not declared by a "page" line)"},
        {"char_outside.fnt", 5,
         "char id=66 x=5 y=0 width=4 height=99999 xoffset=0 yoffset=1 xadvance=5 page=0",
         R"(line 5: "char" 66 lies outside page 0 (16 x 8))"},
        {"char_left.fnt", 5, "char id=66 x=-5 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0",
         R"(line 5: "char" 66 lies outside page 0 (16 x 8))"},
        {"kerning.fnt", 6, "kerning first= second=66 amount=-1",
         R"(line 6: "kerning" field "first" is not a whole number (""))"},
        {"kerning_bare.fnt", 6, "kerning first",
         R"(line 6: "kerning" field "first" is not a whole number (""))"},
        {"page_range.fnt", 3, R"(page id=70 file="tiny.png")",
         R"(line 3: "page" field "id" is 70; it must be within 0..63)"},
        {"page_twice.fnt", 4, R"(page id=0 file="tiny.png")",
         R"(line 4: "page" id 0 was declared on line 3)"},
        {"page_quote.fnt", 3, R"(page id=0 file="tiny.png)",
         R"(line 3: "page" has a quoted value without its closing quote)"},
        {"page_nofile.fnt", 3, "page id=0", R"(line 3: "page" has no field "file")"},
        {"page_missing.fnt", 3, R"(page id=0 file="nowhere.png")",
         R"(line 3: "page" 0 "nowhere.png" cannot be loaded)"},
        {"no_common.fnt", 2, "", R"(no "common" line)"},
        {"no_page.fnt", 3, "", R"(no "page" line)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string log;
        // Non-fatal checks, so one wrong case does not hide the rest. The call also fills log,
        // which the matcher below reads.
        EXPECT_EQ(load(c.file, baseWith(c.line, c.replacement), log), nullptr);
        // The file utilities may have said before why a page is missing.
        EXPECT_THAT(
            log, EndsWith("engine: bitmap font \"" + (dir_ / c.file) + "\" is refused: " + c.message + "\n"));
    }
}

TEST_F(BitmapFontFileTest, XmlAndBinaryVariantsGetTheirOwnMessage) {
    // Starts with a UTF-8 byte order mark, so the format has to be recognised past it. The
    // bare_xml.fnt case does the same with leading white space and no XML declaration.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<font>\n  <common lineHeight=\"8\" base=\"7\"/>\n"
        "  <pages><page id=\"0\" file=\"tiny.png\"/></pages>\n</font>\n";
    // The explicit length 9 keeps the zero bytes of the literal, which would otherwise end the
    // string at the first one. With the 40 zeros added, the file is 49 bytes long.
    const std::string binary = std::string("BMF\x03\x01\x0e\x00\x00\x00", 9) + std::string(40, '\0');
    struct Case {
        const char* file;
        std::string text, message;
    } cases[] = {
        {"xml.fnt", xml, "it is an XML BMFont file; only the text format is read"},
        {"bare_xml.fnt", "\n  <font></font>", "it is an XML BMFont file; only the text format is read"},
        {"binary.fnt", binary, "it is a binary BMFont file; only the text format is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string log;
        EXPECT_EQ(load(c.file, c.text, log), nullptr);
        // The whole log is compared here, not just its end: the format is refused before anything
        // else, such as a missing page, can be reported.
        EXPECT_EQ(log, "engine: bitmap font \"" + (dir_ / c.file) + "\" is refused: " + c.message + "\n");
    }
}

}  // namespace
