// Labels: line breaking and UTF-8 decoding; bitmap fonts (tests/data/render/tiny.fnt) laid out with
// kerning, alignment and wrapping and drawn glyph by glyph; TrueType text through SDL2_ttf with the
// system font mapping, Chinese included. Pixels come from the offscreen software renderer.
#include <algorithm>

#include "engine/render/BitmapFont.h"
#include "engine/render/SystemFonts.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Label.h"
#include "render_fixture.h"

using namespace engine;
using render_test::pixelNear;

namespace {

const std::string TINY_FONT = PROJECT_TEST_DATA_DIR "/render/tiny.fnt";
const Color4B WHITE{255, 255, 255, 255};

TEST(TextLayout, BreaksAtNewlinesSpacesAndBetweenIdeographs) {
    // Every code point counts as one unit wide, so the widths in the table read as numbers of
    // characters.
    auto byLength = [](std::u32string_view line) { return static_cast<float>(line.size()); };
    // A maxWidth of 0 means no limit. At width 3 the word "three" is longer than a line and is cut
    // into "thr" and "ee". Spaces at a break are dropped, so "ab   cd" gives "ab" and "cd".
    // Ideographs may be split without a space: in the "go" row the first one still fits in 4 units
    // and the second moves down. Empty text still yields one empty line.
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<const char*> lines;
    } cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 3, {"one", "two", "thr", "ee"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"ab   cd", 3, {"ab", "cd"}},
        {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c",
         3,
         {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96", "\xe7\x95\x8c"}},
        {"go \xe4\xbd\xa0\xe5\xa5\xbd", 4, {"go \xe4\xbd\xa0", "\xe5\xa5\xbd"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Breaking works on decoded code points, so a multi-byte character cannot be cut in half.
        // The lines are encoded again to compare with the UTF-8 literals of the table.
        std::vector<std::u32string> lines = breakLines(decodeUtf8(c.text), c.maxWidth, byLength);
        std::vector<std::string> got;
        for (const auto& line : lines) got.push_back(encodeUtf8(line));
        EXPECT_EQ(got, std::vector<std::string>(c.lines.begin(), c.lines.end()));
    }
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter b would become part of it.
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b"),
              U"a\uFFFDb");
    // Here each byte of the rejected sequence turns into its own replacement character: two for
    // this pair, three for the surrogate below.
    EXPECT_EQ(decodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");            // overlong slash
    EXPECT_EQ(decodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_EQ(decodeUtf8("\xe4\xbd"), U"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(decodeUtf8("\xf0\x9f\x98\x80"), U"\U0001F600");
    EXPECT_EQ(encodeUtf8(U"\u4e2d\U0001F600"), "\xe4\xb8\xad\xf0\x9f\x98\x80");
}

class LabelRender : public render_test::RenderTest {
protected:
    // Empties the font cache so no font carries over to the next test, before the base class
    // clears the textures and drains the pool.
    void TearDown() override {
        BitmapFont::purgeCache();
        RenderTest::TearDown();
    }
    // Bright (text) pixels of a frame.
    static int brightPixels(const Image& image, int x0 = 0, int x1 = WIDTH) {
        // Looking at red alone is enough for white text on the black background. The range from x0
        // up to but not including x1 is not clamped, so callers must keep it inside the image.
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = x0; x < x1; ++x) n += image.pixelAt(x, y).r > 128;
        }
        return n;
    }
};

TEST_F(LabelRender, BitmapFontKerningSizesAndGlyphPixels) {
    Label* label = Label::createWithBMFont(TINY_FONT, "AV");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isBitmapFont());
    EXPECT_EQ(label->getContentSize(), Size(8, 8));  // 5 + 5 - 2 kerning
    label->setString("AB\xe4\xb8\xad");              // "AB中"
    // Each of the three glyphs advances 5, and the kerning of the AV pair does not apply here.
    EXPECT_EQ(label->getContentSize(), Size(15, 8));
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    // Each font pixel becomes a block of 4 x 4 frame pixels, so font column c starts at x = 10 + 4
    // * c. The extra 2 in some samples below moves them to the middle of a block, away from its
    // edges.
    label->setScale(4);
    Image image = drawFrame(label);
    // Glyph rows 1..6 of the 8-pixel line from the top: design y 10 + 4 * (1..7).
    EXPECT_TRUE(pixelNear(image, 10 + 4 * 2, frameY(10 + 4 * 4), WHITE));                    // inside A
    EXPECT_TRUE(pixelNear(image, 10 + 4 * 5 + 2, frameY(10 + 4 * 6 + 2), WHITE));            // B's top edge
    EXPECT_TRUE(pixelNear(image, 10 + 4 * 7, frameY(10 + 4 * 4), render_test::BACKGROUND));  // B's hole
    EXPECT_TRUE(pixelNear(image, 10 + 4 * 12, frameY(10 + 4 * 4), WHITE));                   // 中
    EXPECT_TRUE(
        pixelNear(image, 10 + 4 * 2, frameY(10 + 4 * 7 + 2), render_test::BACKGROUND));  // above the glyphs

    label->setColor({255, 0, 0});
    label->setOpacity(128);
    // Opacity 128 over black leaves red at 255 * 128 / 255 = 128, and the tolerance of 3 allows
    // for rounding in the blend.
    EXPECT_TRUE(pixelNear(drawFrame(label), 10 + 4 * 2, frameY(10 + 4 * 4), {128, 0, 0, 255}, 3));
}

TEST_F(LabelRender, BitmapFontAlignsAndWrapsLines) {
    // An A is 5 wide, so under the 15-wide second line it starts at (15 - 5) / 2 = 5 when centred
    // and at 10 when right-aligned. For wrapping, "AB AB" measures 10 + 3 + 10 = 23: it exceeds
    // 13, giving three lines of 8, but fits exactly into 23, giving two.
    struct Case {
        const char* text;
        TextHAlignment alignment;
        float maxWidth;
        Size size;
        float firstLineLeft;  // where the first line's first glyph starts
    } cases[] = {
        {"A\nAAA", TextHAlignment::Left, 0, {15, 16}, 0},
        {"A\nAAA", TextHAlignment::Center, 0, {15, 16}, 5},
        {"A\nAAA", TextHAlignment::Right, 0, {15, 16}, 10},
        {"AB AB AB", TextHAlignment::Left, 13, {10, 24}, 0},
        {"AB AB AB", TextHAlignment::Left, 23, {23, 16}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.text << " " << static_cast<int>(c.alignment) << " " << c.maxWidth);
        Label* label = Label::createWithBMFont(TINY_FONT, c.text, c.alignment, c.maxWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size);
        label->setAnchorPoint({0, 0});
        label->setScale(2);
        label->setPosition(0, 0);
        Image image = drawFrame(label);
        float top = c.size.height * 2;
        // At scale 2 the middle of an 8-high line lies 2 * 4 points below the top. A label 16 high
        // has its top at 32, so the sample is at world y 24, which is frame row 95.
        int y = frameY(top - 2 * 4);  // middle of the first line's glyphs
        EXPECT_TRUE(pixelNear(image, static_cast<int>(2 * c.firstLineLeft + 1), y, WHITE));
        // A line starting at 0 has nothing to its left, and the sample would fall at x = -2,
        // outside the frame.
        if (c.firstLineLeft > 0) {
            EXPECT_TRUE(
                pixelNear(image, static_cast<int>(2 * c.firstLineLeft - 2), y, render_test::BACKGROUND));
        }
    }
}

TEST_F(LabelRender, BrokenBitmapFontsAreRefused) {
    for (const char* file :
         {"broken_nocommon.fnt", "broken_missingpage.fnt", "no_such_font.fnt", "broken_garbled.fnt"}) {
        SCOPED_TRACE(file);
        // A font that cannot be loaded gives a null label rather than an empty one, so the result
        // has to be checked before use.
        EXPECT_EQ(Label::createWithBMFont(PROJECT_TEST_DATA_DIR "/render/" + std::string(file), "ABA"),
                  nullptr);
    }
}

TEST_F(LabelRender, SystemFontNamesMapToInstalledFonts) {
    std::vector<std::string> files = systemFontFiles("Arial");
    // Stops the test here if the list is empty, because calling front on an empty vector is
    // undefined.
    ASSERT_FALSE(files.empty());
    // This and the checks below depend on the fonts installed on the machine: DejaVu must come
    // first for Arial, while the wqy font may stand anywhere in the list.
    EXPECT_NE(files.front().find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                            [](const std::string& f) { return f.find("wqy") != std::string::npos; }));
    EXPECT_NE(systemFontFiles("Courier New").front().find("Mono"), std::string::npos);
    // A missing TrueType file falls back to the system fonts.
    EXPECT_EQ(trueTypeFontFiles("fonts/missing.ttf").front(), files.front());
}

TEST_F(LabelRender, TrueTypeTextDrawsVisiblePixelsInsideItsBox) {
    Label* label = Label::createWithSystemFont("Hello", "Arial", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getFontFile().find("DejaVuSans"), std::string::npos);
    Size size = label->getContentSize();
    EXPECT_GT(size.width, 40);
    EXPECT_LT(size.width, 100);
    EXPECT_GE(size.height, 24);
    label->setPosition(80, 60);
    Image image = drawFrame(label);
    // The label is centred on x = 80, and one pixel is added on each side for rounding and soft
    // edges. A width of 60 gives the columns 49 to 110.
    int x0 = static_cast<int>(80 - size.width / 2) - 1, x1 = static_cast<int>(80 + size.width / 2) + 1;
    int text = brightPixels(image);
    EXPECT_GT(text, 100);
    EXPECT_EQ(brightPixels(image, x0, x1), text);  // nothing drawn outside the label's box

    label->setString("Hello Hello");
    // The limit has room for one "Hello" and 4 points more, so the second word must wrap to a new
    // line.
    label->setMaxLineWidth(size.width + 4);
    EXPECT_EQ(label->getLineCount(), 2u);
    EXPECT_NEAR(label->getContentSize().height, 2 * label->getLineHeight(), 0.5);
}

TEST_F(LabelRender, ChineseTextPicksAFontThatHasTheGlyphs) {
    Label* label = Label::createWithSystemFont("\xe4\xbd\xa0\xe5\xa5\xbd", "Arial", 32);  // 你好
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getFontFile().find("wqy"), std::string::npos);
    label->setPosition(80, 60);
    EXPECT_GT(brightPixels(drawFrame(label)), 150);
    // The font is chosen again for the new string, so plain Latin text goes back to the first font
    // instead of keeping the Chinese one.
    label->setString("Hi");
    EXPECT_NE(label->getFontFile().find("DejaVu"), std::string::npos);
}

