/*
 * Converts text between UTF-8 and code points, and splits it into lines that fit a width.
 * breakLines cuts the text at newlines and passes each paragraph to breakParagraph, which splits
 * it into tokens and fills the lines greedily, with the caller's measure callback as the only
 * source of widths. Wrapping works on decoded text, so a cut falls between code points and not
 * inside a byte sequence.
 */
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Splits one paragraph (no '\n') into tokens: runs of spaces, single break-anywhere characters, words.
std::vector<std::u32string_view> tokens(std::u32string_view paragraph) {
    std::vector<std::u32string_view> out;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t start = i;
        char32_t c = paragraph[i];
        // U+3000 also lies in the breaksAnywhere range; testing for spaces first is what joins it
        // to a run of neighbouring spaces.
        if (isSpace(c)) {
            while (i < paragraph.size() && isSpace(paragraph[i])) ++i;
        } else if (breaksAnywhere(c)) {
            ++i;
        } else {
            while (i < paragraph.size() && !isSpace(paragraph[i]) && !breaksAnywhere(paragraph[i])) ++i;
        }
        out.push_back(paragraph.substr(start, i - start));
    }
    return out;
}

void trimTrailingSpaces(std::u32string& line) {
    while (!line.empty() && isSpace(line.back())) line.pop_back();
}

// With one unit per character and a width of 4, "ab cd" gives "ab" and "cd": "ab " fits at 3, "ab
// cd" needs 5, so the line is flushed without its space and "cd" starts the next.
void breakParagraph(std::u32string_view paragraph, float maxWidth,
                    const std::function<float(std::u32string_view)>& measure,
                    std::vector<std::u32string>& lines) {
    std::u32string line;
    bool wrapped = false;  // a soft break happened: spaces starting the next line are dropped
    auto flush = [&] {
        trimTrailingSpaces(line);
        lines.push_back(std::move(line));
        // A moved-from string has an unspecified value, and the tests on line below need it empty.
        line.clear();
        wrapped = true;
    };
    for (std::u32string_view token : tokens(paragraph)) {
        // wrapped is still false on the first line, so a paragraph keeps its indentation.
        if (line.empty() && wrapped && isSpace(token.front())) continue;
        // The whole candidate is measured rather than a sum of token widths, so a measure that
        // depends on neighbouring characters stays right.
        std::u32string candidate = line + std::u32string(token);
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (isSpace(token.front())) {
            flush();
            continue;
        }
        if (!line.empty()) flush();
        if (measure(token) <= maxWidth) {
            line = token;
            continue;
        }
        // A word wider than the line: cut it between characters (at least one per line).
        for (char32_t c : token) {
            std::u32string longer = line + c;
            if (!line.empty() && measure(longer) > maxWidth) {
                flush();
                longer = std::u32string(1, c);
            }
            // The rest of a cut word stays open for the next token: "abcdefg" at width 3 flushes
            // "abc" and "def" and leaves "g" here.
            line = std::move(longer);
        }
    }
    trimTrailingSpaces(line);
    // Pushed even when empty, so a blank paragraph still takes up one line.
    lines.push_back(std::move(line));
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(REPLACEMENT);
            // Only one byte is skipped after a bad sequence, so decoding resumes at the next
            // possible lead byte: E2 82 41 gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        // The shifted mask strips the length bits from the lead byte. For C3 A9 it is 0x1F,
        // leaving 3, and the loop adds six bits to make 0xE9.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach, and is refused as overlong.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before the length is chosen, so surrogates and values out of range come out as
        // the three bytes of U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<std::u32string> breakLines(std::u32string_view text, float maxWidth,
                                       const std::function<float(std::u32string_view)>& measure) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(U'\n', start);
        std::u32string_view paragraph =
            text.substr(start, end == std::u32string_view::npos ? end : end - start);
        if (maxWidth > 0) {
            breakParagraph(paragraph, maxWidth, measure, lines);
        } else {
            // Without a limit the paragraph keeps its trailing spaces, and measure is not called.
            lines.emplace_back(paragraph);
        }
        if (end == std::u32string_view::npos) break;
        // After a final newline start equals text.size(), which find and substr accept; the text
        // then ends with an empty line.
        start = end + 1;
    }
    return lines;
}

// A line of 60 in a block of 100 moves by 20 when centred and by 40 when right-aligned; a line
// wider than its block gets a negative offset.
float alignedOffset(TextHAlignment alignment, float lineWidth, float blockWidth) {
    switch (alignment) {
        case TextHAlignment::Center:
            return (blockWidth - lineWidth) / 2;
        case TextHAlignment::Right:
            return blockWidth - lineWidth;
        case TextHAlignment::Left:
            break;
    }
    return 0;
}

}  // namespace engine
