// The platform functions the framework itself calls: clock, date and time, log, message box and two
// debug queries. This build answers them natively for the desktop and headless runs.
//
// The log and the message box are the two that a platform layer replaces or watches:
// - the log sink receives each log text (wide); the default writes it as UTF-8 to stderr;
// - every message box is written to stderr, then handed to the message-box hook if one is installed
//   (tests install one; the desktop game plugs its dialog in here).
// Main thread only: the sink and the hook are plain globals.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A moment broken down into calendar fields (local time or UTC, as asked).
struct VVDateTime {
    int year = 1970;      // e.g. 2024
    int month = 1;        // 1-12
    int day = 1;          // 1-31
    int hour = 0;         // 0-23
    int minute = 0;       // 0-59
    int second = 0;       // 0-60
    int millisecond = 0;  // 0-999
    int minutesWest = 0;  // the platform's local offset, minutes west of UTC
    std::int64_t epochSeconds = 0;
    bool utc = false;  // the flag it was asked with
};

// Seconds since the epoch, with microseconds.
double vv_osNowSec();
VVDateTime vv_osGetDateTime(bool utc);
// The breakdown vv_osGetDateTime makes, of a given moment (seconds and microseconds since the epoch).
VVDateTime vv_osDateTimeAt(std::int64_t epochSeconds, int microseconds, bool utc);

void vv_osLog(const wchar_t* text);
void vv_osMsgBox(const std::wstring& title, const std::wstring& text);

bool vv_osIsDebuggerPresent();  // false on this platform
bool vv_osIsCtrlDown();         // false on this platform

using VVOsLogSink = std::function<void(const wchar_t* text)>;
using VVOsMsgBoxHook = std::function<void(const std::wstring& title, const std::wstring& text)>;

// Replaces where log texts go; an empty function restores the stderr sink.
void vv_osSetLogSink(VVOsLogSink sink);
// Installs the function called after each message box is written to stderr; empty removes it.
void vv_osSetMsgBoxHook(VVOsMsgBoxHook hook);
