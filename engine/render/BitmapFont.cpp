#include "engine/render/BitmapFont.h"

#include <charconv>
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

// One line of the format: a tag and key=value pairs; values may be "quoted" and contain spaces.
struct FntLine {
    std::string_view tag;
    std::map<std::string_view, std::string_view> values;

    int number(std::string_view key) const {
        auto it = values.find(key);
        int value = 0;
        if (it != values.end())
            std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
        return value;
    }
    std::string_view text(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string_view() : it->second;
    }
};

FntLine parseLine(std::string_view line) {
    FntLine out;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpaces();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    out.tag = line.substr(start, i - start);
    while (true) {
        skipSpaces();
        if (i >= line.size()) break;
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string_view key = line.substr(start, i - start);
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) close = line.size();
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(start, i - start);
            }
        }
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

}  // namespace

BitmapFont* BitmapFont::load(const std::string& fntFile) {
    std::string path = FileUtils::getInstance().fullPathForFilename(fntFile);
    if (path.empty()) {
        logMessage("bitmap font \"%s\" not found", fntFile.c_str());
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

void BitmapFont::purgeCache() {
    fontCache().clear();
}

bool BitmapFont::parse(std::string_view text, const std::string& directory,
                       const std::string& nameForMessages) {
    bool sawCommon = false;
    std::map<int, std::string> pageFiles;
    std::vector<std::pair<char32_t, BitmapGlyph>> glyphs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        FntLine line = parseLine(text.substr(start, end - start));
        start = end + 1;
        if (line.tag == "common") {
            sawCommon = true;
            lineHeight_ = static_cast<float>(line.number("lineHeight"));
            base_ = static_cast<float>(line.number("base"));
        } else if (line.tag == "page") {
            int id = line.number("id");
            if (id >= 0 && id < MAX_PAGES) pageFiles[id] = std::string(line.text("file"));
        } else if (line.tag == "char") {
            int id = line.number("id");
            if (id < 0 || id > 0x10FFFF) continue;
            BitmapGlyph g;
            g.rect = Rect(static_cast<float>(line.number("x")), static_cast<float>(line.number("y")),
                          static_cast<float>(std::max(0, line.number("width"))),
                          static_cast<float>(std::max(0, line.number("height"))));
            g.offset =
                Vec2(static_cast<float>(line.number("xoffset")), static_cast<float>(line.number("yoffset")));
            g.advance = static_cast<float>(line.number("xadvance"));
            g.page = line.number("page");
            glyphs.emplace_back(static_cast<char32_t>(id), g);
        } else if (line.tag == "kerning") {
            int first = line.number("first"), second = line.number("second");
            if (first >= 0 && second >= 0) {
                kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                    static_cast<float>(line.number("amount"));
            }
        }
    }
    if (!sawCommon || pageFiles.empty()) {
        logMessage("bitmap font \"%s\" has no %s", nameForMessages.c_str(),
                   sawCommon ? "pages" : "\"common\" line");
        return false;
    }
    int pageCount = pageFiles.rbegin()->first + 1;
    pages_.assign(static_cast<std::size_t>(pageCount), RefPtr<Texture2D>());
    for (const auto& [id, file] : pageFiles) {
        std::string pagePath = (std::filesystem::path(directory) / file).string();
        Texture2D* page = file.empty() ? nullptr : TextureCache::getInstance().addImage(pagePath);
        if (!page) {
            logMessage("bitmap font \"%s\": page %d \"%s\" cannot be loaded", nameForMessages.c_str(), id,
                       file.c_str());
            return false;
        }
        pages_[static_cast<std::size_t>(id)] = page;
    }
    for (auto& [id, g] : glyphs) {
        if (g.page >= 0 && g.page < pageCount && pages_[static_cast<std::size_t>(g.page)]) glyphs_[id] = g;
    }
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
        if (!g) continue;
        if (previous) width += kerning(previous, c);
        width += g->advance;
        previous = c;
    }
    return width;
}

}  // namespace engine
