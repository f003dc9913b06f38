// Small string and time helpers: case, trimming, splitting, replacing, printf-style formatting, list
// printing, and the framework's clock.
//
// Texts are byte strings (GBK in the framework) unless a function says otherwise. An empty separator or
// search text is a caller error; those calls return their input as it is instead of looping forever.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "framework/util/OsServices.h"

// Every byte through the C library's tolower in the "C" locale: only A-Z change.
std::string vv_stringToLower(const std::string& text);
// Without leading and trailing space, tab, CR and LF.
std::string vv_stringTrim(const std::string& text);
// The pieces between separators, empty ones included; the rest after the last separator only when it
// is not empty. A text without the separator gives a list holding the whole text.
std::vector<std::string> vv_stringSplit(std::string text, std::string separator);
// Every occurrence of from replaced by to; the search goes on after each inserted text.
std::string vv_stringReplaceAll(std::string text, std::string from, std::string to);
std::wstring vv_stringReplaceAllW(std::wstring text, std::wstring from, std::wstring to);
// The same on wide text, with from and to given in GBK.
std::wstring vv_stringReplaceAllWA(std::wstring text, std::string from, std::string to);

// printf-style formatting; results longer than 4095 characters are cut. A null format gives "".
std::string vv_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vv_vformat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// "{" + the items joined by "," + "}".
std::string vv_toString(const std::vector<std::string>& items);

// Seconds since the epoch, with microseconds (vv_osNowSec).
double vv_timeNowSec();
// The current date and time in UTC or local time (vv_osGetDateTime).
VVDateTime vv_timeGetLocal(bool utc);
