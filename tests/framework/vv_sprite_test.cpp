// VVSprite on the real built sheets, drawn offscreen: png1 names land where the layout gate places
// them and inside the box the designer gave them (resources/manifest/screens.tsv); other names stay
// at the visible centre; a Chinese (GBK) png1 name finds its frame; missing images give an empty
// sprite, reported once however often it is asked for; the rectangle and frame-name initialisers.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "widget_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using render_test::near;

const std::string kWidgetsDir = PROJECT_TEST_DATA_DIR "/framework/widgets";
const std::string kButtonGbk1 = "\xB0\xB4\xC5\xA5.png1";  // GBK "按钮.png1"

class Sprite : public widget_test::WidgetScreen {
protected:
    // The bounding box (design points, y up) of the pixels that differ from the background.
    Rect drawnBox() const {
        int minX = WIDTH, minY = HEIGHT, maxX = -1, maxY = -1;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (near(lastFrame_.pixelAt(x, y), render_test::BACKGROUND, 0)) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0) return {};
        return Rect(static_cast<float>(minX), static_cast<float>(HEIGHT - 1 - maxY),
                    static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
    }
};

// Each image's box on the 720 x 1280 screen, from the manifest (centre x, y from the top, size).
// The drawn image must lie inside that box (one point of slack for the gate's truncations) and fill
// most of it: a sprite placed by its untrimmed frame, left at the centre, or misplaced by the gate's
// vertical stretch by even a few points would leave the box.
TEST_F(Sprite, Png1NamesLandInTheirDesignBoxWhereTheGateSays) {
    struct Case {
        const char* name;
        float x, yFromTop, width, height;
    } cases[] = {
        {"p6-03.png1", 612, 140, 176, 196},  // MOVES badge, not trimmed
        {"p6-02.png1", 66, 1196, 104, 104},  // pause button, trimmed
        {"p1-03.png1", 360, 780, 360, 140},  // PLAY button, another sheet
        {"p2-08.png1", 360, 905, 340, 120},  // START button of the popup sheet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VVSprite* sprite = VVSprite::create(c.name);
        const Vec2 placed = vv_gateGetPositionOfPng1InScreen(c.name);
        EXPECT_EQ(sprite->getPosition(), placed);
        draw(sprite);
        const Rect box(c.x - c.width / 2 - 1, HEIGHT - c.yFromTop - c.height / 2 - 1, c.width + 2,
                       c.height + 2);
        const Rect drawn = drawnBox();
        EXPECT_GE(drawn.minX(), box.minX());
        EXPECT_LE(drawn.maxX(), box.maxX());
        EXPECT_GE(drawn.minY(), box.minY());
        EXPECT_LE(drawn.maxY(), box.maxY());
        EXPECT_GE(drawn.size.width, 0.8f * c.width);
        EXPECT_GE(drawn.size.height, 0.8f * c.height);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Sprite, OtherNamesStayAtTheVisibleCentre) {
    // A stand-alone image file, and a sheet frame asked for by its own name (not its png1 name).
    for (const char* name : {"p22-01.png", "p6-02.png"}) {
        SCOPED_TRACE(name);
        VVSprite* sprite = VVSprite::create(name);
        EXPECT_EQ(sprite->getPosition(), vv_vsAt(0.5f, 0.5f));
        EXPECT_NE(sprite->getTexture(), nullptr);
        EXPECT_GT(sprite->getContentSize().width, 0);
    }
    // The frame's own name keeps its untrimmed size: the whole screen for a screen image.
    EXPECT_EQ(VVSprite::create("p6-02.png")->getContentSize(), engine::Size(720, 1280));
}

TEST_F(Sprite, ChineseNameFindsItsFrameAndPlace) {
    engine::FileUtils::getInstance().setSearchPaths({kWidgetsDir});
    vv_gateParsePlist("sheets/widgets_gbk.plist");
    VVSprite* sprite = VVSprite::create(kButtonGbk1);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));
    // Canvas centre (460, 440) through the gate of mode 0: x as it is, y (440 - 160) x 1280 / 960.
    EXPECT_EQ(sprite->getPosition(), Vec2(460, 373));
    draw(sprite);
    EXPECT_TRUE(render_test::pixelNear(lastFrame_, 460, HEIGHT - 1 - 373, {0, 200, 255, 255}, 0));
    const Rect drawn = drawnBox();
    EXPECT_EQ(drawn.size, engine::Size(20, 10));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Sprite, MissingImageGivesAnEmptySpriteThatDrawsNothing) {
    VVSprite* sprite = VVSprite::create("ui/nothing-here.png");
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(sprite->getPosition(), vv_vsAt(0.5f, 0.5f));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    draw(sprite);
    EXPECT_EQ(drawnBox().size, engine::Size(0, 0));
}

