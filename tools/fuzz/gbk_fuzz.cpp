// libFuzzer target for the text converters between GBK, wide text (UTF-16 units in wchar_t) and UTF-8.
// The input is taken as GBK, as UTF-8 and as wide text (two and four bytes a unit). Nothing may fail: GBK
// gives at most one unit a byte; every UTF-8 result is valid UTF-8; wide text of the basic plane without
// surrogates (what the GBK and UTF-8 decoders give) survives UTF-8 and back unchanged; ASCII passes through
// untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/TextLayout.h"
#include "framework/util/TextEncoding.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

bool validUtf8(const std::string& text) {
    return engine::encodeUtf8(engine::decodeUtf8(text)) == text;
}

// Units of the basic plane other than surrogates: what UTF-8 carries one to one.
bool plainUnits(const std::wstring& text) {
    for (const wchar_t unit : text) {
        const auto value = static_cast<std::uint32_t>(unit);
        if (value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    }
    return true;
}

void checkWide(const std::wstring& wide) {
    const std::string utf8 = vv_wcharToUtf8(wide);
    check(validUtf8(utf8));
    if (plainUnits(wide)) check(vv_utf8ToWchar(utf8) == wide);
    (void)vv_wcharToGbk(wide);
    (void)vv_wcharToUrl(wide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::wstring fromGbk = vv_gbkToWchar(bytes);
    check(fromGbk.size() <= bytes.size());
    checkWide(fromGbk);
    const std::wstring fromUtf8 = vv_utf8ToWchar(bytes);
    check(fromUtf8.size() <= bytes.size());
    checkWide(fromUtf8);

    const std::string gbkAsUtf8 = vv_gbkToUtf8(bytes);
    const std::string utf8AsGbk = vv_utf8ToGbk(bytes);
    if (vv_isAscii(bytes)) {
        check(gbkAsUtf8 == bytes && utf8AsGbk == bytes);
    } else {
        check(validUtf8(gbkAsUtf8));
    }
    check(vv_gbkToUrl(bytes).find_first_not_of(
              "0123456789ABCDEFabcdefghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ%$-._!'()*") ==
          std::string::npos);

    // Two bytes a unit, as the framework's wide text holds; four bytes a unit for values beyond it.
    std::wstring units, wideUnits;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        const std::uint32_t value =
            data[i] | data[i + 1] << 8 | data[i + 2] << 16 | std::uint32_t{data[i + 3]} << 24;
        wideUnits.push_back(static_cast<wchar_t>(value));
    }
    checkWide(units);
    checkWide(wideUnits);
    return 0;
}
