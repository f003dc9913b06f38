// A texture: an RGBA image kept in memory and uploaded to a renderer the first time it is drawn.
//
// Keeping the pixels lets textures be made before any renderer exists (headless runs, start-up) and
// survive a change of renderer; a texture re-uploads when drawn by another renderer or after its
// pixels changed. A texture read from an image file (setSourceFile; the texture cache sets it) drops
// its pixels once the renderer holds them, decodes the file again when they are next needed (getImage,
// another renderer) and keeps them from then on: the renderer's copy is the only one while the game
// runs. A texture can also start without pixels (createDeferred): of the size its file declares, it
// decodes the file, or takes a decoding already under way, when it is first drawn or read.
// Sizes are in pixels; one pixel is one point. Reference counted; main thread only.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Null (and a logged line) for an empty image. The image is taken over (moved in, or copied).
    static Texture2D* create(Image image);
    // A texture of the image file at path (its size as the file declares it, within Image's limits),
    // whose pixels come from `decoding` when it is given and yields them, else from the file.
    static Texture2D* createDeferred(int width, int height, const std::string& path,
                                     std::future<Image> decoding = {});
    bool initWithImage(Image image);
    // Replaces the pixels (the size may change); uploaded again at the next draw.
    void updateWithImage(const Image& image);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The pixels; decoded from the source file when they were dropped after the upload or not yet
    // decoded (empty, with a logged line, when the file can no longer be read).
    const Image& getImage() const;
    // The image file the pixels came from; "" (the default) keeps the pixels for the texture's life.
    void setSourceFile(const std::string& path) { sourceFile_ = path; }
    const std::string& getSourceFile() const { return sourceFile_; }
    // Whether the pixels are in memory now (false once dropped after an upload, and before a deferred
    // texture's are decoded).
    bool hasPixelsInMemory() const { return !image_.empty(); }
    // Changes whenever the pixels do; unique across all textures, so it also tells textures apart
    // that come to live at the same address.
    std::uint64_t getPixelsVersion() const { return pixelsVersion_; }

    // Premultiplied textures carry colour already multiplied by alpha (default false); sprites then
    // blend with BlendMode::PremultipliedAlpha.
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    // The renderer's handle for this texture, uploading first when needed; 0 when the renderer
    // cannot make it.
    TextureHandle handleFor(Renderer& renderer);

    // The bytes the renderer holds for this texture (0 when it holds none).
    std::size_t getUploadedBytes() const;
    // The drawn frame (TextureCache::getDrawnFrames) of the texture's last upload or draw.
    unsigned getLastDrawnFrame() const { return lastDrawnFrame_; }
    // A texture whose pixels its file gives again lets the renderer's copy go: the next draw decodes
    // and uploads it anew. False (nothing done) for any other.
    bool releaseReloadableUpload();

protected:
    Texture2D() = default;
    ~Texture2D() override;

private:
    void releaseUpload();
    // The pixels, decoded first when they are not in memory.
    const Image& pixels() const;

    mutable Image image_;                  // empty while dropped after an upload or not yet decoded
    mutable std::future<Image> decoding_;  // a deferred texture's decoding under way, until taken
    int width_ = 0, height_ = 0;
    std::string sourceFile_;
    bool dropped_ = false;             // the pixels were dropped after an upload
    mutable bool keepPixels_ = false;  // set once the dropped pixels were asked for
    mutable bool unreadable_ = false;  // the file failed to give the pixels once
    std::uint64_t pixelsVersion_ = 0;
    bool premultiplied_ = false;
    // The upload: which renderer holds it, its handle, and whether it is older than the pixels.
    std::weak_ptr<Renderer*> uploadedTo_;
    Renderer* uploadedRenderer_ = nullptr;
    TextureHandle handle_ = 0;
    int uploadedWidth_ = 0, uploadedHeight_ = 0;
    bool stale_ = true;
    unsigned lastDrawnFrame_ = 0;
};

}  // namespace engine
