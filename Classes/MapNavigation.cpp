// Destinations of the level map (MapNavigation.h).
#include "Classes/MapNavigation.h"

#include "Classes/PageData.h"
#include "Classes/PageMap.h"
#include "Classes/PageRunLaunch.h"
#include "Classes/PageSelectProp.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "framework/vv.h"

void openLevelFromMap(PageMap* map) {
    if (!map) return;
    if (PageSelectProp* popup = PageSelectProp::create()) map->addChild(popup, 3);
}

void openLevelAfterSelection() {
    PageData* data = PageData::getInstance();
    __VVLOG(__FILE__, __LINE__)
    ("PageSelectProp: level %d: no tips screen (PageTips) yet; the level opens", data->currentLevel);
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
