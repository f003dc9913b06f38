// A colour matrix: the texel stage a draw can run through instead of the vertex colour. A texel's
// colour becomes M · (r, g, b) and its alpha alpha · a. Premultiplied texels take the same matrix
// (it is linear) with their colour kept at most their alpha.
//
// Renderer::setColorMatrix turns the stage on; ColorMatrixTextureCache keeps the filtered copies the
// CPU path draws from. Limits: values are clamped to 0..255 after the matrix; a NaN counts as 0.
#pragma once

#include <array>

#include "engine/base/Color.h"
#include "engine/render/Image.h"

namespace engine {

struct ColorMatrix {
    using Rgb = std::array<float, 9>;  // row-major: r' = rgb[0] r + rgb[1] g + rgb[2] b, and so on
    static constexpr Rgb IDENTITY_RGB = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    Rgb rgb = IDENTITY_RGB;
    float alpha = 1;  // multiplies the texel's alpha; 0..1

    bool operator==(const ColorMatrix&) const = default;
};

// The colour through the matrix's colour part; alpha unchanged. With premultiplied = true the
// colour is premultiplied and stays at most its alpha.
Color4B transformColor(Color4B colour, const ColorMatrix::Rgb& rgb, bool premultiplied);

// The width x height rectangle at (x, y) of the image (top-left origin) with every pixel through
// transformColor; an empty image when the rectangle is empty or not inside the image.
Image transformImage(const Image& source, int x, int y, int width, int height, const ColorMatrix::Rgb& rgb,
                     bool premultiplied);

}  // namespace engine
