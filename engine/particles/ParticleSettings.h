// The emitter settings of a particle system: everything a particle description file sets, as plain
// copyable data (a system hands them to a new one to make a copy of an effect).
//
// Units: seconds, design points, degrees (angles: 0 to the right, 90 up; spins clockwise), colours as
// 0..1 floats. A variance v spreads a value uniformly over [value - v, value + v]. Only the settings of
// the emitter mode in force take effect; the other mode's are kept as read.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleEmitterMode { Gravity = 0, Radius = 1 };

// Where live particles sit when the system moves: Free (in the world: they stay where they were
// emitted), Relative (in the parent: they follow the parent but not the system), Grouped (in the
// system: they move with it).
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleSettings {
    static constexpr float DURATION_INFINITY = -1;             // any negative duration: emits until stopped
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;  // as endSize: keep the start size
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;  // as radius.endRadius

    ParticleEmitterMode emitterMode = ParticleEmitterMode::Gravity;
    int totalParticles = 0;  // most particles alive at once ("maxParticles")
    float duration = DURATION_INFINITY;
    float emissionRate = 0;  // particles a second
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;                                       // direction of emission
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;  // quad side in points
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 posVar;  // half the emission area's width and height (radius mode: moves each orbit's centre)
    BlendMode blendMode = BlendMode::Alpha;
    ParticlePositionType positionType = ParticlePositionType::Free;

    struct GravityMode {
        Vec2 gravity;  // points/s², added to every particle's velocity
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;  // perpendicular to the line from the source
        float radialAccel = 0, radialAccelVar = 0;          // away from the source
        bool rotationIsDir = false;                         // turn each quad to face its direction of travel
        bool operator==(const GravityMode&) const = default;
    } gravity;

    struct RadiusMode {
        float startRadius = 0, startRadiusVar = 0;          // "maxRadius"
        float endRadius = 0, endRadiusVar = 0;              // "minRadius"
        float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees a second about the source
        bool operator==(const RadiusMode&) const = default;
    } radius;

    bool operator==(const ParticleSettings&) const = default;
};

}  // namespace engine
