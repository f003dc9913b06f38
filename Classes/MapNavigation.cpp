// Destinations of the level map (MapNavigation.h).
#include "Classes/MapNavigation.h"

#include "Classes/PageHelp.h"
#include "Classes/PageMain.h"
#include "Classes/PageMap.h"
#include "Classes/PageTips.h"
#include "Classes/PageSelectProp.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "framework/vv.h"

void openLevelFromMap(PageMap* map) {
    if (!map) return;
    if (PageSelectProp* popup = PageSelectProp::create()) map->addChild(popup, 3);
}

void openLevelAfterSelection() {
    // afterTips is 2 (set by the map): the tips screen goes on to the level.
    vv_sceneReplace(PageTips::createScene(), true);
}

void openMenuFromMap() {
    vv_sceneReplace(PageMain::createScene(), true);
}

void shareFromMap() {
    vv_shareScreen();
}

void showMoreAppsFromMap() {
    vv_adShowMoreApps();
}

void openHelpFromMap() {
    vv_sceneReplace(PageHelp::createScene(), true);
}
