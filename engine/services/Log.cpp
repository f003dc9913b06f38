// Writing diagnostic lines, and the memory of lines already reported; see Log.h.
#include "engine/services/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace engine {

namespace {

constexpr char kPrefix[] = "engine: ";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
constexpr std::size_t kMaxRemembered = 10'000;

// A whole line: prefix, message (cut to fit), newline.
struct Line {
    char text[4096];
    std::size_t length = 0;

    Line(const char* fmt, va_list args) {
        std::memcpy(text, kPrefix, kPrefixLength);
        // 4096 - 8 - 1 = 4087 bytes, terminator included, so a message keeps at most 4086
        // characters.
        const std::size_t capacity = sizeof text - kPrefixLength - 1;  // keeps room for the newline
        const int written = std::vsnprintf(text + kPrefixLength, capacity, fmt, args);
        // vsnprintf returns the length the full message needed, so a cut one must be clamped; a
        // negative result leaves the message empty.
        length =
            kPrefixLength + (written < 0 ? 0 : std::min(static_cast<std::size_t>(written), capacity - 1));
        text[length] = '\n';
        text[length + 1] = '\0';
    }
    std::string_view message() const { return {text + kPrefixLength, length - kPrefixLength}; }
    void write() const { std::fputs(text, stderr); }
};

}  // namespace

void logMessage(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const Line line(fmt, args);
    va_end(args);
    line.write();
}

void logOnce(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const Line line(fmt, args);
    va_end(args);
    // The key is the formatted, possibly cut text: different arguments count as different
    // messages, but long ones that agree up to the cut count as one.
    if (isFirstReport(line.message())) line.write();
}

bool isFirstReport(std::string_view key) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    // Held over both lookup and insert, so two threads bringing the same new key cannot both be
    // first while there is room.
    const std::lock_guard lock(mutex);
    if (reported.contains(key)) return false;
    // Once full, remembered keys still return false, but a new key returns true on each call.
    if (reported.size() < kMaxRemembered) reported.emplace(key);
    return true;
}

}  // namespace engine
