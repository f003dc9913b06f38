// Textures by key: image files by their resolved path, generated images by a caller's key.
//
// A file is read and decoded once; later requests for the same file return the same texture. The
// cache retains its textures until they are removed. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    using TextureMap = std::map<std::string, RefPtr<Texture2D>, std::less<>>;

    static TextureCache& getInstance();

    // The texture of an image file (looked up like every resource); null and a logged line when the
    // file is missing or not an image.
    Texture2D* addImage(const std::string& path);
    // Caches a texture made from pixels under key, replacing an earlier one of that key.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under, or "".
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }
    // Every cached texture by key, for the framework's diagnostics and memory figures.
    const TextureMap& getTextures() const { return textures_; }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    TextureMap textures_;
};

}  // namespace engine
