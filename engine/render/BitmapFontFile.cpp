// Reading and checking .fnt text; see BitmapFontFile.h.
#include "engine/render/BitmapFontFile.h"

#include <charconv>
#include <climits>

namespace engine {

namespace {

constexpr int kMaxCodePoint = 0x10FFFF;
constexpr int kInvalidCharGlyph = -1;  // BMFont's optional glyph for characters the font lacks
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line of the format: a tag and key=value pairs.
struct FntLine {
    // These are views into the text handed to read, so a line must not outlive it; the page file
    // name is copied into a std::string for that reason.
    std::string_view tag;
    std::map<std::string_view, std::string_view> values;
    bool unterminatedQuote = false;
};

// Splits at blanks except inside quotes: page id=0 file="my font.png" gives the tag page, id 0 and
// file my font.png. A repeated key keeps its last value.
FntLine parseLine(std::string_view line) {
    FntLine out;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && isSpace(line[i])) ++i;
    };
    // Stops at a blank, and for keys also at '='. Values run past it, so a=b=c is the key a with
    // the value b=c.
    auto word = [&](bool stopAtEquals) {
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]) && !(stopAtEquals && line[i] == '=')) ++i;
        return line.substr(start, i - start);
    };
    skipSpaces();
    out.tag = word(false);
    while (true) {
        skipSpaces();
        if (i >= line.size()) break;
        std::string_view key = word(true);
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    out.unterminatedQuote = true;
                    // The rest of the line becomes the value, and i then ends one past the line's
                    // size, which the bounds checks here allow for.
                    close = line.size();
                }
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                value = word(false);
            }
        }
        // A key without '=' is stored with an empty value, which number and text refuse if they
        // ask for it. A stray '=' is dropped, but it has been consumed, so the loop still moves
        // on.
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

// Reads the fields of one line; the first problem is kept in error (with the line and tag) and later
// reads return 0 or "".
class FieldReader {
public:
    FieldReader(const FntLine& line, int lineNumber, std::string& error)
        : line_(line), lineNumber_(lineNumber), error_(error) {
        // Checked before the tag is looked at, so an open quote refuses the file even on a line
        // that would otherwise be ignored.
        if (line.unterminatedQuote) fail("has a quoted value without its closing quote");
    }

    int number(std::string_view key, int low = INT_MIN, int high = INT_MAX) {
        std::optional<std::string_view> value = find(key);
        if (!value) return 0;
        int number = 0;
        auto [end, problem] = std::from_chars(value->data(), value->data() + value->size(), number);
        // from_chars stops at the first character that does not fit, so comparing the end catches
        // 12px; an empty value and one too large for int fail as well.
        if (value->empty() || problem != std::errc() || end != value->data() + value->size()) {
            fail("field \"" + std::string(key) + "\" is not a whole number (\"" + std::string(*value) +
                 "\")");
            return 0;
        }
        if (number < low || number > high) {
            fail("field \"" + std::string(key) + "\" is " + std::to_string(number) + "; it must be " +
                 (high == INT_MAX ? "at least " + std::to_string(low)
                                  : "within " + std::to_string(low) + ".." + std::to_string(high)));
            return 0;
        }
        return number;
    }

    std::string_view text(std::string_view key) {
        std::optional<std::string_view> value = find(key);
        if (value && value->empty()) fail("field \"" + std::string(key) + "\" is empty");
        return value.value_or(std::string_view());
    }

    void fail(const std::string& what) {
        if (error_.empty())
            error_ = "line " + std::to_string(lineNumber_) + ": \"" + std::string(line_.tag) + "\" " + what;
    }

    bool failed() const { return !error_.empty(); }

private:
    // After a failure nothing more is looked up, which lets callers read all fields of a line in a
    // row and test failed once afterwards.
    std::optional<std::string_view> find(std::string_view key) {
        if (failed()) return std::nullopt;
        auto it = line_.values.find(key);
        if (it == line_.values.end()) {
            fail("has no field \"" + std::string(key) + "\"");
            return std::nullopt;
        }
        return it->second;
    }

