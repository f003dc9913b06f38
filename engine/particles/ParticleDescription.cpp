/*
 * Turns the dictionary of a particle description into ParticleSettings plus a source position,
 * texture texts and warnings. readParticleDescription pulls each key through one KeyReader, which
 * converts numbers and number text and keeps the first problem it meets. Reading goes on after a
 * problem; the error is looked at once, after the range checks, so a refused dictionary can leave
 * the output partly filled. The clamp on the particle count, the derived emission rate and the
 * blend mode come last, because they need values that have passed those checks.
 */
#include "engine/particles/ParticleDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Reads keys of the dict into settings, remembering the first problem.
class KeyReader {
public:
    // Only a reference is kept, so the dictionary must outlive the reader.
    explicit KeyReader(const ValueMap& dict) : dict_(dict) {}

    // A key that is present but holds a Null value counts as missing.
    bool has(std::string_view key) const { return !valueAt(dict_, key).isNull(); }

    // A present key must hold a finite number; a missing one leaves target as it is.
    void number(std::string_view key, float& target) {
        double value = 0;
        // read() has already refused anything outside float range, so this narrowing cannot
        // overflow.
        if (read(key, value)) target = static_cast<float>(value);
    }
    // Fractions are cut towards zero: 2.9 gives 2, and the text "1e3" gives 1000.
    void integer(std::string_view key, int& target) {
        double value = 0;
        if (!read(key, value)) return;
        // These bounds lie just inside the range of a 32-bit int; converting a double that does
        // not fit would be undefined behaviour.
        if (value < -2e9 || value > 2e9) {
            fail(key, "is out of range");
            return;
        }
        target = static_cast<int>(value);
    }
    // Any number but 0 is true, so 0.5 sets the flag. The text "1" works too, but the text "true"
    // is refused by read() as not a number.
    void flag(std::string_view key, bool& target) {
        double value = 0;
        if (read(key, value)) target = value != 0;
    }
    // Each channel is a key of its own, so a missing one keeps its default while the others are
    // set. Values outside 0..1 pass here and are clamped when a particle is emitted.
    void colour(const std::string& prefix, Color4F& target) {
        number(prefix + "Red", target.r);
        number(prefix + "Green", target.g);
        number(prefix + "Blue", target.b);
        number(prefix + "Alpha", target.a);
    }
    std::string text(std::string_view key) {
        const Value& value = valueAt(dict_, key);
        if (value.isNull()) return {};
        // The text is still returned after a wrong type; the recorded error is what makes the
        // whole description fail.
        if (value.type() != Value::Type::String) fail(key, "is not text");
        return value.asString();
    }

    void fail(std::string_view key, const std::string& why) {
        // Later problems are dropped, so the message names the first bad key in reading order.
        if (error_.empty()) error_ = "'" + std::string(key) + "' " + why;
    }
    const std::string& error() const { return error_; }

private:
    // Returns false both for a missing key and for a bad value; only the second records an error.
    // Callers pass a local variable, so their target stays untouched either way.
    bool read(std::string_view key, double& out) {
        const Value& value = valueAt(dict_, key);
        switch (value.type()) {
            case Value::Type::Null:
                return false;
            case Value::Type::Bool:
            case Value::Type::Int:
            case Value::Type::Float:
                out = value.asDouble();
                break;
            case Value::Type::String: {
                const std::string text = value.asString();
                auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), out);
                // The whole text must be consumed: "12" passes, while "12px" stops at the "p" and
                // is refused. Leading spaces and a plus sign are refused as well, since from_chars
                // does not skip them.
                if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
                    fail(key, "is not a number");
                    return false;
                }
                break;
            }
            default:
                fail(key, "is not a number");
                return false;
        }
        // Needed for text too, because from_chars accepts "inf" and "nan".
        if (!std::isfinite(out)) {
            fail(key, "is not a finite number");
            return false;
        }
        if (std::abs(out) > std::numeric_limits<float>::max()) {
            fail(key, "is out of range");
            return false;
        }
        return true;
    }

    const ValueMap& dict_;
    std::string error_;
};

constexpr int GL_ONE = 1, GL_SRC_ALPHA = 770, GL_ONE_MINUS_SRC_ALPHA = 771;

}  // namespace

// Traced by pairs: 770/1 and 1/1 give Additive, 1/771 gives PremultipliedAlpha, and 770/771
// matches no branch and keeps the Alpha set at the top. A pair such as 0/1 reaches the last branch
// and returns false, with mode still Alpha.
bool blendModeForGlFactors(int source, int destination, BlendMode& mode) {
    mode = BlendMode::Alpha;
    if (destination == GL_ONE && (source == GL_SRC_ALPHA || source == GL_ONE)) {
        mode = BlendMode::Additive;
    } else if (destination == GL_ONE_MINUS_SRC_ALPHA && source == GL_ONE) {
        mode = BlendMode::PremultipliedAlpha;
    } else if (destination != GL_ONE_MINUS_SRC_ALPHA || source != GL_SRC_ALPHA) {
        return false;
    }
    return true;
}

