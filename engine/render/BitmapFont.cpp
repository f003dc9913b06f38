// Loading bitmap fonts and their pages, cached by path; see BitmapFont.h.
#include "engine/render/BitmapFont.h"

#include <filesystem>

#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

std::map<std::string, RefPtr<BitmapFont>, std::less<>>& fontCache() {
    static std::map<std::string, RefPtr<BitmapFont>, std::less<>> cache;
    return cache;
}

// Edges may touch the page border: a glyph 10 wide at x 246 fits a page 256 wide, at x 247 it does
// not.
bool insidePage(const Rect& rect, const Texture2D& page) {
    return rect.origin.x >= 0 && rect.origin.y >= 0 &&
           rect.origin.x + rect.size.width <= static_cast<float>(page.getPixelsWide()) &&
           rect.origin.y + rect.size.height <= static_cast<float>(page.getPixelsHigh());
}

}  // namespace

// A font enters the cache only after parse succeeds, so a refused file is read and parsed again on
// each call; logOnce keeps that from repeating the message.
BitmapFont* BitmapFont::load(const std::string& fntFile) {
    std::string path = FileUtils::getInstance().fullPathForFilename(fntFile);
    if (path.empty()) {
        logOnce("bitmap font \"%s\" not found", fntFile.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    RefPtr<BitmapFont> font(createAutoreleased<BitmapFont>());
    std::string directory = std::filesystem::path(path).parent_path().string();
    if (!font->parse(text, directory, fntFile)) return nullptr;
    cache[path] = font;
    return font.get();
}

// Drops the cache's own references; a font still held by a RefPtr elsewhere lives on, while the
// next load reads the file anew.
void BitmapFont::purgeCache() {
    fontCache().clear();
}

bool BitmapFont::parse(std::string_view text, const std::string& directory,
                       const std::string& nameForMessages) {
    std::string error;
    std::optional<BitmapFontFile> file = BitmapFontFile::read(text, error);
    if (!file) {
        logOnce("bitmap font \"%s\" is refused: %s", nameForMessages.c_str(), error.c_str());
        return false;
    }
    // Sized by the highest id, not by the number of pages: ids 0 and 2 give three slots, with slot
    // 1 left null. rbegin is valid because read refuses a file without pages.
    const int pageCount = file->pages.rbegin()->first + 1;
    std::vector<RefPtr<Texture2D>> pages(static_cast<std::size_t>(pageCount));
    for (const auto& [id, pageFile] : file->pages) {
        std::string pagePath = (std::filesystem::path(directory) / pageFile.file).string();
        Texture2D* page = TextureCache::getInstance().addImage(pagePath);
        if (!page) {
            logOnce("bitmap font \"%s\" is refused: line %d: \"page\" %d \"%s\" cannot be loaded",
                    nameForMessages.c_str(), pageFile.line, id, pageFile.file.c_str());
            return false;
        }
        pages[static_cast<std::size_t>(id)] = page;
    }
    for (const BitmapFontFile::Glyph& glyph : file->glyphs) {
        // The slot cannot be null: read has checked that the glyph's page is declared, and the
        // loop above has loaded each declared page.
        const Texture2D& page = *pages[static_cast<std::size_t>(glyph.glyph.page)];
        if (!insidePage(glyph.glyph.rect, page)) {
            logOnce("bitmap font \"%s\" is refused: line %d: \"char\" %u lies outside page %d (%d x %d)",
                    nameForMessages.c_str(), glyph.line, static_cast<unsigned>(glyph.id), glyph.glyph.page,
                    page.getPixelsWide(), page.getPixelsHigh());
            return false;
        }
    }
    // Members change only from here on, after the last check, so a failed parse leaves the font as
    // it was.
    lineHeight_ = file->lineHeight;
    base_ = file->base;
    pages_ = std::move(pages);
    glyphs_.clear();
    for (const BitmapFontFile::Glyph& glyph : file->glyphs) glyphs_[glyph.id] = glyph.glyph;
    kernings_ = std::move(file->kernings);
    return true;
}

const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

// Null for an index out of range and also for a gap in the page ids.
Texture2D* BitmapFont::getPage(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < pages_.size()
               ? pages_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

float BitmapFont::measure(std::u32string_view line) const {
    float width = 0;
    char32_t previous = 0;
    for (char32_t c : line) {
        const BitmapGlyph* g = glyph(c);
        // A character without a glyph adds nothing and leaves previous alone, so its neighbours
        // are kerned as if adjacent. Advances 10 and 12 with kerning -2 give 20, with or without
        // such a character between them.
        if (!g) continue;
        if (previous) width += kerning(previous, c);
        width += g->advance;
        previous = c;
    }
    return width;
}

}  // namespace engine
