// Screen metrics and file functions: the visible and design areas the engine's view reports under the
// gate's design modes, the window functions, and the resource and save paths with reads and writes on
// real files (names in GBK, files on disk in UTF-8).
//
// The resource and save directories are read once per process, so one global environment sets them
// (a temp folder with resources under res/ and the search path "assets", saves under save/) before
// any test runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

using engine::Director;
using engine::Size;
using engine::Vec2;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

void expectNear(Size actual, Size expected) {
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

class Metrics : public ::testing::Test {
protected:
    void TearDown() override { Director::resetInstance(); }

    static engine::View* useWindow(Size frame) {
        engine::View* view = engine::View::create("metrics", frame);
        Director::getInstance()->setView(view);
        vv_gateSetDesignSize1280x720_960();
        return view;
    }
};

// [SECTION] Visible and design areas

struct AreaCase {
    const char* name;
    Size frame;
    Size design, visible;
    Vec2 origin;
};

TEST_F(Metrics, VisibleAndDesignAreasFollowTheView) {
    const AreaCase cases[] = {
        // 720 x 1280 design on a 2:3 screen: scale 1, the top and bottom 100 cut.
        {"portrait 2:3", {720, 1080}, {720, 1280}, {720, 1080}, {0, 100}},
        // 1280 x 720 design on 20:9: scale 1.875, visible 1280 x 576.
        {"landscape 20:9", {2400, 1080}, {1280, 720}, {1280, 576}, {0, 72}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        useWindow(c.frame);
        const Size v = c.visible;
        const Vec2 o = c.origin;
        expectNear(vv_vsSize(), v);
        expectNear(vv_vsOrigin(), o);
        EXPECT_EQ(vv_vsRect(), engine::Rect(vv_vsOrigin(), vv_vsSize()));
        expectNear(vv_vsSize(0.5f, 0.25f), {v.width / 2, v.height / 4});
        expectNear(vv_vsAt(0.5f, 0.5f), {c.design.width / 2, c.design.height / 2});  // the centre
        expectNear(vv_vsAt(Vec2(0, 1)), {o.x, o.y + v.height});
        EXPECT_NEAR(vv_vsWidth(), v.width, 0.01f);
        EXPECT_NEAR(vv_vsHeight(), v.height, 0.01f);
        EXPECT_NEAR(vv_vsWidth(0.5f), v.width / 2, 0.01f);
        EXPECT_NEAR(vv_vsHeight(0.1f), v.height / 10, 0.01f);
        EXPECT_NEAR(vv_vsX(), o.x, 0.01f);
        EXPECT_NEAR(vv_vsY(), o.y, 0.01f);
        EXPECT_NEAR(vv_vsX(0.25f), o.x + v.width / 4, 0.01f);
        EXPECT_NEAR(vv_vsY(1), o.y + v.height, 0.01f);

        expectNear(vv_dsSize(), c.design);
        expectNear(vv_dsOrigin(), {0, 0});
        expectNear(vv_dsCenter(), {c.design.width / 2, c.design.height / 2});
        EXPECT_FLOAT_EQ(vv_dsWidth(), c.design.width);
        EXPECT_FLOAT_EQ(vv_dsHeight(), c.design.height);
    }
}

TEST_F(Metrics, WithoutAViewTheDirectorsDefaultsCount) {
    vv_dsAutoSet();  // nothing to set
    EXPECT_FALSE(vv_frameIsLandscape());
    expectNear(vv_vsSize(), {720, 1280});
    expectNear(vv_vsOrigin(), {0, 0});
    expectNear(vv_dsSize(), {720, 1280});
    expectNear(vv_dsCenter(), {360, 640});
}

// [SECTION] Window

TEST_F(Metrics, LandscapeMeansWiderThanHigh) {
    engine::View* view = useWindow({720, 1280});
    EXPECT_FALSE(vv_frameIsLandscape());
    view->setFrameSize({1280, 720});
    EXPECT_TRUE(vv_frameIsLandscape());
    view->setFrameSize({800, 800});
    EXPECT_FALSE(vv_frameIsLandscape());
}

TEST_F(Metrics, FrameUpdateAppliesTheDesignResolutionAgain) {
    engine::View* view = useWindow({720, 1280});
    view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::ShowAll);
    vv_frameUpdate();
    expectNear(view->getDesignResolutionSize(), {720, 1280});
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);

    // The desktop build's window functions change nothing here.
    vv_frameSetLandscape(true, {1280, 720});
    vv_frameSetTitle("title");
    vv_frameUpdateTitle();
    vv_frameSetDestopCenter();
    vv_frameSetZoomFactor(2);
    vv_frameSwitchZoom();
    EXPECT_FALSE(vv_frameIsZoom());
    expectNear(view->getFrameSize(), {720, 1280});
    expectNear(view->getDesignResolutionSize(), {720, 1280});
}

// [SECTION] Files

// Resources under <temp>/res with the search path "assets"; saves under <temp>/save.
class FileFolders : public ::testing::Environment {
public:
    void SetUp() override {
        std::filesystem::create_directories(temp.path() / "res" / "assets");
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(temp / "res");
        files.setSearchPaths({"assets"});
        files.setWritablePath(temp / "save");
    }
    void TearDown() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot("");
        files.setSearchPaths({});
        files.setWritablePath("");
    }

    static TempDirectory temp;
};
TempDirectory FileFolders::temp;
[[maybe_unused]] const auto* const fileFolders = ::testing::AddGlobalTestEnvironment(new FileFolders);

