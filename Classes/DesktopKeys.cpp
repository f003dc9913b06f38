// The desktop's keys on the game's screens (DesktopKeys.h).
#include "Classes/DesktopKeys.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "Classes/PageData.h"
#include "Classes/PageMap.h"
#include "Classes/PageRun.h"
#include "Classes/PageScene.h"
#include "Classes/ScreenButtons.h"
#include "framework/scene/VVScrollView.h"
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
        // and sign-in shops, an explaining guide's OK; else pause. Enter: next level, guide OK, buy a prop;
        // else the prop a prop guide points at (below)
        {"PageRun",
         {"p8-01.png1", "p9-22.png1", "p15-01.png1", "p2-01.png1", "p25-09.png1", "p6-02.png1"},
         {"p14-06.png1", "p25-09.png1", "p8-03.png1"}},
        {"PagePaused", {"p12-01.png1"}, {"p12-03.png1"}},
        // failure panel: close / replay; continue offer: free retry / continue
        {"PageDefeat", {"p2-01.png1", "p15-01.png1"}, {"p16-04.png1", "p15-04.png1"}},
        {"PageHelp", {"p19-02.png1"}, {"p19-02.png1"}},
        // the booster purchase, the lives shop, the booster selection or a shop; else home. Enter: buy the
        // boosters, start the level; else the current level's button (below)
        {"PageMap", {"p5-01.png1", "p15-01.png1", "p2-01.png1", "p21-01.png1"}, {"p5-03.png1", "p2-08.png1"}},
    };
    return keys;
}

using ButtonTest = std::function<bool(const VVMenu&)>;

// A popup's full-screen touch blocker: the buttons drawn under it take no tap, so they take no key.
constexpr std::string_view kPopupBlocker = "p1-01.png1";

// The topmost button that no popup covers and that wanted accepts, or null.
VVMenu* uncoveredButton(const std::vector<VVMenu*>& drawn, const ButtonTest& wanted) {
    VVMenu* found = nullptr;
    for (VVMenu* button : drawn) {
        if (button->getName() == kPopupBlocker) {
            found = nullptr;
        } else if (wanted(*button)) {
            found = button;
        }
    }
    return found;
}

// Enter's last choice on a screen with no default button up: on the map the button of the record's
// current level (where the avatar stands), on a level the prop button a prop guide points at (the one
// use button drawn above the guide's blocker). Null when the screen has none.
ButtonTest enterFallback(VVScene* scene) {
    if (auto* map = pageOf<PageMap>(scene); map && map->scrollView) {
        // A fresh record names no level yet: its avatar stands on level 1.
        const int level = std::clamp(PageData::getInstance()->currentLevel, 1, PageData::kLevelCount);
        const engine::Node* current = map->scrollView->getContainer()->getChildByTag(level);
        return [current](const VVMenu& button) { return &button == current; };
    }
    if (auto* page = pageOf<PageRun>(scene); page && page->hudLayer->getChildByTag(PageRun::kGuideDimTag)) {
        const engine::Node* hud = page->hudLayer;
        return [hud](const VVMenu& button) {
            return button.getParent() == hud && button.getTag() > PageRun::kUseButtonTag &&
                   button.getTag() <= PageRun::kUseButtonTag + PageRun::kPropCount;
        };
    }
    return {};
}

}  // namespace

bool pressKeyOnScreen(engine::Key key) {
    auto* scene = dynamic_cast<VVScene*>(vv_sceneGetRunning());
    if (!scene) return false;
    for (const ScreenKeys& screen : screenKeys()) {
        if (screen.scene != scene->getSceneName()) continue;
        const std::vector<VVMenu*> drawn = pressableButtons(scene);
        for (const char* name : key == engine::Key::Escape ? screen.escape : screen.enter) {
            const auto named = [name](const VVMenu& button) { return button.getName() == name; };
            if (pressButton(uncoveredButton(drawn, named))) return true;
        }
        if (key != engine::Key::Enter) return false;
        const ButtonTest fallback = enterFallback(scene);
        return fallback && pressButton(uncoveredButton(drawn, fallback));
    }
    return false;
}
