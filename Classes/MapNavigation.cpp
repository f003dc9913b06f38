// Destinations of the level map (MapNavigation.h).
#include "Classes/MapNavigation.h"

#include "Classes/PageBuy.h"
#include "Classes/PageData.h"
#include "Classes/PageMap.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "framework/vv.h"

void openLevelFromMap(PageMap* map) {
    PageData* data = PageData::getInstance();
    // No life left: the lives shop opens instead of the level, as the booster selection's start does.
    if (data->lives <= 0) {
        PageBuy::openLivesShop(map);
        return;
    }
    __VVLOG(__FILE__, __LINE__)
    ("PageMap: level %d: no booster selection (PageSelectProp) or tips screen yet; the level opens",
     data->currentLevel);
    if (VVScene* level = PageRunLaunch::openCurrentLevel("")) vv_sceneReplace(level, true);
}

void openMenuFromMap() {
    __VVLOG(__FILE__, __LINE__)("PageMap: home: the main menu (PageMain) is not in the game yet");
}

void shareFromMap() {
    vv_shareScreen();
}

void showMoreAppsFromMap() {
    vv_adShowMoreApps();
}

void openHelpFromMap() {
    __VVLOG(__FILE__, __LINE__)("PageMap: help: the help screen (PageHelp) is not in the game yet");
}
