// vv_imageSaveToFile: libjpeg compresses into memory (3 components, RGB, default settings, quality 90,
// baseline forced, rows top to bottom); the engine's writer then replaces the file atomically, so a
// failed save never leaves half a picture behind. And vv_imageToJpg, which encodes nothing.
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
#include <jerror.h>  // after jpeglib.h, which it builds on
// clang-format on

#include <array>
#include <csetjmp>
#include <memory>
#include <new>
#include <vector>

#include "Classes/vvos/Snapshot.h"
#include "engine/services/FileUtils.h"
#include "framework/util/Log.h"

namespace {

constexpr int kJpegQuality = 90;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to compress().
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A destination that collects the compressed bytes in a vector, a chunk at a time. Running out of memory
// becomes libjpeg's own out-of-memory error, raised outside the catch block.
struct VectorDestination {
    jpeg_destination_mgr base;
    std::vector<unsigned char>* bytes;
    std::array<unsigned char, 16384> chunk;

    static VectorDestination& of(j_compress_ptr info) {
        return *reinterpret_cast<VectorDestination*>(info->dest);
    }

    // Appends the first `used` bytes of the chunk; false when there is no memory for them.
    bool keep(std::size_t used) {
        try {
            bytes->insert(bytes->end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(used));
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    static void start(j_compress_ptr info) {
        VectorDestination& self = of(info);
        self.base.next_output_byte = self.chunk.data();
        self.base.free_in_buffer = self.chunk.size();
    }
    static boolean flushChunk(j_compress_ptr info) {
        VectorDestination& self = of(info);
        if (!self.keep(self.chunk.size())) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
        start(info);
        return TRUE;
    }
    static void finish(j_compress_ptr info) {
        VectorDestination& self = of(info);
        if (!self.keep(self.chunk.size() - self.base.free_in_buffer)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    }
};

// Compresses rgb (height rows of width * 3 bytes) into destination; false with the reason in
// errors.message. No object with a destructor lives in this frame, so the jump out of libjpeg skips
// nothing.
bool compress(const unsigned char* rgb, int width, int height, VectorDestination& destination,
              ErrorManager& errors) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.base.init_destination = VectorDestination::start;
    destination.base.empty_output_buffer = VectorDestination::flushChunk;
    destination.base.term_destination = VectorDestination::finish;
    info.dest = &destination.base;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool vv_imageSaveToFile(const engine::Image& image, const std::string& path) {
    if (image.empty()) {
        __VVUTF8LOG2("vv_imageSaveToFile: no picture to save as %s\n", path.c_str());
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(image.getWidth()) * image.getHeight();
    std::unique_ptr<unsigned char[]> rgb(new (std::nothrow) unsigned char[pixels * 3]);
    if (!rgb) {
        __VVUTF8LOG2("vv_imageSaveToFile: no memory for a %dx%d picture\n", image.getWidth(),
                     image.getHeight());
        return false;
    }
    const std::vector<std::uint8_t>& rgba = image.getPixels();
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    std::vector<unsigned char> bytes;
    auto destination = std::make_unique<VectorDestination>();
    destination->bytes = &bytes;
    ErrorManager errors{};
    if (!compress(rgb.get(), image.getWidth(), image.getHeight(), *destination, errors)) {
        __VVUTF8LOG2("vv_imageSaveToFile: JPEG compression failed: %s\n", errors.message);
        return false;
    }
    return engine::FileUtils::getInstance().writeDataToFile(bytes, path);
}

std::vector<unsigned char> vv_imageToJpg(const engine::Image&) {
    return {};
}
