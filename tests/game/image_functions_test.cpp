// Resampling and cropping: bilinear values worked out by hand on tiny pictures (one-pixel sides
// included), the steps stepwise resampling takes (checked against the chain of bilinear passes, which
// noise makes differ from any other chain), and crops inside, on the edges and outside the source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Classes/vvos/ImageFunctions.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Size;

// A picture given row by row, top row first.
Image picture(int width, int height, const std::vector<Color4B>& pixels) {
    Image image = Image::filled(width, height, {0, 0, 0, 0});
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        image.setPixel(static_cast<int>(i) % width, static_cast<int>(i) / width, pixels[i]);
    }
    return image;
}

Image noise(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = 2024;
    for (std::uint8_t& byte : rgba)
        byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    return Image(width, height, std::move(rgba));
}

// The red channel of every pixel, row by row.
std::vector<int> reds(const Image& image) {
    std::vector<int> values;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) values.push_back(image.pixelAt(x, y).r);
    }
    return values;
}

Color4B red(std::uint8_t value) {
    return {value, 10, 255, 0};
}

// [SECTION] Bilinear

TEST(ImageScaleLinear, GrowingTwoByTwoToFourByFourBlendsAtPixelCentres) {
    // Target columns and rows sample the source at fractions 0, 0.25, 0.75 and 1.
    const Image scaled =
        vv_imageScale_linear(picture(2, 2, {red(0), red(100), red(200), red(40)}), Size(4, 4));
    ASSERT_EQ(scaled.getWidth(), 4);
    ASSERT_EQ(scaled.getHeight(), 4);
    EXPECT_EQ(reds(scaled), (std::vector<int>{0, 25, 75, 100,    //
                                              50, 59, 76, 85,    //
                                              150, 126, 79, 55,  //
                                              200, 160, 80, 40}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Color4B c = scaled.pixelAt(x, y);
            EXPECT_EQ(c.g, 10);   // constant stays constant
            EXPECT_EQ(c.b, 255);  // 255 + 0.5 does not wrap
            EXPECT_EQ(c.a, 255);  // alpha is always opaque
        }
    }
}

TEST(ImageScaleLinear, HalvingAveragesEachTwoByTwoBlock) {
    const Image source = picture(4, 2,
                                 {red(0), red(40), red(100), red(101),  //
                                  red(80), red(120), red(7), red(9)});
    EXPECT_EQ(reds(vv_imageScale_linear(source, Size(2, 1))), (std::vector<int>{60, 54}));
}

TEST(ImageScaleLinear, AOnePixelSideIsStretched) {
    // One column: every target column is that column; the rows blend as usual.
    const Image column = vv_imageScale_linear(picture(1, 2, {red(0), red(200)}), Size(3, 4));
    EXPECT_EQ(reds(column), (std::vector<int>{0, 0, 0, 50, 50, 50, 150, 150, 150, 200, 200, 200}));
    // One row, shrinking and growing.
    EXPECT_EQ(reds(vv_imageScale_linear(picture(3, 1, {red(30), red(60), red(90)}), Size(1, 2))),
              (std::vector<int>{60, 60}));
    EXPECT_EQ(reds(vv_imageScale_linear(picture(1, 1, {red(77)}), Size(2, 3))), (std::vector<int>(6, 77)));
}

