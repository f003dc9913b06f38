#include "engine/backend/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <string>

#include "engine/render/ImageHeader.h"

namespace engine {

namespace {

// An SDL_RWops that appends what is written to a byte vector (SDL has no growable memory stream).
struct VectorStream {
    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(bytes(rw).size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? position(rw) : size(rw);
        if (base + offset < 0) return -1;
        position(rw) = base + offset;
        return position(rw);
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto& out = bytes(rw);
        std::size_t n = size * count;
        std::size_t at = static_cast<std::size_t>(position(rw));
        if (out.size() < at + n) out.resize(at + n);
        std::memcpy(out.data() + at, data, n);
        position(rw) += static_cast<Sint64>(n);
        return count;
    }
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
    static std::vector<std::uint8_t>& bytes(SDL_RWops* rw) {
        return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    }
    static Sint64& position(SDL_RWops* rw) { return *static_cast<Sint64*>(rw->hidden.unknown.data2); }
};

// A plain 8-bit RGBA PNG (ImageHeader::plainRgba8) straight into the image's pixels through libpng's
// simplified reader: no intermediate surfaces. False (image unchanged) when libpng refuses it.
bool decodePlainPng(const std::vector<std::uint8_t>& bytes, Image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (!Image::isValidSize(png.width, png.height)) {
        png_image_free(&png);
        error = "image too large";
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    image = Image(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels));
    return !image.empty();
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageCodec::~SdlImageCodec() {
    IMG_Quit();
}

bool SdlImageCodec::decode(const std::vector<std::uint8_t>& bytes, Image& image, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "no data";
        return false;
    }
    // Checked before SDL2_image sees the data: it would decode a dozen other formats, and allocate
    // whatever size a header declares.
    const ImageHeader header = readImageHeader(bytes);
    if (header.format == ImageFormat::Unknown) {
        error = "not a PNG or JPEG image";
        return false;
    }
    if (!Image::isValidSize(header.width, header.height)) {
        error = "declared size " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " is empty or beyond the image limits";
        return false;
    }
    // SDL2_image's PNG reader ignores short reads: a chunk running past the end of the data has libpng
    // read the same stale bytes for ever. A PNG is only handed on when its chunks run whole to IEND.
    if (header.format == ImageFormat::Png && !header.chunksWhole) {
        error = "the PNG is cut short or its chunks are garbled";
        return false;
    }
    if (header.format == ImageFormat::Png && header.plainRgba8 && decodePlainPng(bytes, image, error))
        return true;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        error = SDL_GetError();
        return false;
    }
    // The loader of the one format (IMG_Load_RW would go by each format's own detection).
    SDL_Surface* loaded = header.format == ImageFormat::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    if (!Image::isValidSize(rgba->w, rgba->h)) {
        error = "image too large";
        SDL_FreeSurface(rgba);
        return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &pixels[static_cast<std::size_t>(y) * rgba->w * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    image = Image(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlImageCodec::encodePNG(const Image& image, std::vector<std::uint8_t>& bytes, std::string& error) {
    // SDL only reads the pixels here; the cast is for its C signature.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.getPixels().data()), image.getWidth(), image.getHeight(), 32,
        image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bytes.clear();
    Sint64 position = 0;
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        SDL_FreeSurface(surface);
        error = SDL_GetError();
        return false;
    }
    out->type = SDL_RWOPS_UNKNOWN;
    out->size = VectorStream::size;
    out->seek = VectorStream::seek;
    out->read = VectorStream::read;
    out->write = VectorStream::write;
    out->close = VectorStream::close;
    out->hidden.unknown.data1 = &bytes;
    out->hidden.unknown.data2 = &position;
    int result = IMG_SavePNG_RW(surface, out, 1);
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
