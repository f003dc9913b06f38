// A particle system drawn as textured quads: an emitter node that releases particles by its
// ParticleSettings (gravity or radius mode), moves, tints, grows and spins them each frame, and draws
// them all in one batch of triangles, each particle a square of its size turned by its spin.
//
// Loading: create(file) reads a property-list particle description (ParticleDescription.h) and its
// texture (ParticleTexture.h); a file that cannot be loaded gives null and a logged line naming the
// file and the reason. The designer's source position becomes the system's position.
//
// Copying: copySettingsFrom and clone give a new system the settings, texture and file name of
// another, so a file is parsed once however often its effect plays.
//
// Running: the system steps itself each frame while it is in the running scene (update can also be
// called directly); a finite duration ends emission, and with auto-removal on (default off) the system
// leaves its parent once its last particle has died. The node's displayed colour and opacity tint
// every particle.
//
// Determinism: every random number comes from the system's own ParticleRandom. Each new system is
// seeded from a process-wide sequence (setDefaultRandomSeed restarts it), so a run that creates the
// same systems in the same order with the same frame steps draws the same particles.
//
// Limits: kMaxParticles particles per system. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DrawRevision.h"
#include "engine/base/Value.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    ParticleSystem();
    // [SECTION] Creation (autoreleased)
    // Null when the file is missing, is not a property list, or is not a sound particle description.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithTotalParticles(int count);
    static ParticleSystem* createWithSettings(const ParticleSettings& settings, Texture2D* texture);

    // Default settings (nothing is emitted) for `count` particles (clamped to 0..kMaxParticles).
    virtual bool initWithTotalParticles(int count);
    // Looks the file up through FileUtils; its texture is looked for beside it first.
    virtual bool initWithFile(const std::string& file);
    // filePath: the full path of the file the dict came from (for the texture and messages).
    virtual bool initWithDictionary(const ValueMap& dict, const std::string& filePath);

    // Takes the other system's settings, texture and file name; not its particles, position or seed.
    void copySettingsFrom(const ParticleSystem& other);
    // A new system with this one's settings, texture, file name, position and auto-removal flag,
    // emitting from the start.
    ParticleSystem* clone() const;

    // [SECTION] Emission
    // Stops emitting; live particles play out.
    void stopSystem();
    // Kills every particle and starts emitting from the beginning of the duration.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return count_ >= settings_.totalParticles; }
    int getParticleCount() const { return count_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Restarts this system's random sequence.
    void setRandomSeed(std::uint64_t seed) { random_.setSeed(seed); }
    // Systems created after this call are seeded from this value, one after another.
    static void setDefaultRandomSeed(std::uint64_t seed);
    // On by default. Systems created while it is off keep only their particles' lifetimes (how many
    // live, and when a burst ends and leaves), not their motion, colour, size or spin, and draw
    // nothing: for runs that never draw (the bot). Emission takes the same random numbers either way.
    static void setLooksSimulated(bool simulated);

    // [SECTION] Settings
    const ParticleSettings& getSettings() const { return settings_; }
    // All settings at once; the particle store follows totalParticles (live particles beyond it go).
    void setSettings(const ParticleSettings& settings);
    void setTotalParticles(int count);
    int getTotalParticles() const { return settings_.totalParticles; }
    void setDuration(float seconds) { settings_.duration = seconds; }
    float getDuration() const { return settings_.duration; }
    void setEmissionRate(float perSecond) { settings_.emissionRate = perSecond; }
    float getEmissionRate() const { return settings_.emissionRate; }
    // Colours of particles emitted from now on.
    void setStartColor(const Color4F& color) { settings_.startColor = color; }
    const Color4F& getStartColor() const { return settings_.startColor; }
    void setStartColorVar(const Color4F& color) { settings_.startColorVar = color; }
    const Color4F& getStartColorVar() const { return settings_.startColorVar; }
    void setEndColor(const Color4F& color) { settings_.endColor = color; }
    const Color4F& getEndColor() const { return settings_.endColor; }
    void setEndColorVar(const Color4F& color) { settings_.endColorVar = color; }
    const Color4F& getEndColorVar() const { return settings_.endColorVar; }
    void setPosVar(const Vec2& variance) { settings_.posVar = variance; }
    const Vec2& getPosVar() const { return settings_.posVar; }
    void setBlendMode(BlendMode mode) { settings_.blendMode = mode; }
    BlendMode getBlendMode() const { return settings_.blendMode; }
    void setPositionType(ParticlePositionType type) { settings_.positionType = type; }
    ParticlePositionType getPositionType() const { return settings_.positionType; }

    // Null draws plain squares of the particles' colours.
    void setTexture(Texture2D* texture) {
        if (texture != texture_.get()) DrawRevision::bump();
        texture_ = texture;
    }
    // A texture file through the TextureCache; a missing file keeps the texture (and logs a line).
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    // The name the system was loaded from ("" when made from settings).
    const std::string& getFileName() const { return fileName_; }

    // [SECTION] Frame
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        Vec2 pos;       // from the emission origin: world, parent or node units by the position type
        Vec2 startPos;  // the emission origin (free: world; relative: parent; grouped: unused)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode: pos = offset + the point at `radius` along angle + 180 degrees.
        Vec2 offset;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // Where new particles start from, in the space their position type keeps them in.
    Vec2 emissionOrigin() const;
    void emitParticle(Vec2 origin);
    void advance(Particle& p, float dt) const;
    float vary(float value, float variance) { return value + variance * random_.symmetric(); }
    Color4F varyColor(const Color4F& colour, const Color4F& variance);

    ParticleSettings settings_;
    RefPtr<Texture2D> texture_;
    std::string fileName_;
    // Random numbers an emission takes after the particle's lifetime (skipped when looks are not kept).
    int drawsAfterLife() const;

    const bool looks_;  // setLooksSimulated at creation: whether particles_ is kept
    // totalParticles entries each (particles_ only with looks_); the first count_ are alive.
    std::vector<float> lifetimes_;  // seconds left to live
    std::vector<Particle> particles_;
    int count_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;      // seconds of emission so far
    float emitCounter_ = 0;  // particles owed to the emission rate
    ParticleRandom random_;
    std::vector<Vertex> vertices_;  // draw batch, reused between frames
};

}  // namespace engine
