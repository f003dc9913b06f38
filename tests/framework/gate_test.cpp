// The layout gate over real sheets and resource lists from tests/data/framework/gate/ (written by its
// make_fixtures.py): records of N and N + "1" for sheet formats 0, 1 and 2, trimmed and rotated frames
// drawn by the offscreen renderer where the designer's canvas has them, the png1 placement arithmetic
// for every design mode and orientation, on-demand loading, purging, the start-up scan over zlib and
// gzip lists, and broken input. Message boxes are watched through the platform's message-box hook.
//
// The gate's records last for the process, so every sheet and record name is used by one test only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/render_fixture.h"
#include "../engine/temp_directory.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

using engine::Size;
using engine::Vec2;

const std::string kGateDir = PROJECT_TEST_DATA_DIR "/framework/gate";
// GBK "按钮.png" and "按钮.png1": how the framework spells the frame "按钮.png"; GBK "图标.png1".
const std::string kButtonGbk = "\xB0\xB4\xC5\xA5.png";
const std::string kButton1Gbk = kButtonGbk + "1";
const std::string kIcon1Gbk = "\xCD\xBC\xB1\xEA.png1";
const std::string kStandalone = VV_GATE_STANDALONE_IMAGE;

struct Box {
    std::string title, text;  // UTF-8
};

bool hasEngineFrame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance().isSpriteFrameExist(name);
}

class Gate : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(kGateDir);
        engine::FileUtils::getInstance().setSearchPaths({});
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back({vv_wcharToUtf8(title), vv_wcharToUtf8(text)});
        });
    }
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        engine::SpriteFrameCache::getInstance().setSheetLoader(nullptr);
        vv_gatePurgeCachedData();
        RenderTest::TearDown();
        engine::Director::resetInstance();
        engine::FileUtils::getInstance().setResourceRoot("");
    }

    // A view of that frame size, then the design mode chosen with it.
    static void useWindow(Size frame, void (*chooseMode)()) {
        engine::Director::getInstance()->setView(engine::View::create("gate", frame));
        chooseMode();
    }

    std::vector<Box> boxes;
};

