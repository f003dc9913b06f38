// The game's one reading of the wall clock and the local calendar (the daily sign-in asks it which day it
// is). Tests and tools can set the time the game sees; everything else reads the C library's clock and
// local time. Engine thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace gameclock {

// A local calendar day: year counted from 1900 and day of the year (0..365), as struct tm gives them.
struct LocalDay {
    std::int32_t year = 0;
    std::int32_t dayOfYear = 0;
};

// Whole seconds since the epoch: the set time when one is set, else the system clock.
std::time_t now();
// The local calendar day of now().
LocalDay today();
// Sets the time now() answers (a test's clock); nullopt returns to the system clock.
void setNow(std::optional<std::time_t> seconds);

// The day's number counted from 1 January 1970 (negative before); any pair of ints gives a number, so
// stored days out of range still compare without overflow.
std::int64_t dayNumber(LocalDay day);

}  // namespace gameclock
