// INI lookups and number reading; see IniValues.h.
#include "framework/core/IniValues.h"

#include <cstdlib>
#include <limits>

#include "framework/core/IniCache.h"
#include "framework/util/MsgBox.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

// Reads INI values by key as text, int or float, with each numeric form built on the string form.
// A key is checked for emptiness, trimmed and looked up in the cache, and the text found then goes
// through the number readers. The U8 forms convert the key first and join the same path; section
// and file names pass unconverted. A failed lookup arrives at the readers as "", which they read
// as 0.
std::string vv_iniChar(const std::string& key, const std::string& section, const std::string& file) {
    if (key.empty()) {
        // GBK "键值不合法,0长度"
        vv_msgBox("Error", "\xBC\xFC\xD6\xB5\xB2\xBB\xBA\xCF\xB7\xA8,0\xB3\xA4\xB6\xC8");
        return "";
    }
    // Stored keys never start or end with a blank, so trimming CR and LF too changes no result.
    return vv_iniCacheLoad(file, section, vv_stringTrim(key));
}

int vv_iniInt(const std::string& key, const std::string& section, const std::string& file) {
    return vv_iniToInt(vv_iniChar(key, section, file));
}

float vv_iniFloat(const std::string& key, const std::string& section, const std::string& file) {
    return vv_iniToFloat(vv_iniChar(key, section, file));
}

std::string vv_iniCharU8(const std::string& key, const std::string& section, const std::string& file) {
    return vv_iniChar(vv_gbkToUtf8(key), section, file);
}

int vv_iniIntU8(const std::string& key, const std::string& section, const std::string& file) {
    return vv_iniToInt(vv_iniCharU8(key, section, file));
}

float vv_iniFloatU8(const std::string& key, const std::string& section, const std::string& file) {
    return vv_iniToFloat(vv_iniCharU8(key, section, file));
}

int vv_iniToInt(const std::string& text) {
    // Reads a decimal prefix: "12abc" gives 12 and "0x10" gives 0. strtoll itself saturates on
    // overflow, so even a 30-digit number reaches the clamps below with the right sign.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float vv_iniToFloat(const std::string& text) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const double value = std::strtod(text.c_str(), nullptr);
    // Tested before the cast, since converting a double outside the float range is undefined;
    // "1e39" takes this branch.
    if (value > kMax) return kInfinity;
    if (value < -kMax) return -kInfinity;
    return static_cast<float>(value);
}
