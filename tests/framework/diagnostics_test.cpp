// Log lines, message boxes, test assertions and the inert debug aids, observed through the platform
// log sink and the message-box hook (and stderr, where the desktop build writes both).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/DebugHints.h"
#include "framework/util/DebugSwitches.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/OsServices.h"
#include "framework/util/StepTimers.h"
#include "framework/util/TestAssert.h"
#include "framework/util/TextEncoding.h"

namespace {

struct MsgBox {
    std::string title, text;  // UTF-8
};

// Collects what reaches the platform log and the message-box hook, as UTF-8.
class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink and the hook capture this fixture, so TearDown has to clear both before the
        // fixture is destroyed.
        vv_osSetLogSink([this](const wchar_t* text) { logged.push_back(vv_wcharToUtf8(text)); });
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.push_back({vv_wcharToUtf8(title), vv_wcharToUtf8(text)});
        });
    }
    void TearDown() override {
        vv_osSetLogSink(nullptr);
        vv_osSetMsgBoxHook(nullptr);
        // The switch outlives a test, and SwitchGatesOnlyTheIfEnabledForms expects to find it off.
        vv_logSetEnabled(false);
    }

    std::vector<std::string> logged;
    std::vector<MsgBox> boxes;
};

TEST_F(Diagnostics, LogLineHasPositionHeaderAndCrLf) {
    __VVLOG("a.cpp", 12)("x=%d", 5);
    // GBK message: "x=啊".
    __VVLOG("b.cpp", 3)("x=%s", "\xB0\xA1");
    // E5 95 8A is the UTF-8 spelling of the character that B0 A1 spells in GBK, so both forms must
    // log the same text.
    __VVUTF8LOG("c.cpp", 4)("y=%s", "\xE5\x95\x8A");
    // An ASSERT rather than an EXPECT: it ends the test before a missing line could be indexed
    // below.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "a.cpp(12):  ★★VVLOG输出：x=5\r\n");
    EXPECT_EQ(logged[1], "b.cpp(3):  ★★VVLOG输出：x=啊\r\n");
    EXPECT_EQ(logged[2], "c.cpp(4):  ★★VVLOG输出：y=啊\r\n");
}

TEST_F(Diagnostics, MessageAloneAndLongLinesCut) {
    __VVLOG2("n=%d", 1);
    __VVUTF8LOG2("%s", "\xE5\x95\x8A");
    // Logs nothing on this platform, which is why four calls leave three lines.
    __VVLOG_WIN32_ONLY("never %d", 2);
    __VVLOG2("%s", std::string(70000, 'z').c_str());
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "n=1");
    EXPECT_EQ(logged[1], "啊");
    // A line of 70000 characters keeps its first 65535. These forms add neither a position header
    // nor a line end.
    EXPECT_EQ(logged[2], std::string(65535, 'z'));
}

TEST_F(Diagnostics, SwitchGatesOnlyTheIfEnabledForms) {
    EXPECT_FALSE(vv_logIsEnabled());
    // While the switch is off these forms drop their message. The plain forms in the tests above
    // log with the switch still off.
    __VVLOG2_IF_ENABLED("off %d", 1);
    __VVLOG_IF_ENABLED("a.cpp", 1)("off %d", 2);
    EXPECT_TRUE(logged.empty());
    vv_logSetEnabled(true);
    EXPECT_TRUE(vv_logIsEnabled());
    __VVLOG2_IF_ENABLED("on %d", 3);
    __VVLOG_IF_ENABLED("a.cpp", 2)("on %d", 4);
    EXPECT_EQ(logged, (std::vector<std::string>{"on 3", "a.cpp(2):  ★★VVLOG输出：on 4\r\n"}));
}

