/*
 * Makes up a one-colour frame when asked and hands out texture numbers that count up from 1,
 * leaving 0 to mean failure.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

Image NullRenderer::readPixels() {
    return Image::filled(static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height),
                         clearColor_);
}

TextureHandle NullRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    textures_.insert(nextHandle_);
    return nextHandle_++;
}

}  // namespace engine
