/*
 * Keeps sprite frames in one shared map from name to reference, and answers lookups and removals
 * from that map alone. Sheet files are not parsed here but handed to the installed loader, which
 * has to be set before the first sheet is requested.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/services/Log.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored and leaves an earlier entry in place, so
    // removeSpriteFramesFromTexture can dereference the entries unchecked.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(const Texture2D* texture) {
    std::erase_if(frames_, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile) {
    if (!sheetLoader_) {
        logMessage("no sprite-sheet loader installed; \"%s\" not loaded", sheetFile.c_str());
        return;
    }
    sheetLoader_(sheetFile, textureFile);
}

}  // namespace engine
