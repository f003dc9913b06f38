// The INI syntax; see IniParser.h.
#include "framework/core/IniParser.h"

#include <cstddef>
#include <vector>

#include "framework/util/MsgBox.h"
#include "framework/util/StringUtils.h"

namespace {

// Parses INI bytes line by line into a map of sections, with a running current section that
// receives the keys. A line is tested as blank or comment, then as header, then as a pair, and
// that order decides what an ambiguous line means. The first error discards all sections read so
// far and yields nullopt, which the second entry point turns into an empty map.
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

// "[]" is too short to be a header and fails later for want of '='; "[a=b]" is a header, because
// this test runs before the search for '='.
bool isSectionHeader(const std::string& line) {
    return line.size() >= 3 && line.front() == '[' && line.back() == ']';
}

}  // namespace

std::optional<VVIniSections> vv_iniTryParse(const std::string& bytes, const std::string& fileName) {
    VVIniSections sections;
    std::string current;  // keys before any header belong to the default section ""
    const std::vector<std::string> lines = vv_stringSplit(bytes, "\n");
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        std::string raw = lines[index];
        // Done before trimming and classifying, otherwise the mark would hide a leading '[' or ';'
        // or become part of the first key.
        if (index == 0 && raw.size() > 2 && raw.starts_with(kUtf8Bom)) raw.erase(0, 3);

        const std::string line = vv_stringTrim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (isSectionHeader(line)) {
            current = line.substr(1, line.size() - 2);
            // Creates the section even when no key follows, so a lookup there reports a missing
            // key rather than a missing section.
            sections[current];
            continue;
        }
        // "a = b=c" gives key "a" and value "b=c". A ';' after the value is kept as part of it.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            // GBK "非法INI格式" / "非法INI格式, 文件：%s, 行：%d，内容：\"%s\""
            vv_msgBox("\xB7\xC7\xB7\xA8INI\xB8\xF1\xCA\xBD",
                      "\xB7\xC7\xB7\xA8INI\xB8\xF1\xCA\xBD, \xCE\xC4\xBC\xFE\xA3\xBA%s, \xD0\xD0\xA3\xBA%d"
                      "\xA3\xAC\xC4\xDA\xC8\xDD\xA3\xBA\"%s\"",
                      fileName.c_str(), number, raw.c_str());
            return std::nullopt;
        }
        const std::string key = vv_stringTrim(line.substr(0, equals));
        if (key.empty()) {
            // GBK "不合法INI格式" / "不合法INI格式, line(%d)=\"%s\""
            vv_msgBox("\xB2\xBB\xBA\xCF\xB7\xA8INI\xB8\xF1\xCA\xBD",
                      "\xB2\xBB\xBA\xCF\xB7\xA8INI\xB8\xF1\xCA\xBD, line(%d)=\"%s\"", number, raw.c_str());
            return std::nullopt;
        }
        VVIniSection& section = sections[current];
        if (section.contains(key)) {
            // GBK "重复键key" / "重复键key, section=%s, key=%s, line(%d)=\"%s\""
            vv_msgBox("\xD6\xD8\xB8\xB4\xBC\xFCkey",
                      "\xD6\xD8\xB8\xB4\xBC\xFCkey, section=%s, key=%s, line(%d)=\"%s\"", current.c_str(),
                      key.c_str(), number, raw.c_str());
            return std::nullopt;
        }
        section.emplace(key, vv_stringTrim(line.substr(equals + 1)));
    }
    return sections;
}

VVIniSections vv_iniParse(const std::string& bytes, const std::string& fileName) {
    return vv_iniTryParse(bytes, fileName).value_or(VVIniSections{});
}
