// PropButtons: the buttons of the level screen that a recorded press hits (TapRecording.h's Button): a
// prop's use or buy button in the bar, the open prop shop's sale button, a colour of the open paint
// palette; whether one stands still, and where a finger presses it. The level tool's bot and harness and
// the game's replay press them alike.
// Depends on PageRun and the framework's menus. Engine thread only.
#pragma once

#include "Classes/replay/TapRecording.h"
#include "engine/base/Geometry.h"

class PageRun;
class VVMenu;

namespace play {

// Frames a press waits for its button to stop moving (the bar slides back after some props, the
// palette slides in).
inline constexpr unsigned kStillFrameCap = 60;

// The button a press would hit, when it is shown: Use and Buy of prop value (1-5), Sale of the open prop
// shop (value: its prop), Paint of colour value (1-6) on the open palette. Null otherwise.
const VVMenu* findButton(const PageRun& page, Button which, int value);
// True unless the button (or what holds it in the HUD) is still moving; true as well when it is not shown.
bool buttonStill(const PageRun& page, Button which, int value);
// The design point of the button's centre, where a press goes down.
engine::Vec2 buttonTouchPoint(const VVMenu& button);

}  // namespace play