TEST(ImageScaleLinear, UnusableSizesAndSourcesGiveAnEmptyImage) {
    const Image source = noise(4, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (const Size size :
         {Size(0, 4), Size(4, 0), Size(-3, 4), Size(0.5f, 4), Size(nan, 4), Size(4, infinity),
          Size(Image::MAX_SIDE + 1, 1), Size(Image::MAX_SIDE, Image::MAX_SIDE)}) {
        EXPECT_TRUE(vv_imageScale_linear(source, size).empty()) << size.width << " x " << size.height;
        EXPECT_TRUE(vv_imageScale(source, size).empty()) << size.width << " x " << size.height;
    }
    EXPECT_TRUE(vv_imageScale_linear(Image(), Size(4, 4)).empty());
    EXPECT_TRUE(vv_imageScale(Image(), Size(4, 4)).empty());
    // Fractions of a pixel are dropped.
    const Image truncated = vv_imageScale_linear(source, Size(2.9f, 3.99f));
    EXPECT_EQ(truncated.getWidth(), 2);
    EXPECT_EQ(truncated.getHeight(), 3);
}

// [SECTION] Stepwise

struct StepCase {
    int fromWidth, fromHeight, toWidth, toHeight;
    std::vector<std::pair<int, int>> passes;  // the size after each bilinear pass
};

class ImageScaleSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ImageScaleSteps, TakesTheseBilinearPasses) {
    const StepCase& c = GetParam();
    const Image source = noise(c.fromWidth, c.fromHeight);
    Image chained = source;
    for (const auto& [width, height] : c.passes) {
        chained = vv_imageScale_linear(chained, Size(static_cast<float>(width), static_cast<float>(height)));
    }
    const Image scaled =
        vv_imageScale(source, Size(static_cast<float>(c.toWidth), static_cast<float>(c.toHeight)));
    ASSERT_EQ(scaled.getWidth(), c.toWidth);
    ASSERT_EQ(scaled.getHeight(), c.toHeight);
    EXPECT_EQ(scaled.getPixels(), chained.getPixels());
    if (c.passes.size() > 1) {  // the noise tells chains apart: one pass would give another picture
        const Image direct =
            vv_imageScale_linear(source, Size(static_cast<float>(c.toWidth), static_cast<float>(c.toHeight)));
        EXPECT_NE(scaled.getPixels(), direct.getPixels());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageScaleSteps,
    ::testing::Values(StepCase{1000, 4, 100, 4, {{588, 4}, {345, 4}, {202, 4}, {118, 4}, {100, 4}}},
                      // Each side steps on its own; the height reaches its target first.
                      StepCase{1000, 300, 100, 50, {{588, 176}, {345, 103}, {202, 60}, {118, 50}, {100, 50}}},
                      StepCase{10, 10, 40, 12, {{17, 12}, {28, 12}, {40, 12}}},
                      // Shrinking one side while growing the other.
                      StepCase{30, 5, 8, 20, {{17, 8}, {10, 13}, {8, 20}}},
                      // 1 x 1.7 truncates back to 1: the first step grows by one pixel instead.
                      StepCase{1, 3, 3, 9, {{2, 5}, {3, 8}, {3, 9}}}, StepCase{2, 3, 1, 1, {{1, 1}}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        const StepCase& c = info.param;
        return std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + "To" +
               std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight);
    });

TEST(ImageScale, TheTargetSizeGivesTheSourceUnchanged) {
    const Image source = noise(5, 3);  // alpha not opaque: a pass would have made it 255
    EXPECT_EQ(vv_imageScale(source, Size(5, 3)).getPixels(), source.getPixels());
}

// [SECTION] Crop

struct CropCase {
    const char* name;
    Rect rect;
    int left, top;  // the pixel the rectangle starts at
};

class ImageCut : public ::testing::TestWithParam<CropCase> {};

// A 6 x 4 source whose every pixel (alpha included) differs from the others and from transparent black.
Image cropSource() {
    Image image = Image::filled(6, 4, {0, 0, 0, 0});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            image.setPixel(
                x, y,
                {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(50 + y),
                 static_cast<std::uint8_t>(x * 4 + y), static_cast<std::uint8_t>(200 + x + 6 * y)});
        }
    }
    return image;
}

TEST_P(ImageCut, HoldsTheRectangleWithTransparencyOutsideTheSource) {
    const CropCase& c = GetParam();
    const Image source = cropSource();
    const Image cut = vv_imageCut(source, c.rect);
    const int width = static_cast<int>(c.rect.size.width), height = static_cast<int>(c.rect.size.height);
    ASSERT_EQ(cut.getWidth(), width);
    ASSERT_EQ(cut.getHeight(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // pixelAt is transparent black outside the source.
            EXPECT_EQ(cut.pixelAt(x, y), source.pixelAt(c.left + x, c.top + y)) << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ImageCut,
    ::testing::Values(CropCase{"Inside", Rect(1, 1, 3, 2), 1, 1}, CropCase{"Whole", Rect(0, 0, 6, 4), 0, 0},
                      CropCase{"TouchingTopLeft", Rect(0, 0, 2, 2), 0, 0},
                      CropCase{"TouchingBottomRight", Rect(3, 2, 3, 2), 3, 2},
                      CropCase{"OnePixelInTheLastCorner", Rect(5, 3, 1, 1), 5, 3},
                      CropCase{"OverTheBottomRight", Rect(4, 3, 4, 3), 4, 3},
                      CropCase{"OverTheTopLeft", Rect(-2, -1, 3, 3), -2, -1},
                      CropCase{"LargerThanTheSource", Rect(-1, -1, 8, 6), -1, -1},
                      CropCase{"BesideTheRightEdge", Rect(6, 0, 2, 2), 6, 0},
                      CropCase{"FarOutside", Rect(-50, 1000, 2, 2), -50, 1000},
                      CropCase{"BeyondAnyImage", Rect(-1e20f, 0, 2, 2), -(1 << 30), 0},
                      CropCase{"FractionalOriginRoundsDown", Rect(1.5f, -0.5f, 2, 2), 1, -1}),
    [](const ::testing::TestParamInfo<CropCase>& info) { return info.param.name; });

TEST(ImageCutRefusals, UnusableRectanglesGiveAnEmptyImage) {
    const Image source = cropSource();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Rect rect : {Rect(1, 1, 0, 2), Rect(1, 1, 2, -1), Rect(nan, 0, 2, 2), Rect(0, nan, 2, 2),
                            Rect(0, 0, Image::MAX_SIDE + 1, 1)}) {
        EXPECT_TRUE(vv_imageCut(source, rect).empty())
            << rect.origin.x << ", " << rect.origin.y << " " << rect.size.width << " x " << rect.size.height;
    }
    EXPECT_TRUE(vv_imageCut(Image(), Rect(0, 0, 2, 2)).empty());
}

TEST(ImageCutAndScale, ScalesTheCrop) {
    const Image source = noise(40, 30);
    const Image made = vv_imageCutAndScale(source, Rect(5, 3, 30, 20), Size(8, 6));
    EXPECT_EQ(made.getPixels(),
              vv_imageScale(vv_imageCut(source, Rect(5, 3, 30, 20)), Size(8, 6)).getPixels());
    EXPECT_EQ(made.getWidth(), 8);
}

}  // namespace
