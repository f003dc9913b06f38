#include "framework/scene/VVParticle.h"

#include <unordered_map>

#include "framework/util/ScreenMetrics.h"
#include "framework/util/TextEncoding.h"

namespace {

using PrototypeCache = std::unordered_map<std::string, engine::RefPtr<VVParticle>>;

PrototypeCache& prototypes() {
    // Never destroyed: prototypes live until the process ends, past the director and the caches
    // their destructors would reach.
    static auto* cache = new PrototypeCache;
    return *cache;
}

}  // namespace

VVParticle* VVParticle::create(const std::string& file) {
    PrototypeCache& cache = prototypes();
    if (auto it = cache.find(file); it != cache.end()) return it->second->cloneAndAutoRelease();
    auto* prototype = new VVParticle;
    if (!prototype->initWithFile(vv_gbkToUtf8(file))) {
        prototype->release();
        return nullptr;
    }
    engine::RefPtr<VVParticle>& slot = cache[file];
    slot = prototype;
    prototype->release();  // the cache holds it now
    return slot->cloneAndAutoRelease();
}

VVParticle* VVParticle::cloneAndAutoRelease() const {
    auto* copy = new VVParticle;
    copy->initWithTotalParticles(getTotalParticles());
    copy->copySettingsFrom(*this);
    copy->setPosition(vv_vsAt(0.5f, 0.5f));
    copy->setAutoRemoveOnFinish(true);
    copy->autorelease();
    return copy;
}
