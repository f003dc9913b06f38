// The desktop image codec (SdlImageCodec, through engine::Image): PNGs of every colour type and JPEGs
// come out as straight RGBA of their size; other formats SDL2_image could read, and headers that declare
// a size beyond Image's limits, are refused with a reason before anything is decoded; a PNG the codec
// writes reads back pixel for pixel. The files are made here: PNGs byte by byte, BMP and JPEG by SDL.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG of the given header; rows are the scanlines without their filter byte (filter 0 is added).
Bytes png(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType,
          const std::vector<Bytes>& rows, const Bytes& palette = {}, const Bytes& transparency = {}) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    if (!palette.empty()) putChunk(out, "PLTE", palette);
    if (!transparency.empty()) putChunk(out, "tRNS", transparency);
    Bytes raw;
    for (const Bytes& row : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

// A 4 x 2 surface (red, green, blue, white on top; black below) written by SDL as BMP or JPEG.
Bytes writtenBySdl(bool jpeg) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    const std::uint32_t top[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};  // ABGR in memory
    for (int x = 0; x < 4; ++x) {
        static_cast<std::uint32_t*>(surface->pixels)[x] = top[x];
        static_cast<std::uint32_t*>(surface->pixels)[surface->pitch / 4 + x] = 0xFF000000u;
    }
    Bytes buffer(4096);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int failed = jpeg ? IMG_SaveJPG_RW(surface, out, 0, 95) : SDL_SaveBMP_RW(surface, out, 0);
    buffer.resize(failed ? 0 : static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return buffer;
}

// The header of a baseline JPEG that declares width x height and holds nothing else.
Bytes jpegHeader(std::uint16_t width, std::uint16_t height) {
    return {0xFF,
            0xD8,
            0xFF,
            0xC0,
            0,
            11,
            8,
            static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width),
            1,
            1,
            0x11,
            0,
            0xFF,
            0xD9};
}

class ImageCodec : public ::testing::Test {
protected:
    void SetUp() override { engine::setImageCodec(&codec_); }
    void TearDown() override { engine::setImageCodec(nullptr); }

    engine::SdlImageCodec codec_;
};

