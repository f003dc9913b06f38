// Snapshots saved in the save directory: a frame drawn by the offscreen renderer, saved at full and half
// size as JPEG and PNG, lands under its time and size and reads back with that picture (PNG exactly,
// JPEG within its loss); no frame or an unwritable directory gives "" and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "../engine/render_scene_fixture.h"
#include "../engine/temp_directory.h"
#include "Classes/vvos/Snapshot.h"
#include "engine/render/FrameCapture.h"
#include "engine/services/FileUtils.h"
#include "framework/util/FileFunctions.h"
#include "framework/util/OsServices.h"
#include "framework/util/StringUtils.h"
#include "jpeg_decode.h"

namespace {

// The save directory of this process, fixed at its first use: <temp>/save/.
class SaveFolder : public ::testing::Environment {
public:
    // An environment is set up before the first test runs, so no test can fix the directory to
    // another place first.
    void SetUp() override { engine::FileUtils::getInstance().setWritablePath(temp / "save"); }
    void TearDown() override { engine::FileUtils::getInstance().setWritablePath(""); }
    static TempDirectory temp;
};
// Defined before the registration below: statics in one source file are initialised in order of
// definition.
TempDirectory SaveFolder::temp;
// GoogleTest takes ownership of the environment and deletes it. The pointer exists only so that
// the registration runs before main, hence maybe_unused.
[[maybe_unused]] const auto* const saveFolder = ::testing::AddGlobalTestEnvironment(new SaveFolder);

std::string saveDir() {
    // The trailing slash matches what the save functions return, and lets the test cut the file
    // name off by length alone.
    return (SaveFolder::temp.path() / "save").string() + "/";
}

// The name's time part for a moment, in the same layout, so names and moments compare as text.
std::string timeStamp(const VVDateTime& t) {
    // Zero padding and fixed widths make text order equal time order; unpadded, day 9 would sort
    // after day 10.
    return vv_format("%04d-%02d-%02d_%02d-%02d-%02d_%03d", t.year, t.month, t.day, t.hour, t.minute, t.second,
                     t.millisecond);
}

// width and height are those of the saved file, so already halved where half is set: 160 x 120
// becomes 80 x 60.
struct SaveCase {
    const char* name;
    bool half, png;
    int width, height;
};

class SnapshotSave : public render_test::SceneRenderTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        // Snapshots read from the director's renderer, so it is handed over as soon as the base
        // class has made it.
        director_->setRenderer(renderer_.get());
    }

    // Left half red, right half blue, a green 20 x 20 square at (100, 40).
    void showLevel() {
        engine::Scene* scene = colourScene({255, 0, 0});
        engine::Sprite* right = engine::Sprite::create();
        right->setTextureRect(engine::Rect(0, 0, WIDTH / 2.0f, HEIGHT));
        right->setColor({0, 0, 255});
        // With the anchor in the corner, the position is the sprite's lower left, so it covers
        // exactly the right half.
        right->setAnchorPoint({0, 0});
        right->setPosition(WIDTH / 2.0f, 0);
        scene->addChild(right);
        engine::Sprite* square = engine::Sprite::create();
        square->setTextureRect(engine::Rect(0, 0, 20, 20));
        square->setColor({0, 255, 0});
        square->setPosition(100, 40);
        scene->addChild(square);
        director_->runWithScene(scene);
        // One pass of the loop draws the scene; until then there is no frame to snapshot.
        director_->mainLoop(1 / 60.0f);
    }

    static std::string save(const SaveCase& c) {
        return c.png ? vv_snapShootAndSavePng(c.half) : vv_snapShootAndSaveJpg(c.half);
    }

    static engine::Image readBack(const std::string& path, bool png) {
        if (!png) return jpeg_test::decodeJpeg(path).image;
        engine::Image image;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. A
        // failed decode then shows up again in the size checks.
        EXPECT_TRUE(image.initWithEncodedData(engine::FileUtils::getInstance().getDataFromFile(path)));
        return image;
    }
};

