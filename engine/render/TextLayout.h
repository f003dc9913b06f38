// Text helpers shared by bitmap-font and TrueType labels: UTF-8 decoding and line breaking.
//
// Lines break at every '\n' and, with a maximum width, greedily before the word or ideograph that
// would overflow; a word wider than the whole line is cut between characters. Spaces at a soft break
// are dropped. CJK ideographs, kana, hangul and full-width forms may break anywhere (no spaces in
// Chinese text); other scripts break at spaces.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Code points of UTF-8 text; malformed or overlong sequences and surrogates become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// The lines of text. measure gives the width of a candidate line; maxWidth <= 0 means no limit.
std::vector<std::u32string> breakLines(std::u32string_view text, float maxWidth,
                                       const std::function<float(std::u32string_view)>& measure);

// How far a line of the given width moves right inside a block of blockWidth.
float alignedOffset(TextHAlignment alignment, float lineWidth, float blockWidth);

}  // namespace engine
