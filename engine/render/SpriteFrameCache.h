// Sprite frames by name, as sprite sheets define them.
//
// Sheet files are read by a loader that the owner of the sheet format installs (the framework routes
// them through its layout gate); the cache itself only stores frames. Lookups of unknown names return
// null quietly, so callers can test for a frame before falling back to an image file. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    // Reads a sheet (property list) and adds its frames; the texture file is "" for the sheet's own.
    using SheetLoader = std::function<void(const std::string& sheetFile, const std::string& textureFile)>;

    static SpriteFrameCache& getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);  // replaces a frame of that name
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null when unknown
    bool isSpriteFrameExist(const std::string& name) const { return getSpriteFrameByName(name) != nullptr; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromTexture(const Texture2D* texture);
    void removeSpriteFrames();
    std::size_t size() const { return frames_.size(); }

    // Sheet loading goes through the installed loader; without one it logs and adds nothing.
    void setSheetLoader(SheetLoader loader) { sheetLoader_ = std::move(loader); }
    void addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile = "");

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
    SheetLoader sheetLoader_;
};

}  // namespace engine
