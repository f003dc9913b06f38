// The format and declared size of PNG and JPEG data, read from their headers without decoding, so that
// an image codec can refuse other formats and sizes beyond the limits before it allocates anything.
//
// PNG: the signature and the IHDR chunk that must follow it. JPEG: SOI, then marker segments up to the
// first start-of-frame (SOF0-SOF15 other than DHT, JPG and DAC). Depends on nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;  // by the signature alone
    // The declared size; 0 x 0 when the header is cut short or has no frame.
    std::int64_t width = 0, height = 0;
};

ImageHeader readImageHeader(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
