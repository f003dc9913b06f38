// Screens opened by name (ScreenCatalog.h).
#include "Classes/ScreenCatalog.h"

#include <algorithm>
#include <functional>

#include "Classes/MapNavigation.h"
#include "Classes/PageBuy.h"
#include "Classes/PageData.h"
#include "Classes/PageHelp.h"
#include "Classes/PageMain.h"
#include "Classes/PageMap.h"
#include "Classes/PageRun.h"
#include "Classes/PageScene.h"
#include "Classes/PageTips.h"
#include "Classes/ScreenButtons.h"
#include "engine/director/Director.h"
#include "engine/time/Scheduler.h"
#include "framework/vv.h"

namespace {

constexpr const char* kStepKey = "screen_catalog";

// Once the level takes taps: brings the named screen up over it.
void overLevel(PageRun* page, const std::string& name) {
    if (name == "pause") {
        pressButton(findButton(page, "p6-02.png1"));
    } else if (name == "defeat-time") {
        page->defeat("Time");
    } else if (name == "defeat-bomb") {
        page->defeat("Bomb", page->getStepLimitSquaer());
    } else {
        page->defeat("Move");
    }
}

// Runs step every frame on the director's scheduler until it answers true.
void everyFrameUntil(std::function<bool()> step) {
    static int owner;  // the target the schedule is kept under
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->schedule(
        [step = std::move(step), scheduler](float) {
            if (step()) scheduler->unschedule(kStepKey, &owner);
        },
        &owner, 0, false, kStepKey);
}

// The level map with the named panel over it: the current level's booster selection, or one of the
// top bar's shops.
VVScene* mapWith(const std::string& name) {
    VVScene* scene = PageMap::createScene();
    auto* map = pageOf<PageMap>(scene);
    if (!map) return scene;
    if (name == "boosters") {
        PageData::getInstance()->afterTips = 2;  // as a level tap sets it
        openLevelFromMap(map);
        return scene;
    }
    PageBuy* bar = nullptr;
    for (engine::Node* child : map->getChildren()) {
        if (auto* found = dynamic_cast<PageBuy*>(child)) bar = found;
    }
    if (!bar) return scene;
    if (name == "goldshop") PageBuy::openGoldShop(bar);
    if (name == "lifeshop") PageBuy::openLivesShop(bar);
    if (name == "signin") PageBuy::openSignIn(bar);
    return scene;
}

bool onMap(const std::string& name) {
    return name == "map" || name == "boosters" || name == "goldshop" || name == "lifeshop" ||
           name == "signin";
}

}  // namespace

const std::vector<std::string>& screenNames() {
    static const std::vector<std::string> names = {
        "main", "tips", "pause",    "defeat-move", "defeat-time", "defeat-bomb", "failure",
        "help", "map",  "boosters", "goldshop",    "lifeshop",    "signin"};
    return names;
}

bool screenNeedsLevel(const std::string& name) {
    return name == "pause" || name.starts_with("defeat-") || name == "failure";
}

VVScene* createNamedScreen(const std::string& name) {
    if (name == "main") return PageMain::createScene();
    if (name == "tips") return PageTips::createScene();
    if (name == "help") return PageHelp::createScene();
    PageData* data = PageData::getInstance();
    data->currentLevel = std::clamp(data->currentLevel, 1, PageData::kLevelCount);
    if (onMap(name)) return mapWith(name);
    if (!screenNeedsLevel(name) || std::ranges::find(screenNames(), name) == screenNames().end())
        return nullptr;
    VVScene* level = PageRun::createScene();
    PageRun* page = pageOf<PageRun>(level);
    if (!page || page->levelRefused) return level;
    engine::RefPtr<PageRun> held(page);
    everyFrameUntil([held, name, gaveUp = false]() mutable {
        if (held->outcome == PageRun::Outcome::Playing) {
            if (!held->inputOpen) return false;
            overLevel(held.get(), name);
            return name != "failure";
        }
        // The failure panel: give up once the continue offer is on stage.
        if (!gaveUp) gaveUp = pressButton(findButton(vv_sceneGetRunning(), "p15-03.png1"));
        return gaveUp;
    });
    return level;
}
