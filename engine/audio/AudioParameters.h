// The valid ranges of the audio engine's parameters, shared by every implementation so that all of
// them answer the same for out-of-range or non-finite input.
#pragma once

#include <cmath>

namespace engine::audio {

constexpr float MIN_PITCH = 0.25f;  // bounds the memory of a resampled effect to 4 times the original
constexpr float MAX_PITCH = 4.0f;

// Volume and gain: 0 .. 1; NaN counts as silence.
inline float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    return volume < 1.0f ? volume : 1.0f;
}

// Pan: -1 .. 1; NaN counts as centre.
inline float clampPan(float pan) {
    if (std::isnan(pan)) return 0.0f;
    return pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
}

// Pitch: MIN_PITCH .. MAX_PITCH; zero, negative or non-finite values mean unchanged speed.
inline float clampPitch(float pitch) {
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) return 1.0f;
    return pitch < MIN_PITCH ? MIN_PITCH : (pitch > MAX_PITCH ? MAX_PITCH : pitch);
}

}  // namespace engine::audio
