/*
 * Puts pixels through a 3x3 colour matrix on the CPU. transformImage checks the rectangle, then
 * walks it row by row, handing each pixel to transformColor, which clamps and rounds the three
 * results with toChannel. The source is only read; the result is a new tightly packed image.
 */
#include "engine/render/ColorMatrix.h"

#include <cstdint>

namespace engine {

namespace {

// Rounds into 0..limit; NaN gives 0.
std::uint8_t toChannel(float v, float limit) {
    // Written as a negated test because comparisons with NaN are false, so NaN returns here
    // instead of reaching the integer cast.
    if (!(v > 0)) return 0;
    if (v >= limit) return static_cast<std::uint8_t>(limit);
    return static_cast<std::uint8_t>(v + 0.5f);
}

}  // namespace

Color4B transformColor(Color4B c, const ColorMatrix::Rgb& m, bool premultiplied) {
    const float r = c.r, g = c.g, b = c.b;
    // A premultiplied colour may not exceed its alpha: with alpha 100, a red of 180 becomes 100.
    const float limit = premultiplied ? c.a : 255.0f;
    return {toChannel(m[0] * r + m[1] * g + m[2] * b, limit),
            toChannel(m[3] * r + m[4] * g + m[5] * b, limit),
            toChannel(m[6] * r + m[7] * g + m[8] * b, limit), c.a};
}

Image transformImage(const Image& source, int x, int y, int width, int height, const ColorMatrix::Rgb& rgb,
                     bool premultiplied) {
    // Subtracting the size, instead of adding it to x or y, keeps large arguments from overflowing
    // int.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > source.getWidth() - width ||
        y > source.getHeight() - height)
        return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const std::vector<std::uint8_t>& in = source.getPixels();
    const std::size_t sourceRow = static_cast<std::size_t>(source.getWidth()) * 4;
    std::size_t o = 0;
    for (int row = 0; row < height; ++row) {
        std::size_t i = (static_cast<std::size_t>(y) + row) * sourceRow + static_cast<std::size_t>(x) * 4;
        for (int column = 0; column < width; ++column, i += 4, o += 4) {
            const Color4B c = transformColor({in[i], in[i + 1], in[i + 2], in[i + 3]}, rgb, premultiplied);
            pixels[o] = c.r;
            pixels[o + 1] = c.g;
            pixels[o + 2] = c.b;
            pixels[o + 3] = c.a;
        }
    }
    return Image(width, height, std::move(pixels));
}

}  // namespace engine
