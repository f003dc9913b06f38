// A bitmap font in the AngelCode BMFont text format: a .fnt file ("info", "common", "page", "char",
// "kerning" lines of key=value pairs) and its page images, which lie beside the .fnt file.
//
// Fonts are cached by resolved path. A file that BitmapFontFile refuses (a malformed field, no "common"
// or "page" line, the XML or binary variant), whose page image cannot be loaded, or with a glyph outside
// its page image is refused with a logged line naming the file and, where it applies, the line and
// field (each distinct line once per process: labels ask for their font again and again). Unknown keys
// and lines are ignored. Limits: 64 pages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BitmapFontFile.h"
#include "engine/render/Texture2D.h"

namespace engine {

class BitmapFont : public Ref {
public:
    static constexpr int MAX_PAGES = BitmapFontFile::MAX_PAGES;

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
