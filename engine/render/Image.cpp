// Images: RGBA pixels, decoded and encoded through the installed codec; see Image.h.
#include "engine/render/Image.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// Looked up on each decode and save, so a newly installed codec takes effect at once for existing
// images too.
ImageCodec* installedCodec = nullptr;
}  // namespace

bool Image::isValidSize(std::int64_t width, std::int64_t height) {
    // The sides are tested before the product, which is then at most 2^28 and cannot overflow.
    // 16384 x 4096 is exactly 2^26 and passes; 16384 x 4097 does not.
    return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE && width * height <= MAX_PIXELS;
}

void setImageCodec(ImageCodec* codec) {
    installedCodec = codec;
}
ImageCodec* getImageCodec() {
    return installedCodec;
}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba) {
    // Returning early keeps the zero default size, which is what empty() tests. A 2 x 3 image
    // needs exactly 24 bytes.
    if (!isValidSize(width, height) || rgba.size() != static_cast<std::size_t>(width) * height * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

Image Image::filled(int width, int height, Color4B color) {
    // Tested before allocating, so an oversized request costs no memory.
    if (!isValidSize(width, height)) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = color.a;
    }
    return Image(width, height, std::move(rgba));
}

bool Image::initWithFile(const std::string& path) {
    std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile(path);
    // No data ends the load before the decoder runs, without a message from here.
    if (bytes.empty()) return false;
    std::string why;
    if (!decode(bytes, why)) {
        logOnce("\"%s\" is not a readable image: %s", path.c_str(),
                why.c_str());  // asked for again and again
        return false;
    }
    return true;
}

bool Image::initWithEncodedData(const std::vector<std::uint8_t>& bytes) {
    std::string why;
    if (!decode(bytes, why)) {
        logMessage("image decoding failed: %s", why.c_str());
        return false;
    }
    return true;
}

bool Image::decode(const std::vector<std::uint8_t>& bytes, std::string& why) {
    if (!installedCodec) {
        why = "no image codec installed";
        return false;
    }
    // Decoding goes into a temporary that is moved in only on success, which is how a failure
    // leaves the current image intact.
    Image decoded;
    std::string error;
    // A codec that reports success but delivers an empty image also counts as failed.
    if (!installedCodec->decode(bytes, decoded, error) || decoded.empty()) {
        why = error.empty() ? "unknown format" : error;
        return false;
    }
    *this = std::move(decoded);
    return true;
}

bool Image::saveToPNG(const std::string& path) const {
    if (empty()) {
        logMessage("not saving an empty image to \"%s\"", path.c_str());
        return false;
    }
    if (!installedCodec) {
        logMessage("no image codec installed; cannot save \"%s\"", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Encoding into memory first means a failure here never touches the file.
    if (!installedCodec->encodePNG(*this, bytes, error)) {
        logMessage("PNG encoding of \"%s\" failed: %s", path.c_str(), error.c_str());
        return false;
    }
    return FileUtils::getInstance().writeDataToFile(bytes, path);
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are packed without padding: at width 10, pixel (2, 3) starts at byte (30 + 2) * 4 =
    // 128.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    // Writes outside the image are ignored. The test guards the index only while pixels_ holds
    // width * height * 4 bytes, so code using pixels() must not resize it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace engine