// Every log line of a run: the framework's log and the engine's stderr lines.
class LogLines {
public:
    LogLines() {
        vv_osSetLogSink([this](const wchar_t* text) { framework_ += vv_wcharToUtf8(text); });
        testing::internal::CaptureStderr();
    }
    ~LogLines() { vv_osSetLogSink(nullptr); }
    std::vector<std::string> stop() {
        std::vector<std::string> lines;
        std::istringstream all(framework_ + testing::internal::GetCapturedStderr());
        for (std::string line; std::getline(all, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }

private:
    std::string framework_;
};

// A screen asks for its pictures again on every rebuild: a missing one is reported the first time
// only, whether its sheet's texture is missing or it is a plain image file.
TEST_F(Sprite, AMissingPictureIsReportedOnceHoweverOftenItIsAskedFor) {
    TempDirectory dir;
    const std::string sheet = dir / "lonely.plist";
    writeFile(sheet,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>lonely-frame.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
              "<key>width</key><real>4</real><key>height</key><real>6</real>"
              "<key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>10</integer>"
              "</dict></dict><key>metadata</key><dict><key>format</key><integer>0</integer>"
              "<key>textureFileName</key><string>lonely-texture.png</string></dict></dict></plist>");
    vv_gateParsePlist(sheet);
    for (const char* name : {"lonely-frame.png1", "ui/lonely-image.png"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> first, again;
        {
            LogLines log;
            EXPECT_EQ(VVSprite::create(name)->getTexture(), nullptr);
            first = log.stop();
        }
        {
            LogLines log;
            for (int frame = 0; frame < 50; ++frame) VVSprite::create(name);
            again = log.stop();
        }
        EXPECT_FALSE(first.empty());
        for (const std::string& line : first)
            EXPECT_EQ(std::count(first.begin(), first.end(), line), 1) << line;
        EXPECT_EQ(again, std::vector<std::string>{});
    }
}

TEST_F(Sprite, RectangleAndFrameNameInitialisers) {
    // A sub-rectangle of an image file.
    auto* part = new VVSprite;
    part->autorelease();
    EXPECT_TRUE(part->initVV("p22-01.png", Rect(4, 6, 30, 20)));
    EXPECT_EQ(part->getTextureRect(), Rect(4, 6, 30, 20));
    EXPECT_EQ(part->getContentSize(), engine::Size(30, 20));
    EXPECT_EQ(part->getPosition(), vv_vsAt(0.5f, 0.5f));

    // By frame name: the sheet is loaded on demand, the png1 name placed by the gate.
    auto* framed = new VVSprite;
    framed->autorelease();
    EXPECT_TRUE(framed->initVVWithSpriteFrameName("p6-03.png1"));
    EXPECT_EQ(framed->getPosition(), Vec2(612, 1140));
    EXPECT_EQ(framed->getContentSize(), engine::Size(176, 196));

    // No such frame: false, and the sprite keeps its place.
    auto* none = new VVSprite;
    none->autorelease();
    EXPECT_FALSE(none->initVVWithSpriteFrameName("no-such-frame.png1"));
    EXPECT_EQ(none->getPosition(), vv_vsAt(0.5f, 0.5f));
}

}  // namespace
