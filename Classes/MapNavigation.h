// Where the level map leads: one function per destination, so the screens the map reaches are named
// in one place: the booster selection (PageSelectProp) and through the tips screen the level, the main
// menu, the help screen, and the platform's share and more-apps services. Engine thread only.
#pragma once

class PageMap;

// The map is done with the player record's current level: the booster selection opens over the map.
void openLevelFromMap(PageMap* map);
// The booster selection's start: the tips screen, which leads into the level (afterTips is 2).
void openLevelAfterSelection();
// Menu button 0: the main menu (PageMain).
void openMenuFromMap();
// Menu button 1: share a screenshot (vv_shareScreen).
void shareFromMap();
// Menu button 2: the maker's other apps (vv_adShowMoreApps).
void showMoreAppsFromMap();
// Menu button 3: the help screen (PageHelp).
void openHelpFromMap();
