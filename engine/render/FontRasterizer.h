// TrueType text rasterising: a platform service (SDL2_ttf in engine/backend/sdl) that labels use to
// measure and draw lines of text. Fonts are named by file path and pixel size; the service opens and
// caches them. Glyphs come out white with coverage in alpha, so a label tints them with its colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // The index of the first file that opens and has a glyph for every character of text; when none
    // has them all, the first that opens; -1 when none opens.
    virtual int chooseFont(const std::vector<std::string>& files, std::u32string_view text) = 0;
    // Distance between baselines of consecutive lines, in pixels; 0 when the font does not open.
    virtual int lineHeight(const std::string& file, int size) = 0;
    // Width of one line of UTF-8 text in pixels.
    virtual float measure(const std::string& file, int size, std::string_view utf8) = 0;
    // One line of UTF-8 text, lineHeight pixels high; empty for empty text or a font that does not open.
    virtual Image renderLine(const std::string& file, int size, std::string_view utf8) = 0;
};

// The rasteriser TrueType labels use; not owned; null (the default) means they show nothing.
void setFontRasterizer(FontRasterizer* rasterizer);
FontRasterizer* getFontRasterizer();

}  // namespace engine
