// Installs the SDL backend's platform services into the engine core for as long as it lives: the
// image codec (SDL2_image) and the TrueType rasteriser (SDL2_ttf). One instance at a time; create it
// before loading images or making TrueType labels, keep it until they are gone.
#pragma once

#include <memory>

namespace engine {

class SdlFontRasterizer;
class SdlImageCodec;

class SdlServices {
public:
    SdlServices();
    ~SdlServices();
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;

private:
    std::unique_ptr<SdlImageCodec> imageCodec_;
    std::unique_ptr<SdlFontRasterizer> fontRasterizer_;
};

}  // namespace engine
