// libFuzzer target for image decoding through the desktop's image codec (engine::Image on
// SdlImageCodec, as every texture file is read). SDL2_image, libpng and libjpeg are the system's
// libraries and not instrumented, so what the fuzzer sees and checks is our side: the size limits, the
// conversion of whatever surface comes out to RGBA, and the PNG encoder's memory stream. A decoded image
// must be within Image::MAX_SIDE with four bytes per pixel, and must come back pixel for pixel through
// the codec's PNG encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Image.h"
#include "tools/fuzz/FuzzSupport.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::SdlImageCodec codec;
    static const bool ready = (engine::setImageCodec(&codec), true);
    (void)ready;

    engine::Image image;
    if (!image.initWithEncodedData(std::vector<std::uint8_t>(data, data + size))) {
        check(image.empty());
        return 0;
    }
    const int width = image.getWidth(), height = image.getHeight();
    check(width >= 1 && width <= engine::Image::MAX_SIDE && height >= 1 && height <= engine::Image::MAX_SIDE);
    check(image.getPixels().size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);

    std::vector<std::uint8_t> png;
    std::string error;
    check(codec.encodePNG(image, png, error));
    engine::Image again;
    check(again.initWithEncodedData(png));
    check(again.getWidth() == width && again.getHeight() == height && again.getPixels() == image.getPixels());
    return 0;
}
