// The framework's diagnostic log: printf-style lines to the platform log (vv_osLog).
//
// GBK functions take a GBK format and arguments; the UTF8 ones take UTF-8. Either way the line is
// converted to wide text for vv_osLog, which writes it as UTF-8 (stderr on the desktop). A line is at
// most 65,535 bytes; longer ones are cut. Usage: __VVLOG(__FILE__, __LINE__)("x=%d", x);
// Not thread-safe: the three formatting buffers and the remembered position are shared globals, so log
// from the engine's thread only.
#pragma once

// Called with a printf-style format and its arguments.
using VVLogFormatter = void (*)(const char* format, ...);

// Remember file and line; the returned formatter writes "file(line):  ★★VVLOG输出：", the message and CR LF.
VVLogFormatter __VVLOG(const char* file, int line);
// The same for a UTF-8 format and arguments.
VVLogFormatter __VVUTF8LOG(const char* file, int line);
// The formatted message alone, no position, no line end.
void __VVLOG2(const char* format, ...) __attribute__((format(printf, 1, 2)));
void __VVUTF8LOG2(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes only in Windows builds: nothing here.
void __VVLOG_WIN32_ONLY(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The logging switch for the _IF_ENABLED forms; false at start.
void vv_logSetEnabled(bool enabled);
bool vv_logIsEnabled();
// __VVLOG when logging is enabled, otherwise a formatter that does nothing.
VVLogFormatter __VVLOG_IF_ENABLED(const char* file, int line);
void __VVLOG2_IF_ENABLED(const char* format, ...) __attribute__((format(printf, 1, 2)));
