/*
 * Holds a texture's pixels and its copy in a renderer, and moves data between the two as drawing
 * and reading need it. Drawing enters through handleFor, which fetches the pixels through
 * pixels(), creates or updates the upload, and lets the pixels go when a source file can give them
 * back. pixelsVersion_ shows callers that the contents changed, while stale_ makes handleFor
 * upload again.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/DrawRevision.h"
#include "engine/render/TextureCache.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

std::uint64_t nextPixelsVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

}  // namespace

Texture2D* Texture2D::create(Image image) {
    auto* texture = new Texture2D;
    if (!texture->initWithImage(std::move(image))) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createDeferred(int width, int height, const std::string& path,
                                     std::future<Image> decoding) {
    if (!Image::isValidSize(width, height)) {
        logMessage("cannot make a %dx%d texture of \"%s\"", width, height, path.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D;
    texture->width_ = width;
    texture->height_ = height;
    texture->sourceFile_ = path;
    texture->decoding_ = std::move(decoding);
    texture->pixelsVersion_ = nextPixelsVersion();
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(Image image) {
    if (image.empty()) {
        logMessage("cannot make a texture from an empty image");
        return false;
    }
    width_ = image.getWidth();
    height_ = image.getHeight();
    image_ = std::move(image);
    sourceFile_.clear();
    pixelsVersion_ = nextPixelsVersion();
    stale_ = true;
    return true;
}

void Texture2D::updateWithImage(const Image& image) {
    if (image.empty()) return;
    DrawRevision::bump();
    image_ = image;
    // A decoding under way would bring the old pixels, so it is discarded; for a future from
    // std::async this waits until the task ends.
    decoding_ = {};
    width_ = image.getWidth();
    height_ = image.getHeight();
    sourceFile_.clear();  // the pixels no longer are the file's
    pixelsVersion_ = nextPixelsVersion();
    stale_ = true;
}

// The first read of a deferred texture does not set keepPixels_, as nothing was dropped yet.
const Image& Texture2D::getImage() const {
    // Asked for once after the upload, they are likely asked for again (a colour matrix's copies).
    if (dropped_ && image_.empty()) keepPixels_ = true;
    return pixels();
}

const Image& Texture2D::pixels() const {
    if (!image_.empty() || sourceFile_.empty() || unreadable_) return image_;
    Image decoded;
    // get() blocks until the decoding ends and leaves the future invalid, so it is taken once; an
    // empty result falls back to reading the file here.
    if (decoding_.valid()) decoded = decoding_.get();
    if (decoded.empty()) decoded.initWithFile(sourceFile_);
    // The size was already given out to callers, so a file that now has other dimensions counts as
    // unreadable.
    if (!decoded.empty() && decoded.getWidth() == width_ && decoded.getHeight() == height_) {
        image_ = std::move(decoded);
    } else {
        unreadable_ = true;  // not tried again at every draw
        logMessage("the pixels of \"%s\" can no longer be read", sourceFile_.c_str());
    }
    return image_;
}

Texture2D::~Texture2D() {
    releaseUpload();
}

void Texture2D::releaseUpload() {
    // The raw renderer pointer is used only while the weak token still locks, since the renderer
    // may be gone by now.
    if (handle_ != 0 && uploadedTo_.lock()) uploadedRenderer_->destroyTexture(handle_);
    handle_ = 0;
    uploadedRenderer_ = nullptr;
    uploadedTo_.reset();
}

std::size_t Texture2D::getUploadedBytes() const {
    return handle_ != 0 && !uploadedTo_.expired()
               ? static_cast<std::size_t>(uploadedWidth_) * uploadedHeight_ * 4
               : 0;
}

bool Texture2D::releaseReloadableUpload() {
    if (sourceFile_.empty() || keepPixels_ || !image_.empty() || unreadable_ || getUploadedBytes() == 0)
        return false;
    releaseUpload();
    stale_ = true;
    return true;
}

TextureHandle Texture2D::handleFor(Renderer& renderer) {
    // Set ahead of the early return, so a draw that uploads nothing still counts as a use in
    // TextureCache::endDrawnFrame.
    lastDrawnFrame_ = TextureCache::getInstance().getDrawnFrames();
    // The address alone does not prove it is the same renderer, as a new one may be made where an
    // old one was; the token settles it.
    bool sameRenderer = uploadedRenderer_ == &renderer && !uploadedTo_.expired();
    if (sameRenderer && !stale_) return handle_;
    const Image& image = pixels();
    if (image.empty()) return 0;
    if (sameRenderer && handle_ != 0 && uploadedWidth_ == width_ && uploadedHeight_ == height_) {
        renderer.updateTexture(handle_, image.getPixels().data());
    } else {
        releaseUpload();
        handle_ = renderer.createTexture(width_, height_, image.getPixels().data());
        if (handle_ == 0) return 0;
        uploadedRenderer_ = &renderer;
        uploadedTo_ = renderer.livenessToken();
        uploadedWidth_ = width_;
        uploadedHeight_ = height_;
    }
    // A failed creation returns before this, so the next draw tries again.
    stale_ = false;
    if (!sourceFile_.empty() && !keepPixels_) {  // the renderer holds them; the file has them again
        image_ = Image();
        dropped_ = true;
    }
    return handle_;
}

}  // namespace engine
