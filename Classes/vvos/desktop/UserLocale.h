// The desktop's locale answers: the user's language and country from the locale environment (LC_ALL,
// then LC_MESSAGES, then LANG, as the C library picks the language of messages), the time zone's offset,
// and today's date, the time and the week day written as the user's locale writes them (LC_ALL, LC_TIME,
// LANG; the "C" locale when the named one is not installed). Depends on the C library's locales and
// time zone (TZ). Main thread.
#pragma once

#include <ctime>
#include <string>

namespace desktop {

struct LocaleName {
    std::string language;  // "zh"
    std::string country;   // "CN", "" when the name has none
    bool operator==(const LocaleName&) const = default;
};

// Splits a POSIX locale name, language[_COUNTRY][.codeset][@modifier]; "", "C" and "POSIX" (with or
// without a codeset) are English without a country.
LocaleName parseLocaleName(const std::string& name);
// The locale name that messages would use now.
std::string messagesLocaleName();

// The local offset from UTC at the moment, in minutes east ("480" in China, "-300" in New York in winter).
std::string timezoneMinutes(std::time_t moment);

enum class LocaleField { Date, Time, WeekDay };
// The local date ("%x"), time ("%X") or week day ("%A") of the moment, in the user's time locale, as
// UTF-8 when the locale's code set is UTF-8 (the usual case).
std::string localeText(std::time_t moment, LocaleField field);

}  // namespace desktop
