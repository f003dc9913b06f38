// Snapshots and the JPEG file: the frame halved by 2 x 2 means (an odd last row and column dropped), no
// frame without a renderer, and JPEG files that read back as baseline RGB at the image's size and
// colours, with failures reported and the old file kept.
#include "Classes/vvos/Snapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/director/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "jpeg_decode.h"

namespace {

// A renderer whose frames are a given picture.
class PictureRenderer : public engine::NullRenderer {
public:
    // The base class reads the picture's width and height before the picture is moved into
    // picture_, because a base is built ahead of the members. The renderer's size therefore equals
    // the size of the frames it hands out.
    explicit PictureRenderer(engine::Image picture)
        : engine::NullRenderer(
              {static_cast<float>(picture.getWidth()), static_cast<float>(picture.getHeight())}),
          picture_(std::move(picture)) {}
    // Returns a copy, so one renderer can serve several snapshots with the same frame.
    engine::Image readPixels() override { return picture_; }

private:
    engine::Image picture_;
};

// Pixel (x, y) of a 5 x 3 picture: channels that make every 2 x 2 mean distinct.
engine::Color4B patternAt(int x, int y) {
    // Within 5 x 3 no channel leaves 0 to 255, so the casts cut nothing: red reaches 42, green 68,
    // blue falls to 164 and alpha to 241.
    return {static_cast<std::uint8_t>(10 * x + y), static_cast<std::uint8_t>(50 + 7 * y + x),
            static_cast<std::uint8_t>(200 - 9 * x), static_cast<std::uint8_t>(255 - 3 * x - y)};
}

engine::Image pattern(int width, int height) {
    engine::Image image = engine::Image::filled(width, height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, patternAt(x, y));
    }
    return image;
}

class Snapshot : public ::testing::Test {
protected:
    // The renderer is set before the scene runs, and mainLoop(0) then steps the director once with
    // no time passing. The renderer is passed by pointer, so it has to outlive the snapshots a
    // test takes. Null stands for no renderer.
    void show(engine::Renderer* renderer) {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer);
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0);
    }
    // The director is a singleton, so the renderer and scene of one test would otherwise still be
    // there in the next.
    void TearDown() override { engine::Director::resetInstance(); }
};

TEST_F(Snapshot, FullSizeIsTheFrameAndHalfSizeAveragesBlocks) {
    PictureRenderer renderer(pattern(5, 3));
    show(&renderer);
    const engine::Image full = vv_snapShootImage(false);
    EXPECT_EQ(full.getPixels(), pattern(5, 3).getPixels());

    // From 5 x 3 only two whole blocks fit across and one down, so column 4 and row 2 have no part
    // in the result.
    const engine::Image half = vv_snapShootImage(true);
    ASSERT_EQ(half.getWidth(), 2);
    ASSERT_EQ(half.getHeight(), 1);
    for (int x = 0; x < 2; ++x) {
        const engine::Color4B a = patternAt(2 * x, 0), b = patternAt(2 * x + 1, 0), c = patternAt(2 * x, 1),
                              d = patternAt(2 * x + 1, 1);
        const engine::Color4B got = half.pixelAt(x, 0);
        // Adding 2 before dividing by 4 rounds to the nearest value, halves upwards. The red
        // values of the first block are 0, 10, 1 and 11: their sum 22 gives 24 / 4 = 6, where
        // plain division would give 5. The channels are added as int, so the sum does not wrap at
        // 255.
        EXPECT_EQ(got.r, (a.r + b.r + c.r + d.r + 2) / 4);
        EXPECT_EQ(got.g, (a.g + b.g + c.g + d.g + 2) / 4);
        EXPECT_EQ(got.b, (a.b + b.b + c.b + d.b + 2) / 4);
        EXPECT_EQ(got.a, (a.a + b.a + c.a + d.a + 2) / 4);
    }
}

TEST_F(Snapshot, AOnePixelHighFrameHasNoHalf) {
    // Half of height 1 is 0 rows: no whole block exists, and an empty image is expected rather
    // than one of width 2 and height 0.
    PictureRenderer renderer(pattern(4, 1));
    show(&renderer);
    EXPECT_TRUE(vv_snapShootImage(true).empty());
}

TEST_F(Snapshot, NoRendererNoFrame) {
    show(nullptr);
    EXPECT_TRUE(vv_snapShootImage(false).empty());
}

