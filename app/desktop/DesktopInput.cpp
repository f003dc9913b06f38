// Keys and pointer of the desktop game; see DesktopInput.h.
#include "DesktopInput.h"

#include "Classes/BoardPointer.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"

namespace desktop {

// Connects the SDL backend's events to the running level screen and the player record. Each key or
// pointer event looks the screen up afresh, so no page pointer outlives its screen; without a
// level screen these events do nothing. Quitting saves in either case.
bool handleBoardKey(const engine::KeyPress& press) {
    PageRun* page = boardpointer::runningLevelScreen();
    if (!page) return false;
    switch (press.key) {
        case engine::WindowKey::Up:
        case engine::WindowKey::Down:
        case engine::WindowKey::Left:
        case engine::WindowKey::Right:
            if (press.down) {
                const int columns = press.key == engine::WindowKey::Left ? -1 : press.key == engine::WindowKey::Right ? 1 : 0;
                const int rows = press.key == engine::WindowKey::Up ? -1 : press.key == engine::WindowKey::Down ? 1 : 0;
                boardpointer::moveCursor(*page, columns, rows);
            }
            // The release of an arrow key counts as the board's too, though only the press moves
            // the cursor.
            return true;
        case engine::WindowKey::Enter:
        case engine::WindowKey::Space:
            // A negative cell means the cursor is on no cell, and the key is then reported as not
            // the board's.
            if (boardpointer::cursorCell(*page) < 0) return false;
            // Repeats are swallowed, so one long hold stays one press and one release.
            if (press.repeat) return true;
            if (press.down) {
                boardpointer::pressCursor(*page);
            } else {
                boardpointer::releaseCursor(*page);
            }
            return true;
        default:
            return false;
    }
}

void installDesktopInput(engine::SdlAppConfig& config) {
    config.onKey = [](const engine::KeyPress& press) { handleBoardKey(press); };
    config.onPointer = [](std::optional<engine::Vec2> point) {
        if (PageRun* page = boardpointer::runningLevelScreen()) boardpointer::pointAt(*page, point);
    };
    config.onQuit = [] { PageData::getInstance()->saveNow(); };
}

}  // namespace desktop
