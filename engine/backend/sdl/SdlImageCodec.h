// PNG and JPEG decoding and PNG encoding through SDL2_image: the desktop's ImageCodec.
// Decoded images of any pixel format come out as straight-alpha RGBA. Other formats, and images whose
// header declares a size beyond Image's limits, are refused before decoding. Main thread only.
#pragma once

#include <SDL.h>

#include "engine/render/Image.h"

namespace engine {

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    SdlImageCodec(const SdlImageCodec&) = delete;
    SdlImageCodec& operator=(const SdlImageCodec&) = delete;

    bool decode(const std::vector<std::uint8_t>& bytes, Image& image, std::string& error) override;
    bool encodePNG(const Image& image, std::vector<std::uint8_t>& bytes, std::string& error) override;
    // SDL keeps an error message per thread; threads it did not make must free theirs.
    void endWorkerThread() override { SDL_TLSCleanup(); }
};

}  // namespace engine
