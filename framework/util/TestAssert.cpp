// Test assertion counters and their summary; texts are GBK.
#include "framework/util/TestAssert.h"

#include <string>

#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/StringUtils.h"

namespace {

int assertionsRun = 0;
int assertionsPassed = 0;

}  // namespace

void __VV_TEST_ASSERT(const char* file, int line, const char* function, bool ok) {
    ++assertionsRun;
    if (ok) {
        ++assertionsPassed;
        return;
    }
    // GBK "%s(%d): %s() 测试出错 ■, ■test %d, pass %d■\n"
    __VVLOG2("%s(%d): %s() \xB2\xE2\xCA\xD4\xB3\xF6\xB4\xED \xA1\xF6, \xA1\xF6test %d, pass %d\xA1\xF6\n",
             file != nullptr ? file : "", line, function != nullptr ? function : "", assertionsRun,
             assertionsPassed);
}

void __VV_TEST_RESULT() {
    const bool allPassed = assertionsPassed == assertionsRun;
    // GBK "断言结果★  RUN %d, PASS %d, ★★%s", then "完美通过★★  ★" or "发现错误"
    std::string text =
        vv_format("\xB6\xCF\xD1\xD4\xBD\xE1\xB9\xFB\xA1\xEF  RUN %d, PASS %d, \xA1\xEF\xA1\xEF%s",
                  assertionsRun, assertionsPassed,
                  allPassed ? "\xCD\xEA\xC3\xC0\xCD\xA8\xB9\xFD\xA1\xEF\xA1\xEF  \xA1\xEF"
                            : "\xB7\xA2\xCF\xD6\xB4\xED\xCE\xF3");
    if (allPassed) {
        text += "\n";
    } else {
        // GBK title "测试没有通过"
        vv_msgBox("\xB2\xE2\xCA\xD4\xC3\xBB\xD3\xD0\xCD\xA8\xB9\xFD", "%s", text.c_str());
        // GBK " %d 个★\n"
        text += vv_format(" %d \xB8\xF6\xA1\xEF\n", assertionsRun - assertionsPassed);
    }
    __VVLOG2("%s", text.c_str());
}
