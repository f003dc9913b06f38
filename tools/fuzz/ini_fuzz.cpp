// libFuzzer target for the INI files: the input is an INI resource as it ships, enciphered ("vvv!" and
// the cipher) or plain. The cipher must give back any bytes it enciphered; the parser must refuse a file
// or give sections whose names, keys and values are single trimmed lines; the cache, reading the file
// through the engine's file access and deciphering it, must answer every key with the parser's value; and
// every value must read as a number, a font style and a label correction without fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/Cipher.h"
#include "framework/core/FontStyle.h"
#include "framework/core/IniCache.h"
#include "framework/core/IniParser.h"
#include "framework/core/IniValues.h"
#include "framework/util/StringUtils.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

constexpr const char* kFile = "fuzz.ini";

bool singleTrimmedLine(const std::string& text) {
    return text.find('\n') == std::string::npos && vv_stringTrim(text) == text;
}

void checkValue(const std::string& value) {
    (void)vv_iniToInt(value);
    (void)vv_iniToFloat(value);
    (void)vv_fontParseStyle(value);  // a printf pattern from the file, formatted with field 2
    (void)vv_fontParseCorrection(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempFolder& folder = fuzz::TempFolder::asResourceRoot();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string enciphered = vv_cipherEncryptD(bytes);
    check(vv_cipherIsEncrypted(enciphered) && vv_cipherDecryptD(enciphered) == bytes);

    const bool marked = vv_cipherIsEncrypted(bytes);
    const std::string plain = marked ? vv_cipherDecryptD(bytes) : bytes;
    check(!marked || plain.size() == bytes.size() - 4);

    const std::optional<VVIniSections> sections = vv_iniTryParse(plain, kFile);
    folder.write(kFile, bytes);
    vv_iniReload(kFile);
    if (!sections) return 0;
    for (const auto& [name, entries] : *sections) {
        check(name.find('\n') == std::string::npos);
        for (const auto& [key, value] : entries) {
            check(!key.empty() && key.find('=') == std::string::npos && singleTrimmedLine(key) &&
                  singleTrimmedLine(value));
            check(vv_iniCacheLoad(kFile, name, key) == value);
            checkValue(value);
        }
    }
    return 0;
}