const std::string& tempDir() {
    static const std::string dir = FileFolders::temp.path().string();
    return dir;
}

// GBK "按钮.txt"; on disk the UTF-8 name.
const std::string kButtonGbk = "\xB0\xB4\xC5\xA5.txt";

TEST(FileFunctions, ResourceAndSaveDirectoriesAreReadOnce) {
    EXPECT_EQ(vv_fileGetResourceDir(), tempDir() + "/res/assets/");
    EXPECT_EQ(vv_fileGetSaveDir(), tempDir() + "/save/");
    EXPECT_EQ(vv_fileGetResourcePath("a/b.txt"), tempDir() + "/res/assets/a/b.txt");
    EXPECT_EQ(vv_fileGetResourceFile("b.txt"), tempDir() + "/res/assets/b.txt");
    EXPECT_EQ(vv_fileGetSavePath("s.dat"), tempDir() + "/save/s.dat");

    engine::FileUtils::getInstance().setSearchPaths({"elsewhere"});
    EXPECT_EQ(vv_fileGetResourceDir(), tempDir() + "/res/assets/");
    engine::FileUtils::getInstance().setSearchPaths({"assets"});
}

TEST(FileFunctions, ReadsResourcesByTheirGbkName) {
    const std::string bytes("data\0with zero", 14);
    writeFile(FileFolders::temp.path() / "res" / "assets" / "按钮.txt", bytes);
    const std::vector<unsigned char> data = vv_fileGetResourceData(kButtonGbk);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(vv_fileGetResourceString(kButtonGbk), bytes);
    EXPECT_TRUE(vv_fileGetResourceData("missing.txt").empty());
    EXPECT_EQ(vv_fileGetResourceString("missing.txt"), "");
}

TEST(FileFunctions, WritesReplaceWholeFilesUnderTheSaveDirectory) {
    const std::filesystem::path save = FileFolders::temp.path() / "save";
    EXPECT_TRUE(vv_fileWrite("out.bin", "0123456789", 10));
    EXPECT_EQ(readFile(save / "out.bin"), "0123456789");
    // A shorter write replaces the file; nothing of the old one is left.
    EXPECT_TRUE(vv_fileWrite("out.bin", std::string("ab\0c", 4)));
    EXPECT_EQ(readFile(save / "out.bin"), std::string("ab\0c", 4));
    EXPECT_TRUE(vv_fileWrite("out.bin", std::vector<unsigned char>{0xFF, 0x00, 0x80}));
    EXPECT_EQ(readFile(save / "out.bin"), std::string("\xFF\x00\x80", 3));
    EXPECT_TRUE(vv_fileWrite("empty.bin", nullptr, 0));
    EXPECT_EQ(readFile(save / "empty.bin"), "");

    // A GBK name is written under its UTF-8 name; an absolute path is used as it is.
    EXPECT_TRUE(vv_fileWrite(kButtonGbk, std::string("gbk")));
    EXPECT_EQ(readFile(save / "按钮.txt"), "gbk");
    const std::string absolute = tempDir() + "/absolute.txt";
    EXPECT_TRUE(vv_fileWrite(absolute, std::string("abs")));
    EXPECT_EQ(readFile(absolute), "abs");

    // Cannot be written: false, and the old file stays.
    EXPECT_FALSE(vv_fileWrite("no/such/folder/x.bin", std::string("x")));
    EXPECT_FALSE(vv_fileWrite("out.bin", nullptr, 5));
    EXPECT_EQ(readFile(save / "out.bin"), std::string("\xFF\x00\x80", 3));
}

TEST(FileFunctions, SuffixNeedsADotAndIgnoresAsciiCase) {
    struct Case {
        const char* name;
        const char* suffix;
        bool expected;
    };
    const Case cases[] = {
        {"FONT.FNT", ".fnt", true}, {"fnt", "fnt", false},       {"a.png", ".", false},
        {"a.png", "png", false},    {"x.PLIST", ".plist", true}, {".png", ".png", true},
        {"png", ".png", false},     {"a.png1", ".png", false},   {"", ".png", false},
        {"a.Png", ".pNG", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vv_fileIsSuffix(c.name, c.suffix), c.expected) << c.name << " / " << c.suffix;
    }
}

TEST(FileFunctions, DataEqualityComparesLengthAndBytes) {
    const std::vector<unsigned char> a = {1, 2, 3}, same = {1, 2, 3}, other = {1, 2, 4},
                                     longer = {1, 2, 3, 0};
    const std::vector<unsigned char> empty1, empty2;
    EXPECT_TRUE(vv_fileIsDataEquals(a, a));
    EXPECT_TRUE(vv_fileIsDataEquals(a, same));
    EXPECT_TRUE(vv_fileIsDataEquals(empty1, empty2));
    EXPECT_FALSE(vv_fileIsDataEquals(a, other));
    EXPECT_FALSE(vv_fileIsDataEquals(a, longer));
    EXPECT_FALSE(vv_fileIsDataEquals(a, empty1));
}

}  // namespace
