// libFuzzer target for the property-list reader and the particle loader on top of it. Whatever the
// input, the reader must give a value or a reason; a dict must be read as a particle description or
// refused with a reason; an accepted description must keep its promises (a particle count within the
// limit, finite numbers) and survive being run and drawn for a few frames; an embedded texture must
// decode or be refused within its size bound.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/render/NullRenderer.h"
#include "engine/services/PropertyList.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

bool allFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool finite(const engine::Color4F& c) {
    return allFinite({c.r, c.g, c.b, c.a});
}

void checkSettings(const engine::ParticleSettings& s) {
    check(s.totalParticles >= 1 && s.totalParticles <= engine::kMaxParticles);
    check(allFinite({s.duration, s.emissionRate, s.life, s.lifeVar, s.angle, s.angleVar, s.startSize,
                     s.startSizeVar, s.endSize, s.endSizeVar, s.startSpin, s.startSpinVar, s.endSpin,
                     s.endSpinVar, s.posVar.x, s.posVar.y}));
    const engine::ParticleSettings::GravityMode& g = s.gravity;
    check(allFinite({g.gravity.x, g.gravity.y, g.speed, g.speedVar, g.tangentialAccel, g.tangentialAccelVar,
                     g.radialAccel, g.radialAccelVar}));
    const engine::ParticleSettings::RadiusMode& r = s.radius;
    check(allFinite({r.startRadius, r.startRadiusVar, r.endRadius, r.endRadiusVar, r.rotatePerSecond,
                     r.rotatePerSecondVar}));
    check(finite(s.startColor) && finite(s.startColorVar) && finite(s.endColor) && finite(s.endColorVar));
}

// Runs the settings for a few frames of different lengths and draws them; fewer particles keep each
// input quick.
void runAndDraw(engine::ParticleSettings settings) {
    static engine::NullRenderer renderer({64, 64});
    settings.totalParticles = std::min(settings.totalParticles, 200);
    engine::ParticleSystem* system = engine::ParticleSystem::createWithSettings(settings, nullptr);
    system->setRandomSeed(1);
    for (float dt : {0.0f, 1 / 60.0f, 0.25f, 1 / 60.0f}) {
        system->update(dt);
        check(system->getParticleCount() >= 0 && system->getParticleCount() <= settings.totalParticles);
        renderer.beginFrame({0, 0, 0, 255});
        system->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    }
    engine::AutoreleasePool::current().drain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<engine::Value> value = engine::parsePropertyList(text, &error);
    if (!value) {
        check(!error.empty());
        return 0;
    }
    if (value->type() != engine::Value::Type::Map) return 0;

    engine::ParticleDescription description;
    error.clear();
    if (!engine::readParticleDescription(value->asMap(), description, error)) {
        check(!error.empty());
        return 0;
    }
    checkSettings(description.settings);
    runAndDraw(description.settings);
    if (!description.textureImageData.empty()) {
        engine::Image image;
        error.clear();
        // No image codec is installed here: the base64 and inflate stages are what is exercised.
        if (!engine::decodeEmbeddedParticleImage(description.textureImageData, image, error))
            check(!error.empty());
    }
    return 0;
}
