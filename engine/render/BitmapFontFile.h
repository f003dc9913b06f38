// Reading a bitmap font's .fnt file (AngelCode BMFont text format) into plain data, with every field the
// engine uses checked.
//
// A line is a tag and key=value pairs; values may be "quoted" and contain spaces. The lines read and
// their fields, each required: "common" lineHeight (positive) and base; "page" id (0..MAX_PAGES-1, once
// each) and file; "char" id (a code point, or -1 for BMFont's invalid-character glyph, which is skipped),
// x, y, width, height (not negative), xoffset, yoffset, xadvance and page (one of the declared pages);
// "kerning" first, second (code points) and amount. A number must be a whole decimal int and nothing
// else. Other tags and keys are ignored. The XML and binary variants of the format are recognised and
// refused with their own message. Checking glyph rectangles against the page images is the loader's job
// (BitmapFont). Depends on nothing but the standard library and engine geometry.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct BitmapGlyph {
    Rect rect;      // in the page, pixels from its top-left corner
    Vec2 offset;    // from the pen position to the glyph's top-left corner, x right, y down
    float advance;  // pen movement after the glyph
    int page;
};

struct BitmapFontFile {
    static constexpr int MAX_PAGES = 64;

    struct Page {
        std::string file;  // as written, relative to the .fnt file
        int line;          // 1-based, for messages
    };
    struct Glyph {
        char32_t id;
        BitmapGlyph glyph;
        int line;  // 1-based, for messages
    };

    float lineHeight = 0, base = 0;
    std::map<int, Page> pages;  // by page id
    std::vector<Glyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kernings;

    // The font described by text, or nothing with error set to what is wrong, e.g.
    // "line 4: \"char\" field \"y\" is not a whole number (\"zz\")".
    static std::optional<BitmapFontFile> read(std::string_view text, std::string& error);
};

}  // namespace engine
