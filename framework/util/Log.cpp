// Log formatting into three fixed buffers (header, message, line), then out through vv_osLog.
#include "framework/util/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace {

// Counts the closing zero, so 65,535 bytes of text fit. Header, message and CR LF share one line
// buffer, so a message near the limit loses its end and the CR LF.
constexpr std::size_t kBufferSize = 65536;

char headerBuffer[kBufferSize];
char messageBuffer[kBufferSize];
char lineBuffer[kBufferSize];

// The pointer is kept, not the text, so it must stay valid until the line is written. __FILE__
// literals do.
const char* logFile = "";
int logLine = 0;
bool logEnabled = false;

// GBK "%s(%d):  ★★VVLOG输出："
constexpr const char* kHeaderFormat = "%s(%d):  \xA1\xEF\xA1\xEFVVLOG\xCA\xE4\xB3\xF6\xA3\xBA";

enum class Charset { Gbk, Utf8 };

std::wstring toWide(const char* text, Charset charset) {
    return charset == Charset::Gbk ? vv_gbkToWchar(text) : vv_utf8ToWchar(text);
}

void formatMessage(const char* format, va_list args) {
    // Emptied first, so that a null format logs an empty message instead of the previous one.
    messageBuffer[0] = '\0';
    if (format != nullptr) std::vsnprintf(messageBuffer, kBufferSize, format, args);
}

void logMessage(Charset charset, const char* format, va_list args) {
    formatMessage(format, args);
    vv_osLog(toWide(messageBuffer, charset).c_str());
}

// Header (converted to the message's charset), message and CR LF, through the line buffer.
void logPositionedLine(Charset charset, const char* format, va_list args) {
    formatMessage(format, args);
    std::snprintf(headerBuffer, kBufferSize, kHeaderFormat, logFile, logLine);
    // The header is built in GBK. It must match the message's charset before the two are joined,
    // because toWide converts the whole line in one charset.
    const std::string header =
        charset == Charset::Gbk ? std::string(headerBuffer) : vv_gbkToUtf8(headerBuffer);
    std::snprintf(lineBuffer, kBufferSize, "%s%s\r\n", header.c_str(), messageBuffer);
    vv_osLog(toWide(lineBuffer, charset).c_str());
}

void logGbkLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logPositionedLine(Charset::Gbk, format, args);
    va_end(args);
}

void logUtf8Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logPositionedLine(Charset::Utf8, format, args);
    va_end(args);
}

// Has the formatter's signature, so the call site stays the same when logging is off. The
// arguments are still evaluated by the caller.
void logNothing(const char*, ...) {}

// A plain function pointer carries no state, so the position travels through globals:
// __VVLOG(file, line) stores it, and the returned formatter reads it when called. An argument that
// itself logs with a position replaces it before the outer line is written.
VVLogFormatter rememberPosition(const char* file, int line, VVLogFormatter formatter) {
    logFile = file != nullptr ? file : "";
    logLine = line;
    return formatter;
}

}  // namespace

VVLogFormatter __VVLOG(const char* file, int line) {
    return rememberPosition(file, line, logGbkLine);
}

VVLogFormatter __VVUTF8LOG(const char* file, int line) {
    return rememberPosition(file, line, logUtf8Line);
}

// Leaves the remembered position alone and neither reads nor writes the header and line buffers.
void __VVLOG2(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessage(Charset::Gbk, format, args);
    va_end(args);
}

void __VVUTF8LOG2(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessage(Charset::Utf8, format, args);
    va_end(args);
}

void __VVLOG_WIN32_ONLY(const char*, ...) {}

void vv_logSetEnabled(bool enabled) {
    logEnabled = enabled;
}

bool vv_logIsEnabled() {
    return logEnabled;
}

VVLogFormatter __VVLOG_IF_ENABLED(const char* file, int line) {
    // When logging is off, __VVLOG is not called at all, so the remembered position stays as it
    // was.
    return logEnabled ? __VVLOG(file, line) : logNothing;
}

void __VVLOG2_IF_ENABLED(const char* format, ...) {
    // Returns before any formatting, so a disabled call costs only its arguments and the test.
    if (!logEnabled) return;
    va_list args;
    va_start(args, format);
    logMessage(Charset::Gbk, format, args);
    va_end(args);
}
