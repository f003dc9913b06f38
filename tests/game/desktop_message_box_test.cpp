// The desktop message box: which runs open a dialog (window) and which only write stderr (headless),
// the GBK texts arriving in the dialog as UTF-8, a box repeated in a loop shown once, a failed
// dialog tried again, and the real SDL dialog failing fast, not waiting, when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/vvos/desktop/DesktopMessageBox.h"
#include "framework/util/MsgBox.h"
#include "framework/util/OsServices.h"

namespace {

struct Shown {
    std::string title, text;
    bool operator==(const Shown&) const = default;
};

class DesktopMessageBox : public ::testing::Test {
protected:
    void TearDown() override { vv_osSetMsgBoxHook(nullptr); }

    // A dialog that records what it was asked to show and answers `opens`.
    desktop::DialogFunction recorder() {
        return [this](const std::string& title, const std::string& text) {
            shown.push_back({title, text});
            return opens;
        };
    }

    std::vector<Shown> shown;
    bool opens = true;
};

TEST_F(DesktopMessageBox, WindowRunsOpenADialogWithUtf8Texts) {
    desktop::installMessageBox(desktop::RunMode::Window, recorder());
    ::testing::internal::CaptureStderr();
    vv_msgBox("\xB0\xA1", "key %s, line %d", "\xB0\xA1", 3);  // GBK "啊"
    vv_msgBoxUTF8("", "%s", "Thank You");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, (std::vector<Shown>{{"啊", "key 啊, line 3"}, {"", "Thank You"}}));
    EXPECT_NE(err.find("啊: key 啊, line 3"), std::string::npos) << err;  // stderr keeps every box
}

TEST_F(DesktopMessageBox, HeadlessRunsWriteStderrOnly) {
    desktop::installMessageBox(desktop::RunMode::Window, recorder());
    desktop::installMessageBox(desktop::RunMode::Headless, recorder());
    ::testing::internal::CaptureStderr();
    vv_msgBox("Error", "missing %s", "key");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown.empty());
    EXPECT_NE(err.find("Error: missing key"), std::string::npos) << err;
}

TEST_F(DesktopMessageBox, ARepeatedBoxOpensOneDialogAndAFailedOneIsTriedAgain) {
    desktop::installMessageBox(desktop::RunMode::Window, recorder());
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) vv_msgBox("ini", "no key %s", "gold");
    vv_msgBox("ini", "no key %s", "lives");   // another text is another box
    vv_msgBox("other", "no key %s", "gold");  // and so is another title
    opens = false;
    vv_msgBox("ini", "no display");
    vv_msgBox("ini", "no display");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, (std::vector<Shown>{{"ini", "no key gold"},
                                         {"ini", "no key lives"},
                                         {"other", "no key gold"},
                                         {"ini", "no display"},
                                         {"ini", "no display"}}));
}

TEST_F(DesktopMessageBox, TheSdlDialogFailsAtOnceWithoutADisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(desktop::showSdlDialog("title", "text"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no dialog could be shown"), std::string::npos) << err;
}

}  // namespace