void expectSize(Size actual, Size expected) {
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

void expectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// [SECTION] Records

TEST_F(Gate, SheetRecordsBothNamesWithUntrimmedAndTrimmedGeometry) {
    vv_gateParsePlist("sheets/records.plist");

    // {{2,2},{100,50}}, offset {10,-20}, source {720,1280}.
    expectPoint(vv_positionOfPng1InPack("a.png"), {360, 640});
    expectSize(vv_gateGetSizeOfPng1("a.png"), {720, 1280});
    expectPoint(vv_positionOfPng1InPack("a.png1"), {370, 620});
    expectSize(vv_gateGetSizeOfPng1("a.png1"), {100, 50});
    EXPECT_EQ(vv_gateGetPlistForPng1("a.png"), "sheets/records.plist");
    EXPECT_EQ(vv_gateGetPlistForPng1("a.png1"), "sheets/records.plist");

    // Rotated {{110,2},{40,20}}, offset {-5,6}, source {100,80}: sizes stay unrotated; GBK keys.
    expectSize(vv_gateGetSizeOfPng1(kButton1Gbk), {40, 20});
    expectPoint(vv_positionOfPng1InPack(kButton1Gbk), {45, 46});
    expectPoint(vv_positionOfPng1InPack(kButtonGbk), {50, 40});
    EXPECT_EQ(vv_gateGetPlistForPng1("按钮.png1"), "");

    // Parsing alone adds no sprite frames.
    EXPECT_FALSE(hasEngineFrame("a.png"));
    EXPECT_FALSE(hasEngineFrame("a.png1"));

    // Unreadable frames (short rectangle, negative width, NaN, not a dict) leave no records at all.
    for (const char* bad : {"short.png", "negative.png", "nan.png", "not-a-dict.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(vv_gateGetPlistForPng1(bad), "");
        EXPECT_EQ(vv_gateGetPlistForPng1(std::string(bad) + "1"), "");
        expectPoint(vv_positionOfPng1InPack(std::string(bad) + "1"), {0, 0});
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Gate, FirstRecordOfANameWins) {
    vv_gateAddPositionRecordOfPng1("manual.png1", {1, 2});
    vv_gateAddPositionRecordOfPng1("manual.png1", {3, 4});
    vv_gateAddSizeRecordOfPng1("manual.png1", {5, 6});
    vv_gateAddSizeRecordOfPng1("manual.png1", {7, 8});
    vv_gateAddPlistRecordOfPng1("manual.png1", "one.plist");
    vv_gateAddPlistRecordOfPng1("manual.png1", "two.plist");
    expectPoint(vv_positionOfPng1InPack("manual.png1"), {1, 2});
    expectSize(vv_gateGetSizeOfPng1("manual.png1"), {5, 6});
    EXPECT_EQ(vv_gateGetPlistForPng1("manual.png1"), "one.plist");

    // twin.png: {{0,0},{10,12}} offset {1,2} source {40,50} on a; {{0,0},{30,32}} ... on b.
    vv_gateParsePlist("sheets/first_a.plist");
    vv_gateParsePlist("sheets/first_b.plist");
    EXPECT_EQ(vv_gateGetPlistForPng1("twin.png1"), "sheets/first_a.plist");
    expectSize(vv_gateGetSizeOfPng1("twin.png1"), {10, 12});
    expectPoint(vv_positionOfPng1InPack("twin.png1"), {21, 27});
    expectSize(vv_gateGetSizeOfPng1("twin.png"), {40, 50});
}

TEST_F(Gate, FrameTheEngineAlreadyHasUnderBothNamesIsSkipped) {
    engine::Texture2D* texture = engine::Texture2D::create(engine::Image::filled(8, 8, {1, 2, 3, 255}));
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 8, 8}), "cached.png");
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 8, 8}), "cached.png1");
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 8, 8}), "half-cached.png");

    vv_gateParsePlist("sheets/cached.plist");
    // Both names cached: the sheet is recorded, nothing else.
    EXPECT_EQ(vv_gateGetPlistForPng1("cached.png1"), "sheets/cached.plist");
    expectPoint(vv_positionOfPng1InPack("cached.png1"), {0, 0});
    expectSize(vv_gateGetSizeOfPng1("cached.png1"), {0, 0});
    ASSERT_EQ(boxes.size(), 1u);
    // Only one name cached: recorded as usual ({0,0},{8,8}, offset {2,2}, source {30,30}).
    expectPoint(vv_positionOfPng1InPack("half-cached.png1"), {17, 17});
    expectSize(vv_gateGetSizeOfPng1("half-cached.png1"), {8, 8});
}

TEST_F(Gate, MissingSizeShowsTheMessageBoxAndGivesZero) {
    expectSize(vv_gateGetSizeOfPng1("nope.png1"), {0, 0});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "找不到大小");
    EXPECT_EQ(boxes[0].text, "png1=nope.png1");
    expectPoint(vv_positionOfPng1InPack("nope.png1"), {0, 0});
    EXPECT_EQ(vv_gateGetPlistForPng1("nope.png1"), "");
}

// [SECTION] Placement

struct PlacementCase {
    const char* name;
    Size frame;
    void (*chooseMode)();
    Size design, gateSize;
    Vec2 gateOrigin, visibleOrigin;
    Size visible;
    Vec2 canvas, screen;  // a canvas point and where it lands, worked out by hand
};

