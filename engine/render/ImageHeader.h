// The format and declared size of PNG and JPEG data, read from their headers without decoding, so that
// an image codec can refuse other formats and sizes beyond the limits before it allocates anything.
//
// PNG: the signature and the IHDR chunk that must follow it, and whether the chunks run whole to IEND. JPEG:
// SOI, then marker segments up to the first start-of-frame (SOF0-SOF15 other than DHT, JPG and DAC). Depends
// on nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;  // by the signature alone
    // The declared size; 0 x 0 when the header is cut short or has no frame.
    std::int64_t width = 0, height = 0;
    // PNG only: the chunks run whole from IHDR through at least one IDAT to IEND (their contents and
    // checksums are not looked at), so the file is not cut short or garbled in its framing.
    bool chunksWhole = false;
    // PNG only: 8-bit RGBA with no colour-space, gamma or transparency chunk, so that its bytes are the
    // straight RGBA pixels as they stand.
    bool plainRgba8 = false;
};

ImageHeader readImageHeader(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
