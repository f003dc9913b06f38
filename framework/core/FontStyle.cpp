// Font style and label correction entries; see FontStyle.h.
#include "framework/core/FontStyle.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "framework/core/IniValues.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtils.h"

namespace {

constexpr std::size_t kFontFileCapacity = 200;  // 199 characters and the terminator

// The value with "，" turned into "," and "　" into " ", walking GBK characters so that the trail byte
// of one character and the lead byte of the next are never taken for a separator.
std::string replaceFullWidthSeparators(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto lead = static_cast<unsigned char>(value[i]);
        if (lead < 0x81 || lead > 0xFE || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const auto trail = static_cast<unsigned char>(value[i + 1]);
        if (lead == 0xA3 && trail == 0xAC) {
            out += ',';
        } else if (lead == 0xA1 && trail == 0xA1) {
            out += ' ';
        } else {
            out.append(value, i, 2);
        }
        ++i;
    }
    return out;
}

std::vector<std::string> rawFields(const std::string& value) {
    if (value.empty()) return {};
    return vv_stringSplit(replaceFullWidthSeparators(value), ",");
}

// True when the pattern's conversions are "%%" and at most one integer conversion without a length
// modifier or '*' (flags, a width and a precision of up to 3 digits each allowed), so that formatting
// it with one int reads nothing else.
bool takesOneInteger(const std::string& pattern) {
    std::size_t i = 0;
    // Skips characters of set; false when there were more than most of them.
    const auto skip = [&](std::string_view set, std::size_t most) {
        std::size_t count = 0;
        for (; i < pattern.size() && set.find(pattern[i]) != std::string_view::npos; ++i) ++count;
        return count <= most;
    };
    constexpr std::string_view kDigits = "0123456789";
    int conversions = 0;
    while (i < pattern.size()) {
        if (pattern[i++] != '%') continue;
        if (i < pattern.size() && pattern[i] == '%') {
            ++i;
            continue;
        }
        skip("-+ #0", pattern.size());
        if (!skip(kDigits, 3)) return false;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            if (!skip(kDigits, 3)) return false;
        }
        if (i == pattern.size() || std::string_view("diouxX").find(pattern[i]) == std::string_view::npos)
            return false;
        if (++conversions > 1) return false;
        ++i;
    }
    return true;
}

std::string formatFontFile(const std::string& pattern, int n) {
    if (!takesOneInteger(pattern)) {
        __VVLOG(__FILE__, __LINE__)
        ("font style pattern \"%s\" does not take one integer; used as the file name", pattern.c_str());
        return pattern;
    }
    char buffer[kFontFileCapacity];
    const int written = std::snprintf(buffer, sizeof buffer, pattern.c_str(), n);
    if (written < 0) return pattern;
    return buffer;
}

bool endsWithIgnoringCase(const std::string& text, const char* suffix) {
    return vv_stringToLower(text).ends_with(suffix);
}

}  // namespace

std::vector<std::string> vv_fontSplitFields(const std::string& value) {
    std::vector<std::string> fields = rawFields(value);
    for (std::string& field : fields) field = vv_stringTrim(field);
    return fields;
}

VVFontStyle vv_fontParseStyle(const std::string& value) {
    VVFontStyle style;
    const std::vector<std::string> raw = rawFields(value);
    if (raw.empty()) return style;
    const std::vector<std::string> fields = vv_fontSplitFields(value);
    const auto has = [&](std::size_t field) { return fields.size() >= field; };

    // The ending is tested on field 1 as written: trailing blanks make it neither kind.
    if (endsWithIgnoringCase(raw[0], ".fnt")) {
        style.kind = VVFontStyle::Kind::BMFont;
        style.fontFile = has(2) ? formatFontFile(fields[0], vv_iniToInt(fields[1])) : fields[0];
    } else if (endsWithIgnoringCase(raw[0], ".ttf")) {
        style.kind = VVFontStyle::Kind::TrueType;
        style.fontFile = fields[0];
        if (has(2)) style.fontSize = vv_iniToInt(fields[1]);
    } else {
        return style;
    }
    if (has(3)) style.offsetX = vv_iniToInt(fields[2]);
    if (has(4)) style.offsetY = vv_iniToInt(fields[3]);
    if (has(5)) style.scaleX = vv_iniToFloat(fields[4]);
    if (has(6)) style.scaleY = vv_iniToFloat(fields[5]);
    return style;
}

VVLabelCorrection vv_fontParseCorrection(const std::string& value) {
    VVLabelCorrection correction;
    const std::vector<std::string> fields = vv_fontSplitFields(value);
    const auto has = [&](std::size_t field) { return fields.size() >= field; };
    const auto colour = [&](std::size_t field) {
        return static_cast<unsigned char>(vv_iniToInt(fields[field - 1]));
    };
    if (has(1)) correction.shiftX = vv_iniToInt(fields[0]);
    if (has(2)) correction.shiftY = vv_iniToInt(fields[1]);
    if (has(3)) correction.scaleX = vv_iniToFloat(fields[2]);
    if (has(4)) correction.scaleY = vv_iniToFloat(fields[3]);
    if (has(5)) correction.red = colour(5);
    if (has(6)) correction.green = colour(6);
    if (has(7)) correction.blue = colour(7);
    return correction;
}

VVFontStyle vv_fontGetStyle(const std::string& style) {
    return vv_fontParseStyle(vv_iniChar(style, VV_INI_DEFAULT_SECTION, VV_FONT_INI_FILE));
}

VVLabelCorrection vv_fontGetCorrection(const std::string& key, const std::string& file) {
    return vv_fontParseCorrection(vv_iniChar(key, VV_INI_DEFAULT_SECTION, file));
}