TEST_F(ImageCodec, DecodesPngsOfEveryColourTypeToStraightRgba) {
    using C = engine::Color4B;
    struct Case {
        const char* what;
        Bytes file;
        int width, height;
        C first, last;  // the top-left and bottom-right pixels
    };
    const Bytes palette = {255, 0, 0, 0, 0, 255};
    const Case cases[] = {
        {"RGBA 8",
         png(2, 1, 8, 6, {{10, 20, 30, 40, 50, 60, 70, 80}}),
         2,
         1,
         {10, 20, 30, 40},
         {50, 60, 70, 80}},
        {"RGB 8", png(1, 2, 8, 2, {{1, 2, 3}, {4, 5, 6}}), 1, 2, {1, 2, 3, 255}, {4, 5, 6, 255}},
        {"grey 8", png(2, 1, 8, 0, {{0, 200}}), 2, 1, {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey 1", png(9, 1, 1, 0, {{0x80, 0x80}}), 9, 1, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"grey + alpha 8", png(1, 1, 8, 4, {{100, 7}}), 1, 1, {100, 100, 100, 7}, {100, 100, 100, 7}},
        {"RGBA 16",
         png(1, 1, 16, 6, {{0x12, 0, 0x34, 0, 0x56, 0, 0xFF, 0xFF}}),
         1,
         1,
         {0x12, 0x34, 0x56, 255},
         {0x12, 0x34, 0x56, 255}},
        {"palette 4 with transparency",
         png(2, 1, 4, 3, {{0x01}}, palette, {0x80}),
         2,
         1,
         {255, 0, 0, 0x80},
         {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Image image;
        ASSERT_TRUE(image.initWithEncodedData(c.file));
        ASSERT_EQ(image.getWidth(), c.width);
        ASSERT_EQ(image.getHeight(), c.height);
        EXPECT_EQ(image.getPixels().size(), static_cast<std::size_t>(c.width * c.height * 4));
        const C first = image.pixelAt(0, 0), last = image.pixelAt(c.width - 1, c.height - 1);
        EXPECT_EQ((std::vector<int>{first.r, first.g, first.b, first.a}),
                  (std::vector<int>{c.first.r, c.first.g, c.first.b, c.first.a}));
        EXPECT_EQ((std::vector<int>{last.r, last.g, last.b, last.a}),
                  (std::vector<int>{c.last.r, c.last.g, c.last.b, c.last.a}));
    }
}

TEST_F(ImageCodec, DecodesJpegsToOpaqueRgbaOfTheirSize) {
    const Bytes jpeg = writtenBySdl(true);
    ASSERT_FALSE(jpeg.empty()) << IMG_GetError();
    engine::Image image;
    ASSERT_TRUE(image.initWithEncodedData(jpeg));
    ASSERT_EQ(image.getWidth(), 4);
    ASSERT_EQ(image.getHeight(), 2);
    const engine::Color4B bottom = image.pixelAt(3, 1);
    EXPECT_LT(bottom.r + bottom.g + bottom.b, 60);  // black, give or take the compression
    EXPECT_EQ(bottom.a, 255);
}

// Each would reach SDL2_image's decoders for other formats (its SVG reader leaked on "<svg") or make it
// allocate what the header declares (20000 x 20000 is 1.6 GB as RGBA) before failing on missing data.
TEST_F(ImageCodec, RefusesOtherFormatsAndDeclaredSizesBeyondTheLimitsBeforeDecoding) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" "
        "height=\"4\"/></svg>";
    Bytes cut = png(2, 1, 8, 6, {{10, 20, 30, 40, 50, 60, 70, 80}});
    cut.resize(cut.size() - 20);
    const struct {
        const char* what;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"SVG", Bytes(svg.begin(), svg.end()), "not a PNG or JPEG image"},
        {"BMP", writtenBySdl(false), "not a PNG or JPEG image"},
        {"GIF signature", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a PNG or JPEG image"},
        {"PNG of 20000 x 20000", png(20000, 20000, 8, 6, {}), "declared size 20000 x 20000"},
        {"PNG of 16384 x 8193: sides allowed, too many pixels", png(16384, 8193, 8, 0, {}),
         "declared size 16384 x 8193"},
        {"PNG of 0 x 5", png(0, 5, 8, 0, {}), "declared size 0 x 5"},
        {"PNG cut in its header", Bytes(cut.begin(), cut.begin() + 20), "declared size 0 x 0"},
        {"JPEG of 20000 x 20000", jpegHeader(20000, 20000), "declared size 20000 x 20000"},
        {"JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xD9}, "declared size 0 x 0"},
        {"PNG cut in its data", cut, ""},
        // Found by the fuzzer: a tRNS chunk claiming 134 bytes where 20 are left; SDL2_image ignores the
        // short read and libpng went on reading the same stale bytes for ever.
        {"PNG chunk running past the end",
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
          0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00,
          0x00, 0x3b, 0x96, 0x39, 0x91, 0x00, 0x00, 0x00, 0x86, 0x74, 0x52, 0x4e, 0x53, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x6e, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x42, 0x60, 0x82},
         "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Image image = engine::Image::filled(1, 1, {9, 9, 9, 9});
        std::string error;
        EXPECT_FALSE(codec_.decode(c.file, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.getWidth(), 1);  // unchanged
    }
}

// Whether a PNG's chunks run whole from IHDR through IDAT to IEND, read without decoding anything.
TEST(ImageHeaderChunks, PngChunksCountAsWholeOnlyWhenTheyRunToIendThroughData) {
    const Bytes whole = png(2, 1, 8, 6, {{10, 20, 30, 40, 50, 60, 70, 80}});
    Bytes garbled = whole;
    garbled[garbled.size() - 20] ^= 0x5A;  // inside IDAT's data: the framing still holds
    Bytes noData = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    noData.insert(noData.end(), whole.begin() + 8, whole.begin() + 33);  // IHDR
    putChunk(noData, "IEND", {});
    Bytes longLength = whole;
    longLength[33] = 0x7F;  // the chunk after IHDR claims more bytes than the file has
    const struct {
        const char* what;
        Bytes file;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"garbled data", garbled, true},
        {"cut before IEND", Bytes(whole.begin(), whole.end() - 6), false},
        {"cut in half", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)),
         false},
        {"no IDAT", noData, false},
        {"a length past the end", longLength, false},
        {"JPEG", jpegHeader(4, 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::readImageHeader(c.file).chunksWhole, c.whole);
    }
    EXPECT_EQ(engine::readImageHeader(whole).width, 2);
}

// Only 8-bit RGBA without colour-space, gamma or transparency chunks counts as plain (read straight).
TEST(ImageHeaderChunks, OnlyPlainRgbaOfEightBitsCountsAsPlain) {
    Bytes gamma = png(1, 1, 8, 6, {{1, 2, 3, 4}});
    Bytes withGamma(gamma.begin(), gamma.begin() + 33);  // signature and IHDR
    putChunk(withGamma, "gAMA", {0, 0, 0xB1, 0x8F});
    withGamma.insert(withGamma.end(), gamma.begin() + 33, gamma.end());
    const struct {
        const char* what;
        Bytes file;
        bool plain;
    } cases[] = {
        {"RGBA 8", png(1, 1, 8, 6, {{1, 2, 3, 4}}), true},
        {"RGBA 8 with gamma", withGamma, false},
        {"RGB 8", png(1, 1, 8, 2, {{1, 2, 3}}), false},
        {"RGBA 16", png(1, 1, 16, 6, {{0, 1, 0, 2, 0, 3, 0, 4}}), false},
        {"palette with transparency", png(1, 1, 8, 3, {{0}}, {1, 2, 3}, {9}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::readImageHeader(c.file).plainRgba8, c.plain);
    }
}

TEST_F(ImageCodec, WrittenPngReadsBackPixelForPixel) {
    engine::Image image = engine::Image::filled(3, 2, {1, 2, 3, 4});
    image.setPixel(2, 1, {250, 0, 128, 0});
    Bytes file;
    std::string error;
    ASSERT_TRUE(codec_.encodePNG(image, file, error)) << error;
    engine::Image again;
    ASSERT_TRUE(again.initWithEncodedData(file));
    EXPECT_EQ(again.getWidth(), 3);
    EXPECT_EQ(again.getHeight(), 2);
    EXPECT_EQ(again.getPixels(), image.getPixels());
}

}  // namespace
