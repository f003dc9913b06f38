/*
 * Holds one global rasterizer pointer; the setter replaces it without deleting the previous one.
 */
#include "engine/render/FontRasterizer.h"

namespace engine {

namespace {
FontRasterizer* installedRasterizer = nullptr;
}

void setFontRasterizer(FontRasterizer* rasterizer) {
    installedRasterizer = rasterizer;
}
FontRasterizer* getFontRasterizer() {
    return installedRasterizer;
}

}  // namespace engine
