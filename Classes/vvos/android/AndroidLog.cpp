// The log stand-in: one fprintf per message, so lines from two threads do not interleave.
#include "Classes/vvos/android/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "framework/util/StringUtils.h"

namespace vvandroid {

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    static constexpr char kLetters[] = "??VDIWEF";  // indexed by priority
    const int level = static_cast<int>(priority);
    const char letter = level >= 2 && level <= 7 ? kLetters[level] : '?';
    va_list args;
    va_start(args, format);
    std::string text = vv_vformat(format, args);
    va_end(args);
    if (text.empty() || text.back() != '\n') text += '\n';
    std::fprintf(stderr, "%c/%s: %s", letter, tag != nullptr ? tag : "", text.c_str());
    std::fflush(stderr);
}

}  // namespace vvandroid
