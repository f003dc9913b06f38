#include "engine/backend/sdl/SdlServices.h"

#include "engine/backend/sdl/SdlImageCodec.h"

namespace engine {

SdlServices::SdlServices() : imageCodec_(std::make_unique<SdlImageCodec>()) { setImageCodec(imageCodec_.get()); }

SdlServices::~SdlServices() {
    if (getImageCodec() == imageCodec_.get()) setImageCodec(nullptr);
}

}  // namespace engine
