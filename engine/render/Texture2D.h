// A texture: an RGBA image kept in memory and uploaded to a renderer the first time it is drawn.
//
// Keeping the pixels lets textures be made before any renderer exists (headless runs, start-up) and
// survive a change of renderer; a texture re-uploads when drawn by another renderer or after its
// pixels changed. Sizes are in pixels; one pixel is one point. Reference counted; main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Null (and a logged line) for an empty image.
    static Texture2D* create(const Image& image);
    bool initWithImage(const Image& image);
    // Replaces the pixels (the size may change); uploaded again at the next draw.
    void updateWithImage(const Image& image);

    int getPixelsWide() const { return image_.getWidth(); }
    int getPixelsHigh() const { return image_.getHeight(); }
    Size getContentSize() const {
        return Size(static_cast<float>(image_.getWidth()), static_cast<float>(image_.getHeight()));
    }
    const Image& getImage() const { return image_; }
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

protected:
    Texture2D() = default;
    ~Texture2D() override;

private:
    void releaseUpload();

    Image image_;
    std::uint64_t pixelsVersion_ = 0;
    bool premultiplied_ = false;
    // The upload: which renderer holds it, its handle, and whether it is older than the pixels.
    std::weak_ptr<Renderer*> uploadedTo_;
    Renderer* uploadedRenderer_ = nullptr;
    TextureHandle handle_ = 0;
    int uploadedWidth_ = 0, uploadedHeight_ = 0;
    bool stale_ = true;
};

}  // namespace engine
