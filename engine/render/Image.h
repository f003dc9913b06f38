// An RGBA image in memory (straight alpha, first row at the top): made from raw pixels, loaded from
// PNG or JPEG through the installed ImageCodec, saved as PNG.
//
// Depends on: ImageCodec (the SDL backend installs one; without it loading and saving fail with a
// logged message), FileUtils for finding, reading and writing files. Limits: sides up to 16384 pixels
// and at most 2^26 pixels (256 MiB of RGBA), so that a small forged file cannot claim gigabytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Image {
public:
    static constexpr int MAX_SIDE = 16384;
    static constexpr std::int64_t MAX_PIXELS = std::int64_t{1} << 26;

    // Whether an image of that size is within the limits (and not empty).
    static bool isValidSize(std::int64_t width, std::int64_t height);

    Image() = default;
    // Pixels must hold width * height * 4 bytes; anything else (or a bad size) leaves the image empty.
    Image(int width, int height, std::vector<std::uint8_t> rgba);
    // An image of one colour.
    static Image filled(int width, int height, Color4B color);

    // Loads a PNG or JPEG file found through FileUtils; false (image unchanged) on failure, logged once
    // per file however often it is asked for.
    bool initWithFile(const std::string& path);
    // Decodes PNG or JPEG bytes; false (image unchanged) on failure.
    bool initWithEncodedData(const std::vector<std::uint8_t>& bytes);
    // Writes a PNG file atomically (FileUtils); false on failure.
    bool saveToPNG(const std::string& path) const;

    bool empty() const { return width_ == 0 || height_ == 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    // The pixel at (x, y), top-left origin; transparent black outside the image.
    Color4B pixelAt(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

private:
    // Decodes through the installed codec; false with why set (image unchanged) on failure.
    bool decode(const std::vector<std::uint8_t>& bytes, std::string& why);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Decoding and encoding of image files: a platform service (SDL2_image in engine/backend/sdl).
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Decodes PNG or JPEG bytes into straight-alpha RGBA; false with a reason in `error` on failure,
    // also for other formats and for images beyond Image's limits.
    virtual bool decode(const std::vector<std::uint8_t>& bytes, Image& image, std::string& error) = 0;
    virtual bool encodePNG(const Image& image, std::vector<std::uint8_t>& bytes, std::string& error) = 0;
    // Called by a worker thread that decoded and is about to end: frees what the codec's library
    // keeps per thread. decode is safe on several threads at once.
    virtual void endWorkerThread() {}
};

// The codec images use; not owned; null (the default) means images can only come from raw pixels.
void setImageCodec(ImageCodec* codec);
ImageCodec* getImageCodec();

}  // namespace engine
