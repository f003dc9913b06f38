// Step timers: three start times in milliseconds and a closing switch.
#include "framework/util/StepTimers.h"

#include "framework/util/DebugSwitches.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtils.h"

namespace {

enum Step { kReset, kBigStep, kSmallStep };

// The lines by step, GBK.
constexpr const char* kStepFormats[] = {
    // "全局清零：全长 %.02f 毫秒, 大步长 %.02f 毫秒，小步长 %.02f 毫秒"
    "\xC8\xAB\xBE\xD6\xC7\xE5\xC1\xE3\xA3\xBA"
    "\xC8\xAB\xB3\xA4 %.02f \xBA\xC1\xC3\xEB, \xB4\xF3\xB2\xBD\xB3\xA4 %.02f \xBA\xC1\xC3\xEB"
    "\xA3\xAC\xD0\xA1\xB2\xBD\xB3\xA4 %.02f \xBA\xC1\xC3\xEB",
    // "大步长清零：全长 %.02f 毫秒, 大步长 %.02f 毫秒，小步长 %.02f 毫秒"
    "\xB4\xF3\xB2\xBD\xB3\xA4\xC7\xE5\xC1\xE3\xA3\xBA"
    "\xC8\xAB\xB3\xA4 %.02f \xBA\xC1\xC3\xEB, \xB4\xF3\xB2\xBD\xB3\xA4 %.02f \xBA\xC1\xC3\xEB"
    "\xA3\xAC\xD0\xA1\xB2\xBD\xB3\xA4 %.02f \xBA\xC1\xC3\xEB",
    // "运行时间：全长 %.02f 毫秒, 大步长 %.02f 毫秒，小步长 %.02f 毫秒"
    "\xD4\xCB\xD0\xD0\xCA\xB1\xBC\xE4\xA3\xBA"
    "\xC8\xAB\xB3\xA4 %.02f \xBA\xC1\xC3\xEB, \xB4\xF3\xB2\xBD\xB3\xA4 %.02f \xBA\xC1\xC3\xEB"
    "\xA3\xAC\xD0\xA1\xB2\xBD\xB3\xA4 %.02f \xBA\xC1\xC3\xEB",
};

double nowMs() {
    return vv_timeNowSec() * 1000.0;
}

double runStart = nowMs();
double bigStart = runStart;
double smallStart = runStart;
bool closed = false;

void logStep(const char* file, int line, Step step) {
    if (closed || !vv_dbgIsDebuggerPresent()) return;
    const double now = nowMs();
    __VVLOG(file, line)(kStepFormats[step], now - runStart, now - bigStart, now - smallStart);
    if (step == kReset) runStart = now;
    if (step != kSmallStep) bigStart = now;
    smallStart = now;
}

}  // namespace

void __vv_timeDebugReset(const char* file, int line) {
    logStep(file, line, kReset);
}

void __vv_timeDebugBigStep(const char* file, int line) {
    logStep(file, line, kBigStep);
}

void __vv_timeDebugSmallStep(const char* file, int line) {
    logStep(file, line, kSmallStep);
}

void __vv_timeDebugClose(bool isClosed) {
    closed = isClosed;
}
