// Finding the buttons of a screen and pressing them without a finger: by the image a button was made
// from (its node name) or by its tag, among the buttons a player could tap now (shown, enabled, on
// stage). The desktop keys press the screen's buttons this way; tools and tests find the button they
// tap. Depends on the framework's buttons. Engine thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine
class VVMenu;

// The first button under root (root included, depth first in child order) made from that image (a
// png1 name such as "p12-03.png1"), or with that tag, that a player could press now; null when none.
VVMenu* findButton(engine::Node* root, const std::string& imageName);
VVMenu* findButton(engine::Node* root, int tag);
// Every button under root (root included) a player could press now, in the order they are drawn (the
// last one on top).
std::vector<VVMenu*> pressableButtons(engine::Node* root);
// True when the button is on stage, it and every parent shown, and it and its item enabled.
bool isPressable(const VVMenu* button);
// A press as a tap gives one: the pressed look, the release and the button's callback (which fires
// only in the newest scene). False, and nothing happens, for a button that cannot be pressed now.
bool pressButton(VVMenu* button);
