// The desktop game's message boxes: in a window run, every framework message box (vv_msgBox,
// vv_msgBoxUTF8) also opens a real dialog through SDL; in a headless run it goes to stderr only.
//
// vv_osMsgBox writes each box to stderr first and then calls the hook installed here. The dialog is
// modal and waits until it is closed, so the game stands still meanwhile; to keep a box raised every
// frame (a missing INI key read in an update) from locking the game, a box whose title and text were
// already shown in this run goes to stderr only. A dialog that cannot open (no display) is reported on
// stderr and the game goes on. Depends on SDL2 and the framework's OS services and text conversion.
// Limits: on X11, SDL draws the dialog with the X server's core fonts, so Chinese text needs CJK core
// fonts there (without them its characters show as '?'); stderr always has the whole text.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "Classes/vvos/desktop/DesktopLinks.h"

namespace desktop {

enum class RunMode { Window, Headless };

// Shows one dialog with a UTF-8 title and text and returns when it is closed; false when no dialog
// could be shown.
using DialogFunction = std::function<bool(const std::string& title, const std::string& text)>;

// The real dialog: SDL_ShowSimpleMessageBox, an information box without a parent window.
bool showSdlDialog(const std::string& title, const std::string& text);

// A question with two buttons (the yes button answers Enter); closing the dialog, or no dialog at all,
// is Dismissed.
Answer showSdlConfirm(const std::string& title, const std::string& text, const std::string& yes,
                      const std::string& no);

// Window: installs the message-box hook that opens `dialog` for each new box. Headless: removes the
// hook, so no box can ever wait for a person. The same for the confirmation dialog of links. Clicks and
// keys the game's window got while a dialog was open are dropped when it closes (SDL's event queue), so
// they never act behind the player's back.
void installMessageBox(RunMode mode, DialogFunction dialog = showSdlDialog);
void installConfirmDialog(RunMode mode, ConfirmFunction dialog = showSdlConfirm);

}  // namespace desktop
