// Desktop message boxes: the vv_osMsgBox hook that turns wide texts into UTF-8 for an SDL dialog.
#include "Classes/vvos/desktop/DesktopMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <set>
#include <utility>

#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace desktop {

namespace {

// The game window keeps receiving clicks and keys while a dialog waits (a click beside the dialog, on a
// button of the game). They must not act once the dialog is gone, as if the game had been behind a
// modal dialog: presses, motions and text are dropped. Releases stay, so that a press the game took
// before the dialog opened still ends; window, quit and other events stay too.
void dropInputGivenMeanwhile() {
    SDL_PumpEvents();
    for (const SDL_EventType type : {SDL_KEYDOWN, SDL_TEXTEDITING, SDL_TEXTINPUT, SDL_MOUSEMOTION,
                                     SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL, SDL_FINGERDOWN, SDL_FINGERMOTION}) {
        SDL_FlushEvent(type);
    }
}

}  // namespace

bool showSdlDialog(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0) {
        return true;
    }
    std::fprintf(stderr, "[message box] no dialog could be shown: %s\n", SDL_GetError());
    return false;
}

Answer showSdlConfirm(const std::string& title, const std::string& text, const std::string& yes,
                      const std::string& no) {
    const SDL_MessageBoxButtonData buttons[] = {
        {0, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(), 2, buttons, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "[message box] no dialog could be shown: %s\n", SDL_GetError());
        return Answer::Dismissed;
    }
    return pressed == 1 ? Answer::Yes : pressed == 0 ? Answer::No : Answer::Dismissed;
}

void installConfirmDialog(RunMode mode, ConfirmFunction dialog) {
    if (mode == RunMode::Headless || !dialog) {
        setConfirmDialog(nullptr);
        return;
    }
    setConfirmDialog([dialog = std::move(dialog)](const std::string& title, const std::string& text,
                                                  const std::string& yes, const std::string& no) {
        const Answer answer = dialog(title, text, yes, no);
        dropInputGivenMeanwhile();
        return answer;
    });
}

void installMessageBox(RunMode mode, DialogFunction dialog) {
    if (mode == RunMode::Headless || !dialog) {
        vv_osSetMsgBoxHook(nullptr);
        return;
    }
    vv_osSetMsgBoxHook(
        [dialog = std::move(dialog), shown = std::set<std::pair<std::wstring, std::wstring>>()](
            const std::wstring& title, const std::wstring& text) mutable {
            auto [entry, isNew] = shown.emplace(title, text);
            if (!isNew) return;
            // A box that found no dialog may try again later (the display may come back).
            if (!dialog(vv_wcharToUtf8(title), vv_wcharToUtf8(text))) {
                shown.erase(entry);
                return;
            }
            // Only after a dialog that was shown: one that failed at once waited for nothing (and may be
            // tried every frame).
            dropInputGivenMeanwhile();
        });
}

}  // namespace desktop
