// Keys and pointer of the desktop game; see DesktopInput.h.
#include "DesktopInput.h"

#include "Classes/BoardPointer.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"

namespace desktop {

bool handleBoardKey(const engine::KeyPress& press) {
    PageRun* page = boardpointer::runningLevelScreen();
    if (!page) return false;
    using engine::Key;
    switch (press.key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            if (press.down) {
                const int columns = press.key == Key::Left ? -1 : press.key == Key::Right ? 1 : 0;
                const int rows = press.key == Key::Up ? -1 : press.key == Key::Down ? 1 : 0;
                boardpointer::moveCursor(*page, columns, rows);
            }
            return true;
        case Key::Enter:
        case Key::Space:
            if (boardpointer::cursorCell(*page) < 0) return false;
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
