// One-line diagnostics for developers: printf-style text to stderr, prefixed "engine: ".
//
// Depends on nothing but the C library. Each call writes one whole line with a single stdio call, so
// lines from different threads do not interleave mid-line. Messages longer than 4 KiB are cut.
#pragma once

namespace engine {

// Writes "engine: <message>\n" to stderr; a trailing newline in fmt is not needed.
void logMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