bool readParticleDescription(const ValueMap& dict, ParticleDescription& out, std::string& error) {
    // Clears what an earlier use left behind, so that missing keys really mean the defaults.
    out = ParticleDescription();
    ParticleSettings& s = out.settings;
    KeyReader keys(dict);

    if (!keys.has("maxParticles")) {
        error = "no 'maxParticles': not a particle description";
        return false;
    }
    keys.integer("maxParticles", s.totalParticles);
    keys.number("duration", s.duration);
    keys.number("particleLifespan", s.life);
    keys.number("particleLifespanVariance", s.lifeVar);
    keys.number("angle", s.angle);
    keys.number("angleVariance", s.angleVar);
    keys.number("startParticleSize", s.startSize);
    keys.number("startParticleSizeVariance", s.startSizeVar);
    keys.number("finishParticleSize", s.endSize);
    keys.number("finishParticleSizeVariance", s.endSizeVar);
    keys.colour("startColor", s.startColor);
    keys.colour("startColorVariance", s.startColorVar);
    keys.colour("finishColor", s.endColor);
    keys.colour("finishColorVariance", s.endColorVar);
    keys.number("rotationStart", s.startSpin);
    keys.number("rotationStartVariance", s.startSpinVar);
    keys.number("rotationEnd", s.endSpin);
    keys.number("rotationEndVariance", s.endSpinVar);
    keys.number("sourcePositionx", out.sourcePosition.x);
    keys.number("sourcePositiony", out.sourcePosition.y);
    keys.number("sourcePositionVariancex", s.posVar.x);
    keys.number("sourcePositionVariancey", s.posVar.y);

    // The values of both emitter modes are read whatever emitterType says; it is only checked
    // further down.
    keys.number("gravityx", s.gravity.gravity.x);
    keys.number("gravityy", s.gravity.gravity.y);
    keys.number("speed", s.gravity.speed);
    keys.number("speedVariance", s.gravity.speedVar);
    keys.number("tangentialAcceleration", s.gravity.tangentialAccel);
    keys.number("tangentialAccelVariance", s.gravity.tangentialAccelVar);
    keys.number("radialAcceleration", s.gravity.radialAccel);
    keys.number("radialAccelVariance", s.gravity.radialAccelVar);
    keys.flag("rotationIsDir", s.gravity.rotationIsDir);

    // A particle's orbit runs from startRadius to endRadius, so the "max" keys fill the start and
    // the "min" keys the end.
    keys.number("maxRadius", s.radius.startRadius);
    keys.number("maxRadiusVariance", s.radius.startRadiusVar);
    keys.number("minRadius", s.radius.endRadius);
    keys.number("minRadiusVariance", s.radius.endRadiusVar);
    keys.number("rotatePerSecond", s.radius.rotatePerSecond);
    keys.number("rotatePerSecondVariance", s.radius.rotatePerSecondVar);

    int emitterType = 0, positionType = 0;
    keys.integer("emitterType", emitterType);
    keys.integer("positionType", positionType);
    // These defaults apply to each key separately: a description with only blendFuncDestination 1
    // becomes 770/1, which is additive.
    int blendSource = GL_SRC_ALPHA, blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    keys.integer("blendFuncSource", blendSource);
    keys.integer("blendFuncDestination", blendDestination);

    keys.number("emissionRate", s.emissionRate);
    out.textureFileName = keys.text("textureFileName");
    out.textureImageData = keys.text("textureImageData");

    // The checks see values already cut to integers, so a maxParticles of 0.5 arrives as 0 and is
    // refused.
    if (keys.error().empty()) {
        if (emitterType != 0 && emitterType != 1) {
            keys.fail("emitterType", std::to_string(emitterType) + " is neither 0 (gravity) nor 1 (radius)");
        } else if (positionType < 0 || positionType > 2) {
            keys.fail("positionType",
                      std::to_string(positionType) + " is not 0 (free), 1 (relative) or 2 (grouped)");
        } else if (s.totalParticles < 1) {
            keys.fail("maxParticles", std::to_string(s.totalParticles) + " is below 1");
        }
    }
    if (!keys.error().empty()) {
        error = keys.error();
        return false;
    }
    s.emitterMode = emitterType == 1 ? ParticleEmitterMode::Radius : ParticleEmitterMode::Gravity;
    // The cast relies on the check for 0 to 2 above and on the enumerators being numbered in that
    // order.
    s.positionType = static_cast<ParticlePositionType>(positionType);
    // The clamp must come before the rate below is derived. With 20000 particles and a lifespan of
    // 2 s, the rate is then 10000 / 2 = 5000 a second.
    if (s.totalParticles > kMaxParticles) {
        out.warnings.push_back("maxParticles " + std::to_string(s.totalParticles) + " cut to " +
                               std::to_string(kMaxParticles));
        s.totalParticles = kMaxParticles;
    }
    // Asks for the key itself, because an explicit rate of 0 must stay 0. Without the key, 100
    // particles living 4 s give 25 a second. With a lifespan of 0 or less the rate keeps its
    // default of 0, and nothing is emitted.
    if (!keys.has("emissionRate") && s.life > 0) {
        // A lifespan near zero would make the rate infinite; a million a second is already every frame.
        s.emissionRate = std::min(static_cast<float>(s.totalParticles) / s.life, 1e6f);
    }
    if (!blendModeForGlFactors(blendSource, blendDestination, s.blendMode)) {
        out.warnings.push_back("blend factors " + std::to_string(blendSource) + "/" +
                               std::to_string(blendDestination) +
                               " are not supported; drawing with alpha blending");
    }
    return true;
}

}  // namespace engine
