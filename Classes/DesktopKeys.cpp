// The desktop's keys on the game's screens (DesktopKeys.h).
#include "Classes/DesktopKeys.h"

#include <string_view>
#include <vector>

#include "Classes/ScreenButtons.h"
#include "framework/vv.h"

namespace {

// Per screen, the buttons each key presses, the first one a player could press now winning: a popup's
// buttons come before the screen's own. Several buttons share a picture (the close buttons of the
// booster selection and of the shops): the one drawn on top counts.
struct ScreenKeys {
    std::string_view scene;
    std::vector<const char*> escape, enter;
};

const std::vector<ScreenKeys>& screenKeys() {
    static const std::vector<ScreenKeys> keys = {
        {"PageMain", {}, {"p1-03.png1"}},
        // the prop shop, the paint palette, the lives shop, the victory popup's back to the map or the gold
        // and sign-in shops, an explaining guide's OK; else pause. Enter: next level, guide OK, buy a prop
        {"PageRun",
         {"p8-01.png1", "p9-22.png1", "p15-01.png1", "p2-01.png1", "p25-09.png1", "p6-02.png1"},
         {"p14-06.png1", "p25-09.png1", "p8-03.png1"}},
        {"PagePaused", {"p12-01.png1"}, {"p12-03.png1"}},
        // failure panel: close / replay; continue offer: free retry / continue
        {"PageDefeat", {"p2-01.png1", "p15-01.png1"}, {"p16-04.png1", "p15-04.png1"}},
        {"PageHelp", {"p19-02.png1"}, {"p19-02.png1"}},
        // the booster purchase, the lives shop, the booster selection or a shop; else home. Enter: buy the
        // boosters, start the level
        {"PageMap", {"p5-01.png1", "p15-01.png1", "p2-01.png1", "p21-01.png1"}, {"p5-03.png1", "p2-08.png1"}},
    };
    return keys;
}

// A popup's full-screen touch blocker: the buttons drawn under it take no tap, so they take no key.
constexpr std::string_view kPopupBlocker = "p1-01.png1";

// The topmost button made from that picture that no popup covers, or null.
VVMenu* uncoveredButton(const std::vector<VVMenu*>& drawn, std::string_view name) {
    VVMenu* found = nullptr;
    for (VVMenu* button : drawn) {
        if (button->getName() == kPopupBlocker) {
            found = nullptr;
        } else if (button->getName() == name) {
            found = button;
        }
    }
    return found;
}

}  // namespace

bool pressKeyOnScreen(engine::Key key) {
    auto* scene = dynamic_cast<VVScene*>(vv_sceneGetRunning());
    if (!scene) return false;
    for (const ScreenKeys& screen : screenKeys()) {
        if (screen.scene != scene->getSceneName()) continue;
        const std::vector<VVMenu*> drawn = pressableButtons(scene);
        for (const char* name : key == engine::Key::Escape ? screen.escape : screen.enter) {
            if (pressButton(uncoveredButton(drawn, name))) return true;
        }
        return false;
    }
    return false;
}
