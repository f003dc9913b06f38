/*
 * Simulates a bounded set of particles and draws them as one batch of quads. Lifetimes and the
 * remaining particle data sit in two arrays with matching indexes, and the first count_ entries
 * are the living ones. Once a frame, update() emits what the rate owes, runs the lifetimes down,
 * fills the gaps left by the dead from the end and moves the survivors; draw() then turns them
 * into vertices. A system created with looks switched off keeps only lifetimes, yet uses up the
 * same random numbers, so its particles live and die exactly as they would with looks on.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/particles/ParticleDescription.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"

namespace engine {

namespace {

// The default seed sequence: each new system takes the next value.
std::uint64_t defaultSeedBase = 0x9E3779B97F4A7C15ULL;
// Copied into each system by its constructor, so a change affects only systems created later.
bool looksSimulated = true;
std::uint64_t systemsCreated = 0;

// SplitMix64's finaliser: neighbouring counters give unrelated seeds.
std::uint64_t mixSeed(std::uint64_t x) {
    // Every step here can be undone, so two different inputs never give the same seed.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
float degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}
// NaN (a lifetime too short for its deltas) counts as 0.
float clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

std::uint8_t toByte(float v) {
    // Rounds to the nearest step: 0.5 becomes 127.5 and then 128. The clamp keeps the result
    // within a byte.
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// A burst of N must release N although N / rate seconds of float steps add up to a hair less.
constexpr float kEmitTolerance = 1e-3f;

// Shared end of the create functions: a failed init releases the new system and gives null, a good
// one is autoreleased, so a caller who wants to keep it must retain it.
template <typename System, typename Init>
System* makeSystem(System* system, Init&& init) {
    if (!init(system)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

}  // namespace

ParticleSystem::ParticleSystem()
    : looks_(looksSimulated), random_(mixSeed(defaultSeedBase + ++systemsCreated)) {}

void ParticleSystem::setLooksSimulated(bool simulated) {
    looksSimulated = simulated;
}

// Restarting the count makes a run repeatable: after a seed of 7, the next systems are seeded from
// 8, 9 and so on, in order of creation. Systems that already exist keep their generators.
void ParticleSystem::setDefaultRandomSeed(std::uint64_t seed) {
    defaultSeedBase = seed;
    systemsCreated = 0;
}

// [SECTION] Creation

ParticleSystem* ParticleSystem::create(const std::string& file) {
    return makeSystem(new ParticleSystem, [&](ParticleSystem* s) { return s->initWithFile(file); });
}

// Never gives null, as initWithTotalParticles() always succeeds; clone() relies on that.
ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return makeSystem(new ParticleSystem,
                      [&](ParticleSystem* s) { return s->initWithTotalParticles(count); });
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings, Texture2D* texture) {
    return makeSystem(new ParticleSystem, [&](ParticleSystem* s) {
        if (!s->initWithTotalParticles(settings.totalParticles)) return false;
        s->setSettings(settings);
        s->setTexture(texture);
        return true;
    });
}

// The defaults put back here have an emission rate of 0, so the system is active but emits nothing
// until settings with a rate arrive.
bool ParticleSystem::initWithTotalParticles(int count) {
    settings_ = ParticleSettings();
    setTotalParticles(count);
    count_ = 0;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        logMessage("particle file '%s' not found", file.c_str());
        return false;
    }
    const ValueMap dict = readPropertyListMap(path);
    if (dict.empty()) {
        logMessage("particle file '%s' holds no particle description", file.c_str());
        return false;
    }
    if (!initWithDictionary(dict, path)) return false;
    // Replaces the full path that initWithDictionary() stored with the name the caller used.
    fileName_ = file;
    return true;
}

// The dictionary is read into a local description first, so a refused one leaves this system
// unchanged.
bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& filePath) {
    ParticleDescription description;
    std::string error;
    if (!readParticleDescription(dict, description, error)) {
        logMessage("particle file '%s' is refused: %s", filePath.c_str(), error.c_str());
        return false;
    }
    for (const std::string& warning : description.warnings) {
        logMessage("particle file '%s': %s", filePath.c_str(), warning.c_str());
    }
    // Has to run before setSettings(), since it puts all settings back to their defaults.
    initWithTotalParticles(description.settings.totalParticles);
    setSettings(description.settings);
    setPosition(description.sourcePosition);
    fileName_ = filePath;
    std::string problem;
    // A texture that cannot be loaded is logged but does not fail the init.
    texture_ = loadParticleTexture(description, filePath, problem);
    if (!texture_) {
        logMessage("particle file '%s': %s; particles draw as plain squares", filePath.c_str(),
                   problem.c_str());
    }
    return true;
}

// Live particles, elapsed time and position are not copied.
void ParticleSystem::copySettingsFrom(const ParticleSystem& other) {
    setSettings(other.settings_);
    texture_ = other.texture_;
    fileName_ = other.fileName_;
}

// The copy starts without particles and with its own random seed, so it shows the same effect but
// not the same particles. Of the node's own properties only the position is carried over.
ParticleSystem* ParticleSystem::clone() const {
    ParticleSystem* copy = createWithTotalParticles(settings_.totalParticles);
    copy->copySettingsFrom(*this);
    copy->setPosition(getPosition());
    copy->setAutoRemoveOnFinish(autoRemoveOnFinish_);
    return copy;
}

// [SECTION] Emission and settings

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Live particles vanish at once and emission starts over. The random generator is not reseeded, so
// a second run differs from the first.
void ParticleSystem::resetSystem() {
    DrawRevision::bump();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

// The assignment brings in the total unclamped; setTotalParticles() then clamps it and resizes the
// arrays, without which emitParticle() could write past their end. Living particles stay, with the
// start values and rates they were given at emission.
void ParticleSystem::setSettings(const ParticleSettings& settings) {
    const int total = settings.totalParticles;
    settings_ = settings;
    setTotalParticles(total);
}

// Keeps count_ <= totalParticles == lifetimes_.size(). A count of 15000 becomes kMaxParticles,
// 10000, and shrinking drops the living particles at the end of the arrays.
void ParticleSystem::setTotalParticles(int count) {
    count = std::clamp(count, 0, kMaxParticles);
    settings_.totalParticles = count;
    lifetimes_.resize(static_cast<std::size_t>(count));
    // Without looks particles_ is not sized here, so every access to it must check looks_ first.
    if (looks_) particles_.resize(static_cast<std::size_t>(count));
    count_ = std::min(count_, count);
}

void ParticleSystem::setTexture(const std::string& file) {
    // If the image cannot be loaded, the present texture stays.
    if (Texture2D* texture = TextureCache::getInstance().addImage(file)) setTexture(texture);
}

// [SECTION] Frame

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Each channel is drawn in its own statement, which fixes the order of the random numbers.
// Clamping means that 0.9 with a variance of 0.3 gives at most 1.
Color4F ParticleSystem::varyColor(const Color4F& colour, const Color4F& variance) {
    const float r = clamp01(vary(colour.r, variance.r));
    const float g = clamp01(vary(colour.g, variance.g));
    const float b = clamp01(vary(colour.b, variance.b));
    const float a = clamp01(vary(colour.a, variance.a));
    return {r, g, b, a};
}

// Gives the system's origin in the space its particles live in. Only this point is transformed:
// offsets and directions are added to it unrotated. Grouped particles need no origin, as draw()
// uses their position alone.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (settings_.positionType) {
        case ParticlePositionType::Free:
            return getNodeToWorldTransform().apply(Vec2());
        case ParticlePositionType::Relative:
            return getNodeToParentTransform().apply(Vec2());
        case ParticlePositionType::Grouped:
            break;
    }
    return {};
}

// Must equal the count of random numbers emitParticle() draws after the lifetime; a draw added
// there has to be added here, or systems without looks drift away from those with them. A gravity
// system with its own end size gives 2 + 8 + 2 + 2 + 1 + 3 = 18. The result must stay below
// ParticleRandom::kMaxSkip, 32.
int ParticleSystem::drawsAfterLife() const {
    const ParticleSettings& s = settings_;
    const int sized = s.endSize != ParticleSettings::START_SIZE_EQUAL_TO_END_SIZE ? 2 : 1;
    const int moved =
        s.emitterMode == ParticleEmitterMode::Gravity
            ? 3
            : (s.radius.endRadius != ParticleSettings::START_RADIUS_EQUAL_TO_END_RADIUS ? 3 : 2);
    return 2 /* position */ + 8 /* colours */ + sized + 2 /* spin */ + 1 /* angle */ + moved;
}

