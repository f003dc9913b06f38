// The desktop's keys on the game's screens: Escape is the back key (the level's pause button, the
// close button of the popup or panel on top, the help screen's back button, the map's home button) and
// Enter the one obvious default of a screen (play, continue, the next level, a guide's OK, the booster
// selection's start, the prop a prop guide points at). Each press goes through the screen's own button
// (ScreenButtons.h), so a key does exactly what a tap on that button does, and nothing when that button is
// not shown, not enabled or under a popup. The main menu has no back and the tips screen no keys. Depends on
// the framework's scenes and buttons. Engine thread only.
#pragma once

#include "engine/app/Application.h"

// Presses the running screen's button for the key; false when the screen has none for it now.
bool pressKeyOnScreen(engine::Key key);
