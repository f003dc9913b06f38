// Textures by key: image files by their resolved path, generated images by a caller's key.
//
// A file is read and decoded once; later requests for the same file return the same texture. The
// cache retains its textures until they are removed. Files a screen is about to show can be
// prefetched: their decoding starts on worker threads, side by side, and addImage takes the result.
// With decoding on first use, addImage of a PNG file whose chunks are whole gives at once a texture of
// the size the file declares; its pixels are decoded (or a prefetched decoding is waited for) when it
// is first drawn or read, so that a screen's set-up goes on while its sheets decode and a run that
// draws nothing decodes nothing. Other files, and broken ones, load as before.
// Main thread only (the workers decode their own bytes and touch nothing else).
#pragma once

#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    using TextureMap = std::map<std::string, RefPtr<Texture2D>, std::less<>>;

    static TextureCache& getInstance();

    // The texture of an image file (looked up like every resource); null and a logged line when the
    // file is missing or not an image.
    Texture2D* addImage(const std::string& path);
    // Starts decoding the image files on worker threads (one each); addImage of one of them then takes
    // its pixels, waiting for them if need be. Files cached, pending or missing are skipped; a file
    // that does not decode is left to addImage, which reports it.
    void prefetch(const std::vector<std::string>& paths);
    // Off by default (decoded in addImage); see above. Textures already cached stay as they are.
    void setDecodingOnFirstUse(bool deferred) { decodingOnFirstUse_ = deferred; }
    // On by default; off, prefetch does nothing (for runs that never draw).
    void setPrefetching(bool prefetching) { prefetching_ = prefetching; }

    // Bytes the renderer may hold for file textures not drawn lately (0, the default: no bound). Past
    // it, endDrawnFrame lets the uploads of those unused longest go, oldest first, while the file
    // gives their pixels again; they decode anew when next drawn.
    void setUploadBudget(std::size_t bytes) { uploadBudget_ = bytes; }
    // Called once after each drawn frame (the director does): counts it and keeps the budget.
    void endDrawnFrame();
    unsigned getDrawnFrames() const { return drawnFrames_; }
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
    struct Pending {
        ImageHeader header;
        std::future<Image> decoding;
    };

    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    // With decoding on first use: the texture of an intact PNG file, not decoded yet; null for any other.
    Texture2D* addDeferred(const std::string& path, const std::string& key);

    TextureMap textures_;
    std::map<std::string, Pending, std::less<>> pending_;  // prefetched files by key
    bool decodingOnFirstUse_ = false;
    bool prefetching_ = true;
    std::size_t uploadBudget_ = 0;
    unsigned drawnFrames_ = 0;
};

}  // namespace engine
