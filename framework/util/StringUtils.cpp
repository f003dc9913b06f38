// String and time helpers; see StringUtils.h.
#include "framework/util/StringUtils.h"

#include <cstdio>
#include <utility>

#include "framework/util/TextEncoding.h"

namespace {

constexpr int kFormatCapacity = 4096;  // 4095 characters and the terminator

// Shared by the narrow and wide versions. The text is taken by value and edited in place, so the
// caller's string stays as it was.
template <typename String>
String replaceAll(String text, const String& from, const String& to) {
    // An empty search text matches at every position, so the loop below would keep inserting
    // without end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" to "aa" turns "aba" into "aabaa" and stops.
    for (auto at = text.find(from); at != String::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::string vv_stringToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string vv_stringTrim(const std::string& text) {
    static constexpr const char* kBlank = " \t\r\n";
    const auto first = text.find_first_not_of(kBlank);
    // An all-blank or empty text must leave here, since substr throws when its start is npos.
    if (first == std::string::npos) return "";
    // For "  ab " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::vector<std::string> vv_stringSplit(std::string text, std::string separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) return {std::move(text)};
    std::size_t start = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // "a,,b," gives "a", "" and "b", with nothing after the final comma. The empty() test makes an
    // empty text give one empty piece, so the list has at least one entry.
    if (pieces.empty() || start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::string vv_stringReplaceAll(std::string text, std::string from, std::string to) {
    return replaceAll(std::move(text), from, to);
}

std::wstring vv_stringReplaceAllW(std::wstring text, std::wstring from, std::wstring to) {
    return replaceAll(std::move(text), from, to);
}

std::wstring vv_stringReplaceAllWA(std::wstring text, std::string from, std::string to) {
    return replaceAll(std::move(text), vv_gbkToWchar(from), vv_gbkToWchar(to));
}

std::string vv_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vv_vformat(format, args);
    va_end(args);
    return text;
}

std::string vv_vformat(const char* format, va_list args) {
    if (format == nullptr) return "";
    char buffer[kFormatCapacity];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    // A negative result is a formatting error, and the buffer content is not used.
    if (written < 0) return "";
    // vsnprintf returns the length the full text would have had, not what it stored. A result of
    // 5000 must therefore be cut to 4095, or the string would read past the buffer.
    return std::string(buffer, written < kFormatCapacity ? static_cast<std::size_t>(written)
                                                         : static_cast<std::size_t>(kFormatCapacity - 1));
}

std::string vv_toString(const std::vector<std::string>& items) {
    std::string text = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ",";
        text += items[i];
    }
    return text + "}";
}

double vv_timeNowSec() {
    return vv_osNowSec();
}

VVDateTime vv_timeGetLocal(bool utc) {
    return vv_osGetDateTime(utc);
}
