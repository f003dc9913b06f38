// The desktop's keys and pointer on the game: the arrow keys move the board's cursor, Enter and Space
// tap the cell under it (down on press, up on release; held-key repeats ignored), the pointer drives the
// hover highlight (Classes/BoardPointer.h), and quitting saves the player record at once. Keys other than
// those are left to the screens. Window toggles (F11, Alt+Enter, Ctrl+Q) are the SDL backend's.
// Depends on the SDL backend's key type, PageData and BoardPointer. Engine thread only.
#pragma once

#include "engine/backend/sdl/SdlApplication.h"

namespace desktop {

// Installs the handlers into config (onKey, onPointer, onQuit).
void installDesktopInput(engine::SdlAppConfig& config);
// One key on the running screen; true when it was the board's.
bool handleBoardKey(const engine::KeyPress& press);

}  // namespace desktop
