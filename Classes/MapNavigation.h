// Where the level map leads: one function per destination, so the screens the map reaches are named
// in one place. The booster selection (PageSelectProp), the tips screen (PageTips), the help screen
// (PageHelp) and the main menu (PageMain) are not in the game yet: until they are, a level opens
// straight from the map, and the others only write a log line saying what would open. Share and
// more-apps go to the platform's services. Engine thread only.
#pragma once

class PageMap;

// The map is done with the player record's current level: the booster selection would open over the
// map (afterTips is 2, so the tips screen then leads into the level). For now the level screen of the
// current level replaces the map at once; the log says so. With no life left the lives shop opens on
// the map instead.
void openLevelFromMap(PageMap* map);
// Menu button 0: the main menu (PageMain).
void openMenuFromMap();
// Menu button 1: share a screenshot (vv_shareScreen).
void shareFromMap();
// Menu button 2: the maker's other apps (vv_adShowMoreApps).
void showMoreAppsFromMap();
// Menu button 3: the help screen (PageHelp).
void openHelpFromMap();