// The caller must make sure that count_ is below totalParticles, because the new particle takes
// the slot at count_.
void ParticleSystem::emitParticle(Vec2 origin) {
    const std::size_t index = static_cast<std::size_t>(count_++);
    const ParticleSettings& s = settings_;
    // A variance larger than the life can give a negative value; cut to 0, such a particle dies in
    // the same update() that emitted it.
    const float life = std::max(0.0f, vary(s.life, s.lifeVar));
    lifetimes_[index] = life;
    if (!looks_) {
        random_.skip(drawsAfterLife());
        return;
    }
    Particle& p = particles_[index];
    // The slot may hold the data of a dead particle, and deltaSize and deltaRadius are set only in
    // some cases below.
    p = Particle();
    // With a life of 2 s, a size going from 10 to 30 changes by 20 * 0.5 = 10 a second. A life of
    // 0 gives rates of 0 instead of a division by zero.
    const float perSecond = life > 0 ? 1.0f / life : 0.0f;  // deltas are per second of the lifetime

    const float offsetX = s.posVar.x * random_.symmetric();
    const float offsetY = s.posVar.y * random_.symmetric();
    p.pos = {offsetX, offsetY};
    p.startPos = origin;

    const Color4F start = varyColor(s.startColor, s.startColorVar);
    const Color4F end = varyColor(s.endColor, s.endColorVar);
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                    (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

    p.size = std::max(0.0f, vary(s.startSize, s.startSizeVar));
    if (s.endSize != ParticleSettings::START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = (std::max(0.0f, vary(s.endSize, s.endSizeVar)) - p.size) * perSecond;
    }
    p.rotation = vary(s.startSpin, s.startSpinVar);
    p.deltaRotation = (vary(s.endSpin, s.endSpinVar) - p.rotation) * perSecond;

    const float direction = radians(vary(s.angle, s.angleVar));
    if (s.emitterMode == ParticleEmitterMode::Gravity) {
        const float speed = vary(s.gravity.speed, s.gravity.speedVar);
        p.dir = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = vary(s.gravity.radialAccel, s.gravity.radialAccelVar);
        p.tangentialAccel = vary(s.gravity.tangentialAccel, s.gravity.tangentialAccelVar);
        // The sign flips because directions count anticlockwise and spins clockwise: straight up
        // is 90 as a direction and -90 as a rotation. The spin numbers above are drawn even so,
        // which keeps the count in drawsAfterLife() right.
        if (s.gravity.rotationIsDir) p.rotation = -degrees(std::atan2(p.dir.y, p.dir.x));
    } else {
        // advance() overwrites pos with a point on the orbit, so the orbit's centre is kept apart.
        // That first happens in the update() that emits the particle, before it can be drawn.
        p.offset = p.pos;
        p.radius = vary(s.radius.startRadius, s.radius.startRadiusVar);
        if (s.radius.endRadius != ParticleSettings::START_RADIUS_EQUAL_TO_END_RADIUS) {
            p.deltaRadius = (vary(s.radius.endRadius, s.radius.endRadiusVar) - p.radius) * perSecond;
        }
        p.angle = direction;
        // Despite its name, the field holds radians a second, which advance() adds straight to the
        // angle in radians.
        p.degreesPerSecond = radians(vary(s.radius.rotatePerSecond, s.radius.rotatePerSecondVar));
    }
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (settings_.emitterMode == ParticleEmitterMode::Gravity) {
        const float length = p.pos.length();
        // A particle exactly on the source has no outward direction, so radial and tangential
        // acceleration are both 0 there.
        const Vec2 radial = length > 0 ? p.pos / length : Vec2();
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        // Velocity changes before position, so the new speed already counts in this step. The
        // tangential direction is the radial one turned 90 degrees anticlockwise: (1, 0) becomes
        // (0, 1).
        p.dir += (radial * p.radialAccel + tangential + settings_.gravity.gravity) * dt;
        p.pos += p.dir * dt;
        if (settings_.gravity.rotationIsDir) {
            p.rotation = -degrees(std::atan2(p.dir.y, p.dir.x));
        } else {
            p.rotation += p.deltaRotation * dt;
        }
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The orbit vector is subtracted, so angle 0 puts the particle to the left of its centre.
        p.pos = p.offset - Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        p.rotation += p.deltaRotation * dt;
    }
    // Colours are not clamped here; draw() does that when it makes bytes.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN, like a negative step, counts as 0.
    if (!(dt >= 0)) dt = 0;
    if (active_ || count_ > 0) DrawRevision::bump();
    if (active_) {
        const bool infinite = settings_.duration < 0;
        // Only the part of the step inside the duration releases particles.
        const float emitting = infinite ? dt : std::clamp(settings_.duration - elapsed_, 0.0f, dt);
        if (count_ < settings_.totalParticles && settings_.emissionRate > 0) {
            // More than the whole store is never owed; this also keeps huge rates finite.
            emitCounter_ +=
                std::min(emitting * settings_.emissionRate, static_cast<float>(settings_.totalParticles));
            // Worked out once for all particles of this step, and only when one is due and its
            // place matters.
            const Vec2 origin = looks_ && emitCounter_ >= 1 - kEmitTolerance ? emissionOrigin() : Vec2();
            // The fraction is carried over: 2.5 owed releases two and leaves 0.5 for the next
            // step. The tolerance lets 0.9995 release one as well, which leaves -0.0005 for the
            // clamp below to lift to 0.
            while (count_ < settings_.totalParticles && emitCounter_ >= 1 - kEmitTolerance) {
                emitParticle(origin);
                emitCounter_ -= 1;
            }
            emitCounter_ = std::clamp(emitCounter_, 0.0f, 1.0f);  // a full store does not save up a burst
        }
        elapsed_ += dt;
        // Stopping comes after the emission above, so the last part of the duration still releases
        // its particles.
        if (!infinite && elapsed_ >= settings_.duration) stopSystem();
    }

    // Every lifetime runs down first, in a loop the compiler vectorises; then the dead go, each replaced
    // by the last one alive, and the living move on (without looks, nothing is left to do once the
    // dead are gone).
    float* lifetimes = lifetimes_.data();
    // Includes the particles just emitted, so they age and move by the whole step too.
    const int alive = count_;
    int dead = 0;
    for (int i = 0; i < alive; ++i) {
        lifetimes[i] -= dt;
        dead += lifetimes[i] <= 0;
    }
    // With lifetimes 0, 5 and -1, slot 0 first takes the -1, is found dead again, then takes the
    // 5, and one particle is left. That is why i stays put after a replacement. Without looks the
    // loop can end as soon as dead reaches 0.
    for (int i = 0; i < count_ && (dead > 0 || looks_);) {
        if (lifetimes[i] <= 0) {
            const int last = --count_;
            --dead;
            lifetimes[i] = lifetimes[last];
            // The two arrays must move together, or a particle would go on with another one's
            // lifetime.
            if (looks_) particles_[static_cast<std::size_t>(i)] = particles_[static_cast<std::size_t>(last)];
            continue;
        }
        if (looks_) advance(particles_[static_cast<std::size_t>(i)], dt);
        ++i;
    }

    // Waits for emission to end and the last particle to die. A system without a parent is left
    // alone.
    if (!active_ && count_ == 0 && autoRemoveOnFinish_ && getParent()) {
        RefPtr<ParticleSystem> keep(this);  // the parent may hold the last reference
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (count_ == 0 || !looks_) return;
    Texture2D* texture = texture_.get();
    const TextureHandle handle = texture ? texture->handleFor(renderer) : 0;
    if (texture && handle == 0) return;  // the texture could not be made; plain squares would mislead
    // Straight-alpha texels under "premultiplied" factors draw the same as straight alpha blending.
    BlendMode blend = settings_.blendMode;
    if (blend == BlendMode::PremultipliedAlpha && !(texture && texture->hasPremultipliedAlpha())) {
        blend = BlendMode::Alpha;
    }
    const bool premultiply = blend == BlendMode::PremultipliedAlpha;

    AffineTransform toNode;  // from where particles live into this node's space
    // Free particles hold world positions and relative ones parent positions. Going back through
    // the node's inverse cancels the node's own movement once toFrame is applied.
    if (settings_.positionType == ParticlePositionType::Free) toNode = getWorldToNodeTransform();
    if (settings_.positionType == ParticlePositionType::Relative) toNode = getParentToNodeTransform();
    const bool grouped = settings_.positionType == ParticlePositionType::Grouped;
    const AffineTransform toFrame = renderer.getWorldToFrame() * nodeToWorld;
    const float frameScale = std::sqrt(std::max(toFrame.a * toFrame.a + toFrame.b * toFrame.b,
                                                toFrame.c * toFrame.c + toFrame.d * toFrame.d));
    const Size frame = renderer.getFrameSize();
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;

    vertices_.clear();
    // Each quad is two triangles, so six vertices a particle.
    vertices_.reserve(static_cast<std::size_t>(count_) * 6);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float half = p.size / 2;
        // The negated test also skips a size that is NaN.
        if (!(half > 0)) continue;
        const Vec2 centre = grouped ? p.pos : toNode.apply(p.startPos + p.pos);
        // Quads wholly off the frame (or at no finite place) are not drawn.
        const Vec2 onFrame = toFrame.apply(centre);
        // Half the diagonal, as the quad may be turned to any angle: a size of 10 reaches about
        // 7.07 points from its centre before scaling.
        const float reach = half * std::numbers::sqrt2_v<float> * frameScale;
        if (!(onFrame.x + reach >= 0 && onFrame.x - reach <= frame.width && onFrame.y + reach >= 0 &&
              onFrame.y - reach <= frame.height)) {
            continue;
        }
        // Spin is clockwise, as for nodes; y points up in node space.
        const float turn = radians(p.rotation);
        const float c = std::cos(turn) * half, s = std::sin(turn) * half;
        // At a turn of 90 degrees right becomes (0, -half), pointing down, which is a clockwise
        // turn with y up.
        const Vec2 right(c, -s), up(s, c);
        const Vec2 corners[4] = {centre - right - up, centre + right - up, centre - right + up,
                                 centre + right + up};  // bottom-left, bottom-right, top-left, top-right
        const float alpha = clamp01(p.color.a) * opacity;
        // Premultiplied blending expects colours already scaled by alpha: full red at alpha 0.5
        // goes out as 128 in both red and alpha.
        const float rgbScale = premultiply ? alpha : 1.0f;
        const Color4B colour{toByte(p.color.r * tint.r / 255.0f * rgbScale),
                             toByte(p.color.g * tint.g / 255.0f * rgbScale),
                             toByte(p.color.b * tint.b / 255.0f * rgbScale), toByte(alpha)};
        Vertex v[4];
        // The bottom corners take texture coordinate 1, because y points up in node space while
        // the image's first row is its top.
        const Vec2 texCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int k = 0; k < 4; ++k) v[k] = {toFrame.apply(corners[k]), colour, texCoords[k]};
        // The triangles share the diagonal from bottom-right to top-left and wind the same way.
        vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[1], v[3], v[2]});
    }
    // Handle 0 stands for plain squares. The batch may be empty here if every quad was skipped.
    renderer.drawQuadBatch(handle, vertices_.data(), vertices_.size(), blend);
}

}  // namespace engine