    const FntLine& line_;
    int lineNumber_;
    std::string& error_;
};

// The message for the other two variants of the format, which the first bytes give away.
std::optional<std::string> otherVariant(std::string_view text) {
    if (text.starts_with("BMF")) return "it is a binary BMFont file; only the text format is read";
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<')
        return "it is an XML BMFont file; only the text format is read";
    return std::nullopt;
}

}  // namespace

std::optional<BitmapFontFile> BitmapFontFile::read(std::string_view text, std::string& error) {
    error.clear();
    if (std::optional<std::string> variant = otherVariant(text)) {
        error = *variant;
        return std::nullopt;
    }
    BitmapFontFile font;
    bool sawCommon = false;
    int lineNumber = 0;
    // The line's FieldReader writes to this same error, so a failure ends the loop before the next
    // line. Text without a final newline still yields its last line.
    for (std::size_t start = 0; start < text.size() && error.empty();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const FntLine line = parseLine(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        FieldReader field(line, lineNumber, error);
        // Tags are compared whole, so a "chars" line is not taken for a "char" line.
        if (line.tag == "common") {
            sawCommon = true;
            font.lineHeight = static_cast<float>(field.number("lineHeight", 1));
            font.base = static_cast<float>(field.number("base"));
        } else if (line.tag == "page") {
            const int id = field.number("id", 0, MAX_PAGES - 1);
            const std::string_view file = field.text("file");
            // A failed read gave id 0 or an empty name, which must not be entered as a page.
            if (field.failed()) continue;
            if (auto [it, added] = font.pages.try_emplace(id, Page{std::string(file), lineNumber}); !added) {
                field.fail("id " + std::to_string(id) + " was declared on line " +
                           std::to_string(it->second.line));
            }
        } else if (line.tag == "char") {
            const int id = field.number("id", kInvalidCharGlyph, kMaxCodePoint);
            BitmapGlyph g;
            const int x = field.number("x"), y = field.number("y");
            // Zero sizes pass. x and y have no bounds here; BitmapFont::parse refuses a rectangle
            // that leaves its page.
            const int width = field.number("width", 0), height = field.number("height", 0);
            g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height));
            const int xoffset = field.number("xoffset"), yoffset = field.number("yoffset");
            g.offset = Vec2(static_cast<float>(xoffset), static_cast<float>(yoffset));
            g.advance = static_cast<float>(field.number("xadvance"));
            g.page = field.number("page", 0, MAX_PAGES - 1);
            // The -1 glyph must pass the field checks like the others but is not stored, as it
            // belongs to no code point.
            if (!field.failed() && id != kInvalidCharGlyph)
                font.glyphs.push_back({static_cast<char32_t>(id), g, lineNumber});
        } else if (line.tag == "kerning") {
            const int first = field.number("first", 0, kMaxCodePoint);
            const int second = field.number("second", 0, kMaxCodePoint);
            const int amount = field.number("amount");
            // Needs no test of failed: after a bad line the whole font is discarded below. A
            // repeated pair keeps its last amount.
            font.kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                static_cast<float>(amount);
        }
    }
    if (error.empty() && !sawCommon) error = "no \"common\" line";
    if (error.empty() && font.pages.empty()) error = "no \"page\" line";
    // Done after the last line, since a "page" line may follow the "char" lines that use it.
    // BitmapFont::parse relies on this check when it indexes its pages by glyph.
    for (const Glyph& glyph : font.glyphs) {
        if (!error.empty()) break;
        if (!font.pages.contains(glyph.glyph.page)) {
            error = "line " + std::to_string(glyph.line) + ": \"char\" page " +
                    std::to_string(glyph.glyph.page) + " is not declared by a \"page\" line";
        }
    }
    if (!error.empty()) return std::nullopt;
    return font;
}

}  // namespace engine
