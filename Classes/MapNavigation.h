// Where the level map leads: one function per destination, so the screens the map reaches are named
// in one place. A level opens through the booster selection (PageSelectProp); share and more-apps go to
// the platform's services. The tips screen (PageTips), the help screen (PageHelp) and the main menu
// (PageMain) are not in the game yet: until they are, the selection's start opens the level at once, and
// the others only write a log line saying what would open. Engine thread only.
#pragma once

class PageMap;

// The map is done with the player record's current level: the booster selection opens over the map.
void openLevelFromMap(PageMap* map);
// The booster selection's start: the tips screen would lead into the level (afterTips is 2); for now the
// level screen of the current level replaces the map at once, and the log says so.
void openLevelAfterSelection();
// Menu button 0: the main menu (PageMain).
void openMenuFromMap();
// Menu button 1: share a screenshot (vv_shareScreen).
void shareFromMap();
// Menu button 2: the maker's other apps (vv_adShowMoreApps).
void showMoreAppsFromMap();
// Menu button 3: the help screen (PageHelp).
void openHelpFromMap();
