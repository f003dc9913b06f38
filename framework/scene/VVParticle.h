// VVParticle: the framework's particle effect. create(file) parses a particle description file once
// per run and keeps the result as a prototype; every call hands out a fresh copy of the prototype's
// settings, so an effect that plays for each cleared group costs a copy, not a parse.
//
// A copy starts at the centre of the visible area (vv_vsAt(0.5, 0.5)), emitting, and removes itself
// from its parent once its duration is over and its last particle has died; the caller positions it
// and adds it to the scene. Depends on the engine's particle loader (ParticleSystem) and the screen
// metrics. Prototypes live until the process ends; the cache is keyed by the file name exactly as
// passed (GBK, like every framework text; the engine gets it as UTF-8), so two spellings of one path
// parse twice. Engine thread only.
#pragma once

#include <string>

#include "engine/particles/ParticleSystem.h"

class VVParticle : public engine::ParticleSystem {
public:
    // A new autoreleased copy for the file, or null (each time: failures are not cached) when the
    // file cannot be loaded; the engine's log names the file and the reason.
    static VVParticle* create(const std::string& file);
    // A new autoreleased system with this one's settings, texture and file name (see above).
    VVParticle* cloneAndAutoRelease() const;
};
