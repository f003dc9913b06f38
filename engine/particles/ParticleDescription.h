// Reading a particle description: the dict of a property-list file in the particle-designer key set
// (maxParticles, duration, emissionRate, particleLifespan, angle, speed, gravityx, maxRadius, ...,
// startColorRed ... finishColorVarianceAlpha, blendFuncSource/Destination, emitterType,
// textureFileName, textureImageData) into ParticleSettings.
//
// A key left out keeps the default of ParticleSettings; emissionRate left out is maxParticles /
// particleLifespan. Numbers may be <integer>, <real> or number text. Extras beyond the designer's set:
// positionType (0 free, 1 relative, 2 grouped) and rotationIsDir.
// Refused, with the reason: no maxParticles or fewer than 1, a value that is not a finite number in
// float range, texture keys that are not text, emitterType other than 0/1, positionType other than
// 0/1/2. Accepted with a warning: more than
// kMaxParticles (clamped) and blend pairs other than 770/1, 1/1 (additive), 770/771 (alpha) and
// 1/771 (premultiplied alpha), which draw with alpha blending.
// Depends on engine/base/Value.h.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/particles/ParticleSettings.h"

namespace engine {

inline constexpr int kMaxParticles = 10000;

struct ParticleDescription {
    ParticleSettings settings;
    Vec2 sourcePosition;           // where the designer placed the emitter: the system's first position
    std::string textureFileName;   // relative to the file's folder, or a resource name; may be empty
    std::string textureImageData;  // base64 of a gzip- or zlib-compressed PNG; may be empty
    std::vector<std::string> warnings;
};

// The blend mode of a pair of GL blend factors; false when the pair has none (the mode is then Alpha).
bool blendModeForGlFactors(int source, int destination, BlendMode& mode);

// Fills out from dict and returns true, or returns false with the reason in error.
bool readParticleDescription(const ValueMap& dict, ParticleDescription& out, std::string& error);

}  // namespace engine
