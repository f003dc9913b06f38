// Interpolation for property actions: exact at both ends (t = 0 gives a, t = 1 gives b bit for bit)
// and constant when a == b (a coordinate that does not move does not jitter); linear in between and
// beyond (t outside [0, 1] extrapolates, for eased overshoot).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine::interpolation {

inline float lerp(float a, float b, float t) {
    return t == 1 ? b : a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

// A colour or opacity channel: rounded and held to 0..255 (overshoot must not wrap around).
inline std::uint8_t lerpChannel(std::uint8_t a, std::uint8_t b, float t) {
    float value = std::round(lerp(a, b, t));
    if (!(value >= 0)) return 0;  // also NaN
    return static_cast<std::uint8_t>(std::min(value, 255.0f));
}

}  // namespace engine::interpolation
