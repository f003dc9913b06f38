// A bitmap font in the AngelCode BMFont text format: a .fnt file ("info", "common", "page", "char",
// "kerning" lines of key=value pairs) and its page images, which lie beside the .fnt file.
//
// Fonts are cached by resolved path. A file without a "common" line, without pages, or whose page
// image cannot be loaded is refused with a logged line; unknown keys and lines are ignored, bad
// numbers read as 0, and glyphs that name a missing page are dropped. Limits: 64 pages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct BitmapGlyph {
    Rect rect;      // in the page, pixels from its top-left corner
    Vec2 offset;    // from the pen position to the glyph's top-left corner, x right, y down
    float advance;  // pen movement after the glyph
    int page;
};

class BitmapFont : public Ref {
public:
    static constexpr int MAX_PAGES = 64;

    // The cached font of a .fnt file; null when it cannot be used.
    static BitmapFont* load(const std::string& fntFile);
    static void purgeCache();

    // Parses .fnt text; page files are looked up in directory. False when the font is unusable.
    bool parse(std::string_view text, const std::string& directory, const std::string& nameForMessages);

    const BitmapGlyph* glyph(char32_t c) const;
    float kerning(char32_t first, char32_t second) const;
    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    Texture2D* getPage(int index) const;
    std::size_t getPageCount() const { return pages_.size(); }
    // Width of one line: advances plus kerning pairs.
    float measure(std::u32string_view line) const;

    BitmapFont() = default;
    bool init() { return true; }

private:
    float lineHeight_ = 0, base_ = 0;
    std::vector<RefPtr<Texture2D>> pages_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
};

}  // namespace engine