TEST_P(SnapshotSave, WritesTheFrameUnderItsTimeAndSize) {
    const SaveCase& c = GetParam();
    showLevel();
    // Nothing is drawn between this snapshot and the save, so both see the same frame.
    const engine::Image frame = vv_snapShootImage(c.half);
    // The save is bracketed by two clock readings, and its stamp must lie between them. Equality
    // is allowed, as all three can fall in the same millisecond.
    const std::string before = timeStamp(vv_osGetDateTime(false));
    const std::string path = save(c);
    const std::string after = timeStamp(vv_osGetDateTime(false));

    // Must stop the test on failure: for an empty path the substr on the next line would throw.
    ASSERT_EQ(path.substr(0, saveDir().size()), saveDir());
    const std::string name = path.substr(saveDir().size());
    const std::string size = vv_format("_%dx%d.%s", c.width, c.height, c.png ? "png" : "jpg");
    // A full-size JPEG is named like 2025-03-10_12-00-00_007_160x120.jpg.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_\d{3})" + size))) << name;
    // The stamp is the first 23 characters, the length of the formatted moment; the size part
    // follows it.
    const std::string stamp = name.substr(0, before.size());
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);

    const engine::Image saved = readBack(path, c.png);
    ASSERT_EQ(saved.getWidth(), c.width);
    ASSERT_EQ(saved.getHeight(), c.height);
    if (c.png) {
        EXPECT_EQ(saved.getPixels(), frame.getPixels());
    } else {  // JPEG: the flat areas, away from the edges where its blocks ring
        // The points below are given in full-size pixels and divided for the half picture: (140,
        // 20) is read at (70, 10).
        const int scale = c.half ? 2 : 1;
        EXPECT_TRUE(render_test::pixelNear(saved, 20 / scale, 60 / scale, {255, 0, 0, 255}, 8));
        EXPECT_TRUE(render_test::pixelNear(saved, 140 / scale, 20 / scale, {0, 0, 255, 255}, 8));
        // frameY turns the scene's upward y into a row counted from the top. The tolerance is
        // wider here because the square is small, only 10 pixels across when halved, so its middle
        // lies close to the edges.
        EXPECT_TRUE(render_test::pixelNear(saved, 100 / scale, frameY(40) / scale, {0, 255, 0, 255}, 12));
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, SnapshotSave,
                         ::testing::Values(SaveCase{"JpgFull", false, false, 160, 120},
                                           SaveCase{"JpgHalf", true, false, 80, 60},
                                           SaveCase{"PngFull", false, true, 160, 120},
                                           SaveCase{"PngHalf", true, true, 80, 60}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// With the error code passed in, a directory that does not exist counts as 0 files instead of
// throwing.
std::size_t filesIn(const std::string& dir) {
    std::error_code ignored;
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir, ignored)) ++count;
    return count;
}

using SnapshotSaveFailure = SnapshotSave;

// The fixture is used here under a second name because GoogleTest does not let TEST_P and TEST_F
// share a suite. These tests have no parameter, so they must not call GetParam. The renderer is
// set, but nothing has been drawn with it.
TEST_F(SnapshotSaveFailure, NoFrameSavesNothing) {
    // Compared as before and after, since the directory is shared by the whole process and may
    // hold files of earlier tests.
    const std::size_t files = filesIn(vv_fileGetSaveDir());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(vv_snapShootAndSaveJpg(false), "");
    EXPECT_EQ(vv_snapShootAndSavePng(true), "");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("snapshot: no frame to save"), std::string::npos) << log;
    EXPECT_EQ(filesIn(vv_fileGetSaveDir()), files);
}

TEST_F(SnapshotSaveFailure, AnUnwritableSaveDirectorySavesNothing) {
    showLevel();
    const std::string dir = vv_fileGetSaveDir();
    std::filesystem::remove_all(dir);
    // The path without its slash becomes a plain file, so the folder cannot be created there.
    // Unlike removed permissions, this also holds for a privileged user.
    writeFile(dir.substr(0, dir.size() - 1), "a file where the folder was");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(vv_snapShootAndSaveJpg(false), "");
    EXPECT_EQ(vv_snapShootAndSavePng(false), "");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("snapshot: cannot save " + dir), std::string::npos) << log;
    // The blocking file has to go, or later tests in this process could not save.
    std::filesystem::remove(dir.substr(0, dir.size() - 1));
}

TEST_F(SnapshotSaveFailure, AMissingSaveDirectoryIsMadeAgain) {
    showLevel();
    // Unlike in the test above, nothing stands in the folder's place, so saving has to create it
    // and succeed.
    std::filesystem::remove_all(vv_fileGetSaveDir());
    const std::string path = vv_snapShootAndSaveJpg(true);
    ASSERT_NE(path, "");
    EXPECT_EQ(jpeg_test::decodeJpeg(path).image.getWidth(), WIDTH / 2);
}

}  // namespace
