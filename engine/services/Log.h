// One-line diagnostics for developers: printf-style text to stderr, prefixed "engine: ".
//
// Depends on nothing but the C++ library. Each call writes one whole line with a single stdio call, so
// lines from different threads do not interleave mid-line. Messages longer than 4 KiB are cut.
//
// Faults met again on every request (a missing picture asked for by each new sprite, every frame) are
// reported once: logOnce drops a line it already wrote, and isFirstReport gives other logs the same
// memory. Up to 10,000 distinct lines are remembered; past that, new lines are written every time.
#pragma once

#include <string_view>

namespace engine {

// Writes "engine: <message>\n" to stderr; a trailing newline in fmt is not needed.
void logMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// logMessage, unless logOnce already wrote this very message in this process.
void logOnce(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// True the first time key is given in this process, false after. Thread-safe.
bool isFirstReport(std::string_view key);

}  // namespace engine
