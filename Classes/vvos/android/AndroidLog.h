// The platform log of the Android build, called as the system log is (a priority, a tag, a printf-style
// format). No Android system log runs where this is built and tested, so the lines go to stderr in the
// log reader's brief form, "E/VVVV: text", one line per message of at most 4095 characters (the system
// log cuts long messages as well). Any thread.
#pragma once

namespace vvandroid {

// The system log's priority values.
enum class LogPriority : int { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Fatal = 7 };

void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace vvandroid
