// Reads a JPEG file back with libjpeg for the tests of the screenshots the platforms save: its size,
// component count and pixels as RGBA (alpha 255). An unreadable or broken file gives an empty image.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace jpeg_test {

struct Decoded {
    engine::Image image;
    int components = 0;
    bool progressive = false;
};

namespace detail {

struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

inline void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

// The decoding itself, in a frame without destructors (the error path jumps out of libjpeg).
inline bool decodeInto(std::FILE* file, std::vector<std::uint8_t>& rgb, int& width, int& height,
                       int& components, bool& progressive) {
    jpeg_decompress_struct info;
    Errors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    components = info.num_components;
    progressive = info.progressive_mode != 0;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace detail

inline Decoded decodeJpeg(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    Decoded decoded;
    const bool ok = detail::decodeInto(file, rgb, width, height, decoded.components, decoded.progressive);
    std::fclose(file);
    if (!ok) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = rgb[i * 3 + c];
    }
    decoded.image = engine::Image(width, height, std::move(rgba));
    return decoded;
}

}  // namespace jpeg_test
