// Desktop answers to the platform functions: POSIX clock and calendar, stderr for log and message box.
#include "framework/util/OsServices.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <utility>

#include "framework/util/TextEncoding.h"

namespace {

// A static inside a function is built on first use, so a sink can be set even while other files'
// globals are still being initialised.
VVOsLogSink& logSink() {
    static VVOsLogSink sink;
    return sink;
}

VVOsMsgBoxHook& msgBoxHook() {
    static VVOsMsgBoxHook hook;
    return hook;
}

void writeToStderr(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

double vv_osNowSec() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // 10 s and 250,000 µs give 10.25. This is wall-clock time, so it can jump when the system
    // clock is set.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

VVDateTime vv_osGetDateTime(bool utc) {
    timeval now{};
    gettimeofday(&now, nullptr);
    return vv_osDateTimeAt(now.tv_sec, static_cast<int>(now.tv_usec), utc);
}

VVDateTime vv_osDateTimeAt(std::int64_t epochSeconds, int microseconds, bool utc) {
    const time_t seconds = static_cast<time_t>(epochSeconds);
    tm local{};
    // Needed even when utc is true, because minutesWest is taken from the local time's offset.
    localtime_r(&seconds, &local);
    tm fields = local;
    if (utc) gmtime_r(&seconds, &fields);
    VVDateTime result;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become year 2024, month 1.
    result.year = fields.tm_year + 1900;
    result.month = fields.tm_mon + 1;
    result.day = fields.tm_mday;
    result.hour = fields.tm_hour;
    result.minute = fields.tm_min;
    result.second = fields.tm_sec;
    // Cuts rather than rounds: 999,999 µs gives 999, never 1000.
    result.millisecond = microseconds / 1000;
    // tm_gmtoff is in seconds east of UTC, so the sign flips: UTC+8 has 28,800 and gives -480.
    result.minutesWest = static_cast<int>(-local.tm_gmtoff / 60);
    result.epochSeconds = epochSeconds;
    result.utc = utc;
    return result;
}

void vv_osLog(const wchar_t* text) {
    if (text == nullptr) return;
    // A sink replaces stderr for log text, unlike the message box hook, which runs in addition to
    // it.
    if (logSink()) {
        logSink()(text);
    } else {
        writeToStderr(vv_wcharToUtf8(text));
    }
}

void vv_osMsgBox(const std::wstring& title, const std::wstring& text) {
    // Written before the hook runs, so the text is already out while a dialog waits to be closed.
    writeToStderr("[message box] " + vv_wcharToUtf8(title) + ": " + vv_wcharToUtf8(text) + "\n");
    if (msgBoxHook()) msgBoxHook()(title, text);
}

bool vv_osIsDebuggerPresent() {
    return false;
}

bool vv_osIsCtrlDown() {
    return false;
}

void vv_osSetLogSink(VVOsLogSink sink) {
    // An empty function removes the sink, and the log goes to stderr again.
    logSink() = std::move(sink);
}

void vv_osSetMsgBoxHook(VVOsMsgBoxHook hook) {
    msgBoxHook() = std::move(hook);
}
