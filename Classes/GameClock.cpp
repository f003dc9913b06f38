// The game's clock and local calendar (GameClock.h).
#include "Classes/GameClock.h"

namespace gameclock {

namespace {
std::optional<std::time_t>& setTime() {
    static std::optional<std::time_t> seconds;
    return seconds;
}

// Days from 1 January 1970 to 1 January of the given year (proleptic Gregorian).
std::int64_t daysBeforeYear(std::int64_t year) {
    const std::int64_t y = year - 1;
    return 365 * (year - 1970) + (y / 4 - y / 100 + y / 400) - (1969 / 4 - 1969 / 100 + 1969 / 400);
}
}  // namespace

std::time_t now() {
    return setTime() ? *setTime() : std::time(nullptr);
}

LocalDay today() {
    const std::time_t seconds = now();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return {local.tm_year, local.tm_yday};
}

void setNow(std::optional<std::time_t> seconds) {
    setTime() = seconds;
}

std::int64_t dayNumber(LocalDay day) {
    return daysBeforeYear(static_cast<std::int64_t>(day.year) + 1900) + day.dayOfYear;
}

}  // namespace gameclock