TEST_F(LabelRender, FixedDimensionsAlignTheTextInsideThem) {
    for (auto [h, v] : {std::pair{TextHAlignment::Left, TextVAlignment::Top},
                        {TextHAlignment::Center, TextVAlignment::Center},
                        {TextHAlignment::Right, TextVAlignment::Bottom}}) {
        SCOPED_TRACE(static_cast<int>(h));
        Label* label = Label::createWithSystemFont("ii", "Arial", 20, Size(140, 100), h, v);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(140, 100));
        label->setAnchorPoint({0, 0});
        label->setPosition(10, 10);
        Image image = drawFrame(label);
        // The bounds start inverted, so the first bright pixel sets all four. If none is found,
        // right stays at -1 and the assertion after the loop stops the test.
        int left = WIDTH, right = -1, top = HEIGHT, bottom = -1;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (image.pixelAt(x, y).r <= 128) continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, 0);
        // Turns the middle of the text into an offset from the label's top-left corner. The label
        // spans y 10 to 110 from the bottom, so its top is at frame row 120 - 110 = 10, and 10 is
        // subtracted on both axes.
        float middleX = (left + right) / 2.0f - 10, middleY = (top + bottom) / 2.0f - (HEIGHT - 110);
        // Expected positions are fractions of the box, kept loose because glyph sizes depend on
        // the font. For left alignment, 0.1 with a tolerance of 0.1 accepts a middle between 0 and
        // 28 points from the left edge.
        float expectedX = h == TextHAlignment::Left ? 0.1f : h == TextHAlignment::Center ? 0.5f : 0.9f;
        float expectedY = v == TextVAlignment::Top ? 0.15f : v == TextVAlignment::Center ? 0.5f : 0.85f;
        EXPECT_NEAR(middleX / 140, expectedX, 0.1);
        EXPECT_NEAR(middleY / 100, expectedY, 0.1);
    }
}

}  // namespace
