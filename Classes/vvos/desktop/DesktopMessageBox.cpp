// Desktop message boxes: the vv_osMsgBox hook that turns wide texts into UTF-8 for an SDL dialog.
#include "Classes/vvos/desktop/DesktopMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <set>
#include <utility>

#include "framework/util/OsServices.h"
#include "framework/util/TextEncoding.h"

namespace desktop {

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
    setConfirmDialog(mode == RunMode::Headless ? nullptr : std::move(dialog));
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
            if (!dialog(vv_wcharToUtf8(title), vv_wcharToUtf8(text))) shown.erase(entry);
        });
}

}  // namespace desktop
