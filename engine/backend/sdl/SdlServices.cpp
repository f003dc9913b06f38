/*
 * Creates both services and hands the core raw pointers to them, which the destructor withdraws
 * before the owning members free the objects.
 */
#include "engine/backend/sdl/SdlServices.h"

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlImageCodec.h"

namespace engine {

SdlServices::SdlServices()
    : imageCodec_(std::make_unique<SdlImageCodec>()), fontRasterizer_(std::make_unique<SdlFontRasterizer>()) {
    setImageCodec(imageCodec_.get());
    setFontRasterizer(fontRasterizer_.get());
}

SdlServices::~SdlServices() {
    // Cleared only while still ours, so a codec installed later by other code stays.
    if (getImageCodec() == imageCodec_.get()) setImageCodec(nullptr);
    if (getFontRasterizer() == fontRasterizer_.get()) setFontRasterizer(nullptr);
}

}  // namespace engine
