/*
 * Rasterises UTF-8 text lines to RGBA images through SDL_ttf. The public calls get their font from
 * open, which caches it in fonts_ by file and clamped size. When SDL_ttf did not start, open gives
 * null and the callers answer with an empty result: -1, 0 or an empty image.
 */
#include "engine/backend/sdl/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/services/Log.h"

namespace engine {

SdlFontRasterizer::SdlFontRasterizer() : ready_(TTF_Init() == 0) {
    if (!ready_) logMessage("TrueType text is off: %s", TTF_GetError());
}

// The fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only to
// match a TTF_Init that succeeded.
SdlFontRasterizer::~SdlFontRasterizer() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* SdlFontRasterizer::open(const std::string& file, int size) {
    if (!ready_) return nullptr;
    // Clamped before the key is built, so that sizes 600 and 512 share one entry.
    size = std::clamp(size, 1, MAX_SIZE);
    auto key = std::make_pair(file, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) logMessage("cannot open font \"%s\": %s", file.c_str(), TTF_GetError());
    // A failure is stored as null too: the next request finds it and neither touches the disk nor
    // logs again.
    fonts_[key] = font;
    return font;
}

// Gives the index of the first font with a glyph for each character, control characters aside.
// Failing that, the first font that opens; -1 when none does.
int SdlFontRasterizer::chooseFont(const std::vector<std::string>& files, std::u32string_view text) {
    int firstOpen = -1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        TTF_Font* font = open(files[i], 16);
        if (!font) continue;
        if (firstOpen < 0) firstOpen = static_cast<int>(i);
        bool all = std::all_of(text.begin(), text.end(), [font](char32_t c) {
            return c < 0x20 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
        });
        if (all) return static_cast<int>(i);
    }
    return firstOpen;
}

int SdlFontRasterizer::lineHeight(const std::string& file, int size) {
    TTF_Font* font = open(file, size);
    return font ? TTF_FontLineSkip(font) : 0;
}

float SdlFontRasterizer::measure(const std::string& file, int size, std::string_view utf8) {
    TTF_Font* font = open(file, size);
    if (!font || utf8.empty()) return 0;
    std::string text(utf8);  // SDL_ttf wants a terminated string
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

Image SdlFontRasterizer::renderLine(const std::string& file, int size, std::string_view utf8) {
    TTF_Font* font = open(file, size);
    if (!font || utf8.empty()) return {};
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        logMessage("cannot render text: %s", TTF_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    // Pixels beyond the image limit are cropped, not scaled.
    int width = std::min(rgba->w, Image::MAX_SIDE);
    int height = std::max(1, TTF_FontLineSkip(font));
    Image line = Image::filled(width, height, {255, 255, 255, 0});
    // Rows below the line skip are cut off; if the surface is shorter, the remaining rows stay
    // transparent white.
    int rows = std::min(rgba->h, height);
    for (int y = 0; y < rows; ++y) {
        std::memcpy(
            &line.pixels()[static_cast<std::size_t>(y) * width * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    return line;
}

}  // namespace engine
