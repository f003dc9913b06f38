// A renderer that draws nothing, for headless runs: it hands out texture handles, counts what would
// be drawn (getFrameStats) and reads back a frame of the clear colour.
#pragma once

#include <set>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Size frameSize = {720, 1280}) : frameSize_(frameSize) {}

    Size getFrameSize() const override { return frameSize_; }
    void setFrameSize(Size size) { frameSize_ = size; }
    Image readPixels() override;
    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override;
    void updateTexture(TextureHandle, const std::uint8_t*) override {}
    void destroyTexture(TextureHandle texture) override { textures_.erase(texture); }
    std::size_t liveTextureCount() const { return textures_.size(); }

protected:
    void onBeginFrame(Color4B clearColor) override { clearColor_ = clearColor; }
    void onEndFrame() override {}
    void submitTriangles(TextureHandle, const Vertex*, std::size_t, BlendMode) override {}
    void applyClip(const std::optional<PixelRect>&) override {}

private:
    Size frameSize_;
    Color4B clearColor_{0, 0, 0, 255};
    std::set<TextureHandle> textures_;
    TextureHandle nextHandle_ = 1;
};

}  // namespace engine