TEST(JpegFile, ReadsBackAsBaselineRgbWithTheColours) {
    TempDirectory temp;
    // Both sides are one more than a multiple of 16, so the last JPEG blocks are only partly
    // filled and the exact size must still come back. The colours meet at x = 16, a block edge,
    // which keeps them from mixing inside a block.
    engine::Image image = engine::Image::filled(33, 17, {250, 128, 5, 255});
    for (int y = 0; y < 17; ++y) {
        for (int x = 16; x < 33; ++x) image.setPixel(x, y, {30, 200, 90, 0});  // alpha is dropped
    }
    const std::string path = temp / "shot.jpg";
    ASSERT_TRUE(vv_imageSaveToFile(image, path));
    const jpeg_test::Decoded decoded = jpeg_test::decodeJpeg(path);
    ASSERT_EQ(decoded.image.getWidth(), 33);
    ASSERT_EQ(decoded.image.getHeight(), 17);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_FALSE(decoded.progressive);
    // JPEG is lossy, so each channel may be off by up to 6. Alpha is not compared.
    const auto near = [](engine::Color4B a, int r, int g, int b) {
        return std::abs(a.r - r) <= 6 && std::abs(a.g - g) <= 6 && std::abs(a.b - b) <= 6;
    };
    EXPECT_TRUE(near(decoded.image.pixelAt(3, 8), 250, 128, 5));
    EXPECT_TRUE(near(decoded.image.pixelAt(29, 8), 30, 200, 90));
}

TEST(JpegFile, APictureOfManyOutputChunksReadsBackWhole) {
    // Left half noise (which compresses badly, so the file spans several 16 KiB chunks), right half flat
    // 16 x 16 blocks, which survive quality 90 within a few levels at their centres.
    constexpr int kWidth = 320, kHeight = 240;
    engine::Image image = engine::Image::filled(kWidth, kHeight, {0, 0, 0, 255});
    // The fixed seed gives the same noise on every run. The unsigned product wraps by definition,
    // and the top byte is used because the low bits of such a generator repeat after short
    // periods.
    std::uint32_t noise = 12345;
    const auto next = [&noise] {
        return static_cast<std::uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
    };
    // Red passes 255 and wraps in the cast: block column 10 in block row 0 gives 370, stored as
    // 114. Green and blue stay in range over the whole picture.
    const auto block = [](int x, int y) {
        const int bx = x / 16, by = y / 16;
        return engine::Color4B{static_cast<std::uint8_t>(37 * bx + 11 * by),
                               static_cast<std::uint8_t>(200 - 13 * by),
                               static_cast<std::uint8_t>(90 + 7 * bx), 255};
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Braces evaluate their parts from left to right, so the three draws go to red, green
            // and blue in a fixed order.
            image.setPixel(x, y, x < kWidth / 2 ? engine::Color4B{next(), next(), next(), 255} : block(x, y));
        }
    }
    TempDirectory temp;
    const std::string path = temp / "big.jpg";
    ASSERT_TRUE(vv_imageSaveToFile(image, path));
    // Guards the premise of the test: a smaller file would never reach a third chunk.
    EXPECT_GT(std::filesystem::file_size(path), 2u * 16384);
    const jpeg_test::Decoded decoded = jpeg_test::decodeJpeg(path);
    ASSERT_EQ(decoded.image.getWidth(), kWidth);
    ASSERT_EQ(decoded.image.getHeight(), kHeight);
    // Starting at 8 and stepping by 16 samples each flat block near its centre, away from the
    // edges where neighbours blur: 15 rows of 10 blocks.
    for (int y = 8; y < kHeight; y += 16) {
        for (int x = kWidth / 2 + 8; x < kWidth; x += 16) {
            const engine::Color4B want = block(x, y), got = decoded.image.pixelAt(x, y);
            // The limit of 12 is for the three channel differences together.
            ASSERT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 12)
                << "block at " << x << ", " << y;
        }
    }
}

TEST(JpegFile, FailuresAreReportedAndKeepTheOldFile) {
    TempDirectory temp;
    const std::string path = temp / "shot.jpg";
    writeFile(path, "old");
    ::testing::internal::CaptureStderr();
    // An empty image has to be refused before the target is opened, or the old content would be
    // lost.
    EXPECT_FALSE(vv_imageSaveToFile(engine::Image(), path));
    // The folder "missing" does not exist under the temporary directory, so this picture is valid
    // and only the writing can fail.
    EXPECT_FALSE(vv_imageSaveToFile(engine::Image::filled(2, 2, {1, 2, 3, 4}), temp / "missing/shot.jpg"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(path), "old");
    EXPECT_NE(err.find("no picture to save as " + path), std::string::npos) << err;
    EXPECT_NE(err.find("missing/shot.jpg"), std::string::npos) << err;
}

}  // namespace
