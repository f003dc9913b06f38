// The desktop message box: which runs open a dialog (window) and which only write stderr (headless),
// the GBK texts arriving in the dialog as UTF-8, a box repeated in a loop shown once, a failed
// dialog tried again, the real SDL dialog failing fast, not waiting, when there is no display, and the
// clicks and keys given to the game while a dialog waited dropped when it closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/vvos/desktop/DesktopLinks.h"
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

// What the player does in the game's window while a dialog waits: a click on a game button, a key, a
// motion; the release of a press the game took before; and the window closed, which must still end the
// game.
void giveInputToTheGameWindow() {
    SDL_Event events[5] = {};
    events[0].type = SDL_MOUSEBUTTONDOWN;
    events[0].button.button = SDL_BUTTON_LEFT;
    events[1].type = SDL_MOUSEMOTION;
    events[2].type = SDL_KEYDOWN;
    events[2].key.keysym.sym = SDLK_RETURN;
    events[3].type = SDL_MOUSEBUTTONUP;
    events[3].button.button = SDL_BUTTON_LEFT;
    events[4].type = SDL_QUIT;
    for (SDL_Event& event : events) SDL_PushEvent(&event);
}

// The types of the events waiting in SDL's queue, which stay there.
std::vector<Uint32> queuedEvents() {
    SDL_Event events[16];
    const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<Uint32> types;
    for (int i = 0; i < n; ++i) types.push_back(events[i].type);
    return types;
}

class DialogInput : public DesktopMessageBox {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        desktop::installConfirmDialog(desktop::RunMode::Headless);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        DesktopMessageBox::TearDown();
    }
};

TEST_F(DialogInput, InputGivenWhileADialogWaitedIsDroppedWhenItCloses) {
    desktop::installMessageBox(desktop::RunMode::Window, [](const std::string&, const std::string&) {
        giveInputToTheGameWindow();
        return true;
    });
    ::testing::internal::CaptureStderr();
    vv_msgBox("Share", "saved");
    EXPECT_EQ(queuedEvents(), (std::vector<Uint32>{SDL_MOUSEBUTTONUP, SDL_QUIT}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    desktop::installConfirmDialog(desktop::RunMode::Window, [](const std::string&, const std::string&,
                                                               const std::string&, const std::string&) {
        giveInputToTheGameWindow();
        return desktop::Answer::No;
    });
    EXPECT_EQ(desktop::confirm("Open", "a page?", "Open", "Cancel"), desktop::Answer::No);
    EXPECT_EQ(queuedEvents(), (std::vector<Uint32>{SDL_MOUSEBUTTONUP, SDL_QUIT}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // A dialog that could not open waited for nothing: the input given meanwhile is the player's.
    desktop::installMessageBox(desktop::RunMode::Window, [](const std::string&, const std::string&) {
        giveInputToTheGameWindow();
        return false;
    });
    vv_msgBox("Share", "no display");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(queuedEvents().size(), 5u);
}

}  // namespace
