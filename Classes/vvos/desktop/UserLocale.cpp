// Locale names from the environment, and strftime under a locale object made from it.
#include "Classes/vvos/desktop/UserLocale.h"

#include <locale.h>

#include <array>
#include <cstdlib>

namespace desktop {

// Turns the locale environment into plain strings: one path picks a locale name and splits it into
// language and country, the other has the C library format a moment. localeText builds and frees
// its own locale object, so the program's global locale is neither used nor changed.
LocaleName parseLocaleName(const std::string& name) {
    const std::string bare = name.substr(0, name.find_first_of(".@"));
    if (bare.empty() || bare == "C" || bare == "POSIX") return {"en", ""};
    const std::size_t underscore = bare.find('_');
    if (underscore == std::string::npos) return {bare, ""};
    return {bare.substr(0, underscore), bare.substr(underscore + 1)};
}

std::string messagesLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}

std::string timezoneMinutes(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    // tm_gmtoff is in seconds east of UTC: 28800 / 60 gives "480".
    return std::to_string(local.tm_gmtoff / 60);
}

std::string localeText(std::time_t moment, LocaleField field) {
    locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
    if (locale == nullptr) locale = newlocale(LC_TIME_MASK, "C", nullptr);
    std::tm local{};
    localtime_r(&moment, &local);
    const char* format = field == LocaleField::Date ? "%x" : field == LocaleField::Time ? "%X" : "%A";
    std::array<char, 256> text{};
    // The length is 0 when the text does not fit the buffer, and the result is then empty.
    const std::size_t length = strftime_l(text.data(), text.size(), format, &local, locale);
    freelocale(locale);
    return std::string(text.data(), length);
}

}  // namespace desktop
