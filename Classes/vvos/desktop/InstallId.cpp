// The install identifier: read and checked, or drawn from the system's random source and stored.
#include "Classes/vvos/desktop/InstallId.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>

#include "engine/services/FileUtils.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtils.h"

namespace desktop {

namespace {

// Gives an installation one identifier that stays the same from call to call. installId looks
// first in memory, then in the file, and draws a new identifier only when neither has a usable
// one. Stored text is trimmed and checked before use, and a failed write moves the new identifier
// into memory.
constexpr std::size_t kDigits = 32;

bool isIdentifier(const std::string& text) {
    return text.size() == kDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string newIdentifier() {
    std::random_device source;  // the kernel's random source
    std::string digits;
    // 32 / 8 = 4 rounds of 8 digits each. The padding of %08x keeps the length fixed (0x1f gives
    // "0000001f"), and the ninth char holds the terminating null.
    for (std::size_t i = 0; i < kDigits / 8; ++i) {
        std::array<char, 9> word{};
        std::snprintf(word.data(), word.size(), "%08x", static_cast<unsigned>(source()));
        digits += word.data();
    }
    return digits;
}

}  // namespace

std::string installId(const std::string& folder) {
    static std::map<std::string, std::string> unstored;  // folder -> identifier that could not be written
    // Without this lookup, each call for an unwritable folder would draw a different identifier.
    if (auto kept = unstored.find(folder); kept != unstored.end()) return kept->second;

    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = folder + kInstallIdFile;
    if (files.isFileExist(path)) {
        const std::string stored = vv_stringTrim(files.getStringFromFile(path));
        if (isIdentifier(stored)) return stored;
        __VVUTF8LOG2("install id: %s holds no identifier; a new one replaces it\n", path.c_str());
    }
    const std::string fresh = newIdentifier();
    if (!files.writeStringToFile(fresh + "\n", path)) {
        __VVUTF8LOG2("install id: %s cannot be written; the identifier lasts for this run only\n",
                     path.c_str());
        unstored[folder] = fresh;
    }
    return fresh;
}

}  // namespace desktop
