// What the shop panels share: the content layer that covers the screen (a see-through full-screen button
// that swallows touches and a half-black layer that dims what is below), the click sound, and the "%d"
// and "%02d:%02d" texts of the figures they show. Depends on the framework's widgets. Engine thread only.
#pragma once

#include <string>

namespace engine {
class Layer;
}

namespace shoppanel {

constexpr int kDimAlpha = 128;
constexpr const char* kClickSound = "music/botton.wav";

// A new content layer holding the full-screen blocker and the dimming.
engine::Layer* createCover();
void playClick();
std::string number(int value);
// Minutes and seconds of a count of seconds ("01:40" for 100).
std::string minutesAndSeconds(int seconds);

}  // namespace shoppanel
