// Small pieces the game's screens share: sounds by file name, the bounce and pulse animations of their
// buttons and titles, and placing a picture where the designer drew it relative to its panel.
// Depends on the framework. Engine thread only.
#pragma once

#include <string>

namespace engine {
class ActionInterval;
class Node;
}  // namespace engine
class VVSprite;

// Plays "music/" + file through the audio player (silent while the sound switch is off).
void playSound(const char* file);
// The click sound most buttons play first.
void playClick();

// One bounce: scale in 0.15 s to (scaleX, scaleY), back to 1 in 0.5 s (elastic out inside an ease-in of
// the rate), then a 0.3 s wait.
engine::ActionInterval* bounce(float scaleX, float scaleY, float easeRate);
// For ever: scale to first in seconds, then to second in seconds.
engine::ActionInterval* pulse(float first, float second, float seconds);

// node moved to where the designer drew `name` relative to the panel (a png1 picture standing at its
// own place), then added to parent with z and tag.
void placeRelativeTo(const char* panelName, engine::Node* panel, const char* name, engine::Node* node,
                     engine::Node* parent, int z = 0, int tag = -1);

// The LEVEL ribbon "p2-03.png1" with the level number ("fnt64") at its centre, moved by the correction
// entry of "vvfont.ini" and made smaller for two and three digits (0.8 from level 11, 0.7 from 100).
VVSprite* createLevelPlate(int level, const char* correctionKey);
