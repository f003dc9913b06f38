/*
 * Maps resolved file paths and callers' keys to shared textures, and limits how much uploaded data
 * they hold. A prefetched file waits in pending_ while a worker decodes it, and moves to textures_
 * when addImage claims it, which either waits for the pixels or hands the running decoding to a
 * deferred texture. endDrawnFrame advances the frame count that textures stamp on themselves when
 * drawn, and uses those stamps to choose which uploads to let go.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/services/FileUtils.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // A path that does not resolve serves as its own key.
    return full.empty() ? path : full;
}

namespace {

bool isIntactPng(const ImageHeader& header) {
    return header.format == ImageFormat::Png && header.chunksWhole &&
           Image::isValidSize(header.width, header.height);
}

}  // namespace

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    if (decodingOnFirstUse_) {
        if (Texture2D* texture = addDeferred(path, key)) return texture;
    }
    Image image;
    if (auto it = pending_.find(key); it != pending_.end()) {
        // A future gives its result once, so the entry is erased after get(), which waits for the
        // worker if need be.
        image = it->second.decoding.get();
        pending_.erase(it);
    }
    // Reached with an empty image when nothing was prefetched or the prefetched decoding failed;
    // the file is then decoded on this thread.
    if (image.empty() && !image.initWithFile(path)) return nullptr;
    Texture2D* texture = Texture2D::create(std::move(image));
    if (!texture) return nullptr;
    // Has to follow create, because initWithImage clears the source file. From here on the texture
    // may drop its pixels after an upload.
    texture->setSourceFile(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addDeferred(const std::string& path, const std::string& key) {
    ImageHeader header;
    std::future<Image> decoding;
    if (auto it = pending_.find(key); it != pending_.end()) {
        // The entry stays in pending_, so addImage can still take its decoding after this refusal.
        if (!isIntactPng(it->second.header)) return nullptr;
        header = it->second.header;
        decoding = std::move(it->second.decoding);
        pending_.erase(it);
    } else {
        header = readImageHeader(FileUtils::getInstance().getDataFromFile(path));
        if (!isIntactPng(header)) return nullptr;
    }
    Texture2D* texture = Texture2D::createDeferred(static_cast<int>(header.width),
                                                   static_cast<int>(header.height), key, std::move(decoding));
    if (texture) textures_[key] = texture;
    return texture;
}

void TextureCache::prefetch(const std::vector<std::string>& paths) {
    if (!prefetching_) return;
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& path : paths) {
        const std::string key = keyFor(path);
        if (textures_.contains(key) || pending_.contains(key) || !files.isFileExist(path)) continue;
        std::vector<std::uint8_t> bytes = files.getDataFromFile(path);
        if (bytes.empty()) continue;
        // Read before the lambda below moves bytes away. A path listed twice is decoded once, as
        // the second finds the key in pending_.
        const ImageHeader header = readImageHeader(bytes);
        // std::launch::async starts the work at once; a deferred launch would decode only when
        // get() is called.
        pending_.emplace(key, Pending{header, std::async(std::launch::async, [bytes = std::move(bytes)] {
                                          Image image;
                                          image.initWithEncodedData(bytes);
                                          if (ImageCodec* codec = getImageCodec()) codec->endWorkerThread();
                                          return image;
                                      })});
    }
}

// Textures drawn in the last few frames stay: they are on screen.
constexpr unsigned kUploadIdleFrames = 30;

void TextureCache::endDrawnFrame() {
    ++drawnFrames_;
    // The count above goes on without a budget, because the textures' stamps are taken from it.
    if (uploadBudget_ == 0) return;
    std::size_t held = 0;
    std::vector<Texture2D*> idle;
    for (const auto& [key, texture] : textures_) {
        held += texture->getUploadedBytes();
        // At frame 100 a texture last drawn at 69 is idle (31 > 30), one drawn at 70 is not. The
        // unsigned difference stays right when the counter wraps.
        if (drawnFrames_ - texture->getLastDrawnFrame() > kUploadIdleFrames &&
            texture->getUploadedBytes() > 0)
            idle.push_back(texture.get());
    }
    // held covers every cached texture but only idle ones can be released, so the total may stay
    // above the budget.
    if (held <= uploadBudget_) return;
    std::sort(idle.begin(), idle.end(), [](const Texture2D* a, const Texture2D* b) {
        return a->getLastDrawnFrame() < b->getLastDrawnFrame();
    });
    for (Texture2D* texture : idle) {
        if (held <= uploadBudget_) break;
        // Taken before the release, after which getUploadedBytes returns 0.
        const std::size_t bytes = texture->getUploadedBytes();
        if (texture->releaseReloadableUpload()) held -= bytes;
    }
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    // No source file is set, so the pixels stay in memory and endDrawnFrame counts this upload but
    // cannot release it.
    Texture2D* texture = Texture2D::create(image);
    if (texture) textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The key is tried as given first, which finds generated images; only then is it resolved as a
    // file name.
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& [key, cached] : textures_) {
        if (cached.get() == texture) return key;
    }
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    pending_.clear();  // waits for decodings under way
    textures_.clear();
}

}  // namespace engine
