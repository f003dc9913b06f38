#include "engine/services/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

void logMessage(const char* fmt, ...) {
    constexpr char kPrefix[] = "engine: ";
    constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
    char line[4096];
    std::memcpy(line, kPrefix, kPrefixLength);
    const std::size_t capacity = sizeof line - kPrefixLength - 1;  // keeps room for the newline
    va_list args;
    va_start(args, fmt);
    const int written = std::vsnprintf(line + kPrefixLength, capacity, fmt, args);
    va_end(args);
    const std::size_t length =
        kPrefixLength + (written < 0 ? 0 : std::min(static_cast<std::size_t>(written), capacity - 1));
    line[length] = '\n';
    line[length + 1] = '\0';
    std::fputs(line, stderr);
}

}  // namespace engine
