// The desktop's keys on the game's screens (DesktopKeys.h).
#include "Classes/DesktopKeys.h"

#include <string_view>
#include <vector>

#include "Classes/ScreenButtons.h"
#include "framework/vv.h"

namespace {

// Per screen, the buttons each key presses, the first one a player could press now winning: a popup's
// buttons come before the screen's own.
struct ScreenKeys {
    std::string_view scene;
    std::vector<const char*> escape, enter;
};

const std::vector<ScreenKeys>& screenKeys() {
    static const std::vector<ScreenKeys> keys = {
        {"PageMain", {}, {"p1-03.png1"}},
        // victory popup: back to the map / next level; an explaining guide: OK; else pause
        {"PageRun", {"p2-01.png1", "p25-09.png1", "p6-02.png1"}, {"p14-06.png1", "p25-09.png1"}},
        {"PagePaused", {"p12-01.png1"}, {"p12-03.png1"}},
        // failure panel: close / replay; continue offer: free retry / continue
        {"PageDefeat", {"p2-01.png1", "p15-01.png1"}, {"p16-04.png1", "p15-04.png1"}},
        {"PageHelp", {"p19-02.png1"}, {"p19-02.png1"}},
    };
    return keys;
}

}  // namespace

bool pressKeyOnScreen(engine::Key key) {
    auto* scene = dynamic_cast<VVScene*>(vv_sceneGetRunning());
    if (!scene) return false;
    for (const ScreenKeys& screen : screenKeys()) {
        if (screen.scene != scene->getSceneName()) continue;
        for (const char* name : key == engine::Key::Escape ? screen.escape : screen.enter) {
            if (pressButton(findButton(scene, name))) return true;
        }
        return false;
    }
    return false;
}