TEST_F(Gate, Png1PlacementForEveryModeAndOrientation) {
    const PlacementCase cases[] = {
        // (620 - 160) x 1280 / 960 = 613.33 -> 613.
        {"mode 0 portrait, full",
         {720, 1280},
         vv_gateSetDesignSize1280x720_960,
         {720, 1280},
         {720, 960},
         {0, 160},
         {0, 0},
         {720, 1280},
         {370, 620},
         {370, 613}},
        // (620 - 160) x 1080 / 960 = 517.5 -> 517, + 100.
        {"mode 0 portrait, short screen",
         {720, 1080},
         vv_gateSetDesignSize1280x720_960,
         {720, 1280},
         {720, 960},
         {0, 160},
         {0, 100},
         {720, 1080},
         {370, 620},
         {370, 617}},
        // Truncation is toward zero: (50 - 160) x 1280 / 960 = -146.67 -> -146.
        {"mode 0 portrait, below the gate",
         {720, 1280},
         vv_gateSetDesignSize1280x720_960,
         {720, 1280},
         {720, 960},
         {0, 160},
         {0, 0},
         {720, 1280},
         {10, 50},
         {10, -146}},
        // Visible 716.8 x 1280 at (1.6, 0): 370 x 716.8 / 720 = 368.36 -> 368; + 1.6 = 369.6 -> 369.
        {"mode 0 portrait, fractional origin",
         {700, 1250},
         vv_gateSetDesignSize1280x720_960,
         {720, 1280},
         {720, 960},
         {0, 160},
         {1.6f, 0},
         {716.8f, 1280},
         {370, 620},
         {369, 613}},
        // (500 - 160) x 1280 / 960 = 453.33 -> 453.
        {"mode 0 landscape",
         {1920, 1080},
         vv_gateSetDesignSize1280x720_960,
         {1280, 720},
         {960, 720},
         {160, 0},
         {0, 0},
         {1280, 720},
         {500, 300},
         {453, 300}},
        // A 4:3 window shows exactly the gate: the canvas point comes out unchanged.
        {"mode 0 landscape, 4:3",
         {1280, 960},
         vv_gateSetDesignSize1280x720_960,
         {1280, 720},
         {960, 720},
         {160, 0},
         {160, 0},
         {960, 720},
         {500, 300},
         {500, 300}},
        // (620 - 100) x 1280 / 1080 = 616.30 -> 616.
        {"mode 1 portrait",
         {720, 1280},
         vv_gateSetDesignSize1280x720_1080,
         {720, 1280},
         {720, 1080},
         {0, 100},
         {0, 0},
         {720, 1280},
         {370, 620},
         {370, 616}},
        // (500 - 100) x 1280 / 1080 = 474.07 -> 474.
        {"mode 1 landscape",
         {1280, 720},
         vv_gateSetDesignSize1280x720_1080,
         {1280, 720},
         {1080, 720},
         {100, 0},
         {0, 0},
         {1280, 720},
         {500, 300},
         {474, 300}},
        // (370 - 24) x 768 / 720 = 369.07 -> 369; 620 x 1280 / 1024 = 775.
        {"mode 2 portrait",
         {768, 1280},
         vv_gateSetDesignSize1280x768,
         {768, 1280},
         {720, 1024},
         {24, 0},
         {0, 0},
         {768, 1280},
         {370, 620},
         {369, 775}},
        // (500 - 128) x 1280 / 1024 = 465; 300 x 768 / 720 = 320.
        {"mode 2 landscape",
         {1280, 768},
         vv_gateSetDesignSize1280x768,
         {1280, 768},
         {1024, 720},
         {128, 0},
         {0, 0},
         {1280, 768},
         {500, 300},
         {465, 320}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        useWindow(c.frame, c.chooseMode);
        EXPECT_TRUE(vv_gateIsDesignSizeChosen());
        expectSize(vv_gateDesignSize(), c.design);
        expectSize(vv_dsSize(), c.design);  // vv_dsAutoSet applied it
        EXPECT_EQ(engine::Director::getInstance()->getView()->getResolutionPolicy(),
                  engine::ResolutionPolicy::NoBorder);
        expectSize(vv_gateSize(), c.gateSize);
        expectPoint(vv_gateOrigin(), c.gateOrigin);
        EXPECT_NEAR(vv_vsWidth(), c.visible.width, 0.01f);
        EXPECT_NEAR(vv_vsHeight(), c.visible.height, 0.01f);
        EXPECT_NEAR(vv_vsX(), c.visibleOrigin.x, 0.01f);
        EXPECT_NEAR(vv_vsY(), c.visibleOrigin.y, 0.01f);

        const std::string name = std::string("place ") + c.name + ".png1";
        vv_gateAddPositionRecordOfPng1(name, c.canvas);
        expectPoint(vv_gateGetPositionOfPng1InScreen(name), c.screen);
    }
}

TEST_F(Gate, NameWithoutRecordIsPlacedAtTheCanvasOrigin) {
    useWindow({720, 1280}, vv_gateSetDesignSize1280x720_960);
    // (0 - 160) x 1280 / 960 = -213.33 -> -213.
    expectPoint(vv_gateGetPositionOfPng1InScreen("unplaced.png1"), {0, -213});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Gate, GateValuesAreKeptUnlessTheirFirstComponentIsZero) {
    useWindow({720, 1280}, vv_gateSetDesignSize1280x720_960);
    expectSize(vv_gateSize(), {720, 960});
    expectPoint(vv_gateOrigin(), {0, 160});
    // The window turns: the kept size stays, the origin (first component 0) is worked out again.
    engine::Director::getInstance()->getView()->setFrameSize({1280, 720});
    expectSize(vv_gateSize(), {720, 960});
    expectPoint(vv_gateOrigin(), {160, 0});
    expectPoint(vv_gateOrigin(), {160, 0});
    // Choosing a mode starts afresh.
    vv_gateSetDesignSize1280x720_960();
    expectSize(vv_gateSize(), {960, 720});
}

TEST_F(Gate, PositionRelateToAddsTheCanvasDistance) {
    vv_gateAddPositionRecordOfPng1("relate-a.png1", {100, 200});
    vv_gateAddPositionRecordOfPng1("relate-b.png1", {130, 150});
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    a->setPosition(10, 20);
    expectPoint(vv_gatePositionRelateTo("relate-a.png1", a, "relate-b.png1", b), {40, -30});
    expectPoint(b->getPosition(), {40, -30});
    // Without a second node only the point; without a first node from (0, 0).
    expectPoint(vv_gatePositionRelateTo("relate-b.png1", b, "relate-a.png1", nullptr), {10, 20});
    expectPoint(vv_gatePositionRelateTo("relate-a.png1", nullptr, "relate-b.png1", nullptr), {30, -50});
}

// [SECTION] Sheets drawn

// Each sheet's frames drawn at their position records reproduce the designer's canvas (tolerance 2 per
// channel), for the png1 names (trimmed image at the trimmed centre) and for the frame names (untrimmed
// size at its centre, the sheet's offset placing the pixels). Tolerance: a pixel on a colour boundary
// of the canvas may take a neighbour's colour, as the software rasteriser rounds texel lookups there;
// at most 12 of those per frame, far fewer than a one-pixel shift of any image (30 or more) would give.
TEST_F(Gate, TrimmedAndRotatedFramesLandWhereTheCanvasSays) {
    vv_gateCompilePlist("sheets/format0.plist", "format0_texture.png");
    vv_gateCompilePlist("sheets/format1.plist");
    vv_gateCompilePlist("sheets/format2.plist");
    const std::vector<std::string> names = {"a0.png", "b1.png", "c2.png", "d2.png", "e2.png"};

    engine::Image canvas;
    ASSERT_TRUE(canvas.initWithFile(kGateDir + "/canvas.png"));
    ASSERT_EQ(canvas.getWidth(), WIDTH);
    ASSERT_EQ(canvas.getHeight(), HEIGHT);
    auto expectedAt = [&canvas](int x, int y) {
        const engine::Color4B c = canvas.pixelAt(x, y);
        return c.a == 0 ? render_test::BACKGROUND : c;
    };

    for (const char* suffix : {"1", ""}) {
        SCOPED_TRACE(std::string("suffix \"") + suffix + "\"");
        engine::Node* root = engine::Node::create();
        for (const std::string& frame : names) {
            const std::string name = frame + suffix;
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            ASSERT_NE(sprite, nullptr) << name;
            sprite->setPosition(vv_positionOfPng1InPack(name));
            root->addChild(sprite);
        }
        engine::Image drawn = drawFrame(root);
        int wrong = 0, boundary = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const engine::Color4B expected = expectedAt(x, y);
                const engine::Color4B got = drawn.pixelAt(x, y);
                if (render_test::near(got, expected, 2)) continue;
                bool neighbourColour = false;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    neighbourColour |= render_test::near(got, expectedAt(x + dx, y + dy), 2);
                }
                if (neighbourColour) {
                    ++boundary;
                } else if (++wrong <= 5) {
                    ADD_FAILURE() << render_test::pixelNear(drawn, x, y, expected).message();
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(boundary, 12);
    }

    // The rotated c2: canvas rectangle 36 x 18 at (90, 60) from the top: centre (108, 51) y up.
    expectSize(vv_gateGetSizeOfPng1("c2.png1"), {36, 18});
    expectPoint(vv_positionOfPng1InPack("c2.png1"), {108, 51});
    expectSize(vv_gateGetSizeOfPng1("c2.png"), {160, 120});
    expectPoint(vv_positionOfPng1InPack("c2.png"), {80, 60});
    // Format 0 with a negative original height: its absolute value counts.
    expectSize(vv_gateGetSizeOfPng1("a0.png"), {160, 120});
    EXPECT_EQ(vv_gateGetPlistForPng1("a0.png1"), "sheets/format0.plist");
    // The png1 frame is the trimmed image alone.
    engine::SpriteFrame* e2 = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("e2.png1");
    ASSERT_NE(e2, nullptr);
    EXPECT_TRUE(e2->isRotated());
    expectPoint(e2->getOffset(), {0, 0});
    expectSize(e2->getOriginalSize(), {10, 30});
}

// [SECTION] Loading

TEST_F(Gate, TextureIsTheGivenNameOrTheSheetsOwnBesideTheSheet) {
    // format0 has no metadata: without a texture name it would be sheets/format0.png, which is missing.
    vv_gateCompilePlist("sheets/format0.plist");
    EXPECT_FALSE(hasEngineFrame("a0.png1"));
    EXPECT_EQ(vv_gateGetPlistForPng1("a0.png1"), "sheets/format0.plist");  // parsed all the same
    // A name beside the sheet, and a resource name that is not beside it, both find the texture.
    vv_gateCompilePlist("sheets/format0.plist", "format0_texture.png");
    EXPECT_TRUE(hasEngineFrame("a0.png1"));
    vv_gatePurgeCachedData();
    vv_gateCompilePlist("sheets/format0.plist", "sheets/format0_texture.png");
    EXPECT_TRUE(hasEngineFrame("a0.png1"));
    // format1 has no textureFileName (sheets/format1.png), format2 names format2.png.
    vv_gateCompilePlist("sheets/format1.plist");
    vv_gateCompilePlist("sheets/format2.plist");
    EXPECT_TRUE(hasEngineFrame("b1.png"));
    EXPECT_TRUE(hasEngineFrame("d2.png1"));
    EXPECT_NE(engine::TextureCache::getInstance().getTextureForKey("sheets/format2.png"), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Gate, EngineSheetLoadingGoesThroughTheGate) {
    vv_gateInstallLoaders();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/loader.plist");
    EXPECT_TRUE(hasEngineFrame("loader.png"));
    EXPECT_TRUE(hasEngineFrame("loader.png1"));
    EXPECT_TRUE(hasEngineFrame("图标.png1"));  // the engine's frames keep the sheet's spelling
    EXPECT_EQ(vv_gateGetPlistForPng1(kIcon1Gbk), "sheets/loader.plist");
    expectSize(vv_gateGetSizeOfPng1("loader.png1"), {20, 30});

    // With a texture name, which the engine gives in UTF-8.
    vv_gatePurgeCachedData();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/loader.plist", "format1.png");
    EXPECT_TRUE(hasEngineFrame("loader.png1"));
}

TEST_F(Gate, Png1NamesLoadTheirSheetOnDemand) {
    vv_gateParsePlist("sheets/ondemand.plist");
    EXPECT_FALSE(hasEngineFrame("ondemand.png1"));
    vv_gateCompilePlistForPng1("ondemand.png1");
    EXPECT_TRUE(hasEngineFrame("ondemand.png1"));
    EXPECT_TRUE(hasEngineFrame("ondemand.png"));

    // A stand-alone image or a name without a record loads nothing (and does not complain).
    const std::size_t textures = engine::TextureCache::getInstance().size();
    vv_gateAddPlistRecordOfPng1("ui/alone.png", kStandalone);
    vv_gateCompilePlistForPng1("ui/alone.png");
    vv_gateCompilePlistForPng1("unknown.png1");
    EXPECT_EQ(engine::TextureCache::getInstance().size(), textures);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Gate, PurgeForgetsLoadedSheetsWhichThenLoadAgain) {
    vv_gateCompilePlist("sheets/purge.plist");
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("purge.png1");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();

    // Loaded once: frames taken out by hand do not come back from a second compile.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("purge.png1");
    vv_gateCompilePlist("sheets/purge.plist");
    EXPECT_FALSE(hasEngineFrame("purge.png1"));

    vv_gatePurgeCachedData();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().size(), 0u);
    // The sprite keeps its texture (and the cache keeps what is still in use).
    EXPECT_EQ(engine::TextureCache::getInstance().size(), 1u);
    vv_gateCompilePlist("sheets/purge.plist");
    EXPECT_TRUE(hasEngineFrame("purge.png1"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("purge.png1")->getTexture(),
              sprite->getTexture());
    sprite->release();
}

TEST_F(Gate, MemoryUsageSumsTheCachedTextures) {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.removeAllTextures();
    EXPECT_FLOAT_EQ(vv_gateGetMemoryUsage(), 0);
    textures.addImage(engine::Image::filled(512, 512, {0, 0, 0, 255}), "big");
    textures.addImage(engine::Image::filled(256, 128, {0, 0, 0, 255}), "small");
    EXPECT_FLOAT_EQ(vv_gateGetMemoryUsage(), 1.125f);  // (512 x 512 + 256 x 128) x 4 bytes
    engine::AutoreleasePool::current().drain();        // the end of a frame: now only the cache holds them
    vv_gatePurgeCachedData();
    EXPECT_FLOAT_EQ(vv_gateGetMemoryUsage(), 0);
}

// [SECTION] Broken sheets

TEST_F(Gate, BrokenSheetsRecordNothingAndAreTriedAgain) {
    for (const char* sheet : {"sheets/broken.plist", "sheets/noframes.plist", "sheets/missing.plist"}) {
        SCOPED_TRACE(sheet);
        vv_gateParsePlist(sheet);
        vv_gateCompilePlist(sheet);
    }
    EXPECT_EQ(vv_gateGetPlistForPng1("x.png1"), "");
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().size(), 0u);

    // A frame format the gate does not know: the frames are skipped.
    vv_gateParsePlist("sheets/format3.plist");
    EXPECT_EQ(vv_gateGetPlistForPng1("future.png1"), "");

    // Frames that do not fit their texture (32 x 40) are left out of the engine's cache.
    vv_gateCompilePlist("sheets/overhang.plist");
    EXPECT_TRUE(hasEngineFrame("fits.png1"));
    EXPECT_FALSE(hasEngineFrame("overhang.png"));
    EXPECT_FALSE(hasEngineFrame("overhang-turned.png1"));

    // A sheet without frames is read again next time: once it has frames, they count.
    TempDirectory dir;
    const std::string sheet = dir / "retry.plist";
    writeFile(sheet, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>");
    vv_gateParsePlist(sheet);
    EXPECT_EQ(vv_gateGetPlistForPng1("retry.png1"), "");
    writeFile(sheet,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>retry.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
              "<key>width</key><real>4</real><key>height</key><real>6</real>"
              "<key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>10</integer>"
              "</dict></dict></dict></plist>");
    vv_gateParsePlist(sheet);
    EXPECT_EQ(vv_gateGetPlistForPng1("retry.png1"), sheet);
    expectSize(vv_gateGetSizeOfPng1("retry.png1"), {4, 6});
    EXPECT_TRUE(boxes.empty());
}

// [SECTION] Resource list and start-up scan

std::vector<std::string> listed(const std::string& dir = "") {
    std::vector<std::string> paths;
    vv_osEnumResources(dir, [&paths](const std::string& path) {
        paths.push_back(path);
        return false;
    });
    return paths;
}

std::vector<std::string> expectedListing(const std::string& kind, const std::string& upper) {
    return {"sheets/scan_" + kind + ".plist", "ui/" + kind + "_button.png", "ui/._" + kind + "_hidden.png",
            "parts/" + kind + "_fire.plist",  "music/" + kind + ".mp3",     "fonts/" + upper + "_TITLE.PNG",
            "sheets/noframes.plist"};
}

TEST_F(Gate, ZlibAndGzipListsGiveOnePathPerLine) {
    for (const char* kind : {"zlib", "gzip"}) {
        SCOPED_TRACE(kind);
        engine::FileUtils::getInstance().setSearchPaths({std::string("list_") + kind});
        const std::string upper = kind == std::string("zlib") ? "ZLIB" : "GZIP";
        // Empty lines skipped, the CR of a CR LF line dropped.
        EXPECT_EQ(listed(), expectedListing(kind, upper));
        EXPECT_EQ(listed("."), expectedListing(kind, upper));
        EXPECT_TRUE(listed("assets").empty());
        EXPECT_TRUE(listed("sheets").empty());
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Gate, EnumerationStopsAtTheFirstTrue) {
    engine::FileUtils::getInstance().setSearchPaths({"list_zlib"});
    int calls = 0;
    EXPECT_TRUE(vv_fileEnumResource([&calls](const std::string&) { return ++calls == 3; }));
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_FALSE(vv_fileEnumResource([&calls](const std::string&) { return ++calls == 100; }));
    EXPECT_EQ(calls, 7);
}

TEST_F(Gate, BrokenListShowsAMessageAndListsNothing) {
    for (const char* folder : {"list_plain", "list_cut"}) {
        SCOPED_TRACE(folder);
        boxes.clear();
        engine::FileUtils::getInstance().setSearchPaths({folder});
        EXPECT_TRUE(listed().empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "vvfiles.dat");
        EXPECT_EQ(boxes[0].text,
                  "vvfiles.dat cannot be inflated (not zlib or gzip, cut short, or too big); no resources "
                  "are listed");
    }
    // No list at all (the gate folder itself has none): nothing, quietly.
    boxes.clear();
    engine::FileUtils::getInstance().setSearchPaths({});
    EXPECT_TRUE(listed().empty());
    vv_gateScanResources();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Gate, StartUpScanParsesSheetsAndMarksStandaloneImages) {
    for (const char* kind : {"zlib", "gzip"}) {
        SCOPED_TRACE(kind);
        const std::string k = kind;
        const std::string upper = k == "zlib" ? "ZLIB" : "GZIP";
        engine::FileUtils::getInstance().setSearchPaths({"list_" + k});
        vv_gateScanResources();
        // {{0,0},{10,10}}, offset {3,4}, source {50,60}; parsed, not loaded.
        EXPECT_EQ(vv_gateGetPlistForPng1(k + "-scan.png1"), "sheets/scan_" + k + ".plist");
        expectPoint(vv_positionOfPng1InPack(k + "-scan.png1"), {28, 34});
        EXPECT_FALSE(hasEngineFrame(k + "-scan.png1"));
        EXPECT_EQ(vv_gateGetPlistForPng1("ui/" + k + "_button.png"), kStandalone);
        EXPECT_EQ(vv_gateGetPlistForPng1("fonts/" + upper + "_TITLE.PNG"), kStandalone);
        EXPECT_EQ(vv_gateGetPlistForPng1("ui/._" + k + "_hidden.png"), "");
        EXPECT_EQ(vv_gateGetPlistForPng1("music/" + k + ".mp3"), "");
    }
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