TEST_F(Diagnostics, MessageBoxConvertsBothTexts) {
    // GBK title "啊" and a GBK argument.
    vv_msgBox("\xB0\xA1", "missing key %s in %d", "\xB0\xA1", 7);
    vv_msgBoxUTF8("\xE5\x95\x8A!", "%s", "utf8");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "啊");
    EXPECT_EQ(boxes[0].text, "missing key 啊 in 7");
    EXPECT_EQ(boxes[1].title, "啊!");
    EXPECT_EQ(boxes[1].text, "utf8");
}

TEST_F(Diagnostics, MessageBoxAndDefaultLogGoToStderrAsUtf8) {
    // A null sink brings back the default output. The message-box hook stays set, so the box is
    // seen both there and on stderr.
    vv_osSetLogSink(nullptr);
    testing::internal::CaptureStderr();
    __VVLOG("a.cpp", 1)("%s", "\xB0\xA1");
    vv_msgBox("T", "text");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("a.cpp(1):  ★★VVLOG输出：啊\r\n"), std::string::npos) << err;
    EXPECT_NE(err.find("T: text"), std::string::npos) << err;
    EXPECT_EQ(boxes.size(), 1u);  // the hook still sees it
}

// One test: the counters belong to the whole process.
TEST_F(Diagnostics, TestResultCountsRunsPassesAndFailures) {
    // A passing assertion is counted but logs nothing, so the result line is the only entry. RUN 1
    // holds only if no earlier test in the process used these macros.
    __VV_TEST_ASSERT("t.cpp", 10, "f", true);
    __VV_TEST_RESULT();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(logged, (std::vector<std::string>{"断言结果★  RUN 1, PASS 1, ★★完美通过★★  ★\n"}));

    logged.clear();
    __VV_TEST_ASSERT("t.cpp", 11, "g", false);
    __VV_TEST_ASSERT("t.cpp", 12, "h", true);
    ASSERT_EQ(logged.size(), 1u);
    // A failure is logged at once, with its own run already counted: the second run, with one pass
    // so far.
    EXPECT_EQ(logged[0], "t.cpp(11): g() 测试出错 ■, ■test 2, pass 1■\n");
    __VV_TEST_RESULT();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "测试没有通过");
    EXPECT_EQ(boxes[0].text, "断言结果★  RUN 3, PASS 2, ★★发现错误");
    ASSERT_EQ(logged.size(), 2u);
    // Three runs less two passes give the 1 failure, a number that only the log line carries, not
    // the box text.
    EXPECT_EQ(logged[1], "断言结果★  RUN 3, PASS 2, ★★发现错误 1 个★\n");
}

TEST_F(Diagnostics, InertAidsOnThisPlatform) {
    EXPECT_FALSE(vv_dbgIsDebuggerPresent());
    EXPECT_FALSE(vv_dbgIsSystemFontEnabled());
    EXPECT_FALSE(vv_dbgIsBootupWithCtrl());
    // Asked a second time because the first call must not change the answer.
    EXPECT_FALSE(vv_dbgIsBootupWithCtrl());
    // Step timers act only under a debugger.
    __vv_timeDebugReset("a.cpp", 1);
    __vv_timeDebugBigStep("a.cpp", 2);
    __vv_timeDebugSmallStep("a.cpp", 3);
    EXPECT_TRUE(logged.empty());

    EXPECT_EQ(VVRectHint::create("hint", nullptr, "a.cpp", 1), nullptr);
    EXPECT_FALSE(VVRectHint::isGlobalEnabled());
    // The flag is stored even though create gives no hint here. It is global, so it is put back to
    // false for later tests.
    VVRectHint::setGlobalEnabled(true);
    EXPECT_TRUE(VVRectHint::isGlobalEnabled());
    VVRectHint::setGlobalEnabled(false);
    const VVStackInfo info = VVStackInfo::getInfoByStackLevel(1);
    EXPECT_EQ(info.file, "");
    EXPECT_EQ(info.line, 0);
    EXPECT_EQ(VVStackInfo::getInfoByAddr(&info).line, 0);
}

}  // namespace
