// Pressing a screen's button in a headless run the way a player does: a touch goes down at the
// button's screen point (its centre), one frame runs, and the touch comes up there, through the
// engine's touch dispatcher. The button is looked up in the running scene by the image it was made
// from ("p12-03.png1") or by its tag, among the buttons a player could press now (ScreenButtons.h).
// Depends on the game's button lookup and the headless backend. Engine thread only.
#pragma once

#include <string>

namespace engine {
class HeadlessApplication;
}  // namespace engine
class VVMenu;

namespace play {

// False, and no touch, when the running scene has no such button that could be pressed now.
bool pressButton(engine::HeadlessApplication& app, const std::string& imageName);
bool pressButton(engine::HeadlessApplication& app, int tag);
// The tap on a given button (at its centre); false for a button that cannot be pressed now.
bool tapButton(engine::HeadlessApplication& app, VVMenu* button);

}  // namespace play
