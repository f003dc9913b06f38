#include "engine/render/Texture2D.h"

#include "engine/base/DrawRevision.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

std::uint64_t nextPixelsVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

}  // namespace

Texture2D* Texture2D::create(const Image& image) {
    auto* texture = new Texture2D;
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(const Image& image) {
    if (image.empty()) {
        logMessage("cannot make a texture from an empty image");
        return false;
    }
    image_ = image;
    pixelsVersion_ = nextPixelsVersion();
    stale_ = true;
    return true;
}

void Texture2D::updateWithImage(const Image& image) {
    if (image.empty()) return;
    DrawRevision::bump();
    image_ = image;
    pixelsVersion_ = nextPixelsVersion();
    stale_ = true;
}

Texture2D::~Texture2D() {
    releaseUpload();
}

void Texture2D::releaseUpload() {
    if (handle_ != 0 && uploadedTo_.lock()) uploadedRenderer_->destroyTexture(handle_);
    handle_ = 0;
    uploadedRenderer_ = nullptr;
    uploadedTo_.reset();
}

TextureHandle Texture2D::handleFor(Renderer& renderer) {
    bool sameRenderer = uploadedRenderer_ == &renderer && !uploadedTo_.expired();
    if (sameRenderer && !stale_) return handle_;
    if (sameRenderer && handle_ != 0 && uploadedWidth_ == image_.getWidth() &&
        uploadedHeight_ == image_.getHeight()) {
        renderer.updateTexture(handle_, image_.getPixels().data());
        stale_ = false;
        return handle_;
    }
    releaseUpload();
    handle_ = renderer.createTexture(image_.getWidth(), image_.getHeight(), image_.getPixels().data());
    if (handle_ == 0) return 0;
    uploadedRenderer_ = &renderer;
    uploadedTo_ = renderer.livenessToken();
    uploadedWidth_ = image_.getWidth();
    uploadedHeight_ = image_.getHeight();
    stale_ = false;
    return handle_;
}

}  // namespace engine
