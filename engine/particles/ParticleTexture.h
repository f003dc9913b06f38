// The texture of a particle description: the file it names, looked for beside the description file
// and then as a resource name (search paths, resource root), or else the PNG embedded in it as
// textureImageData (base64 of gzip- or zlib-compressed PNG bytes), decoded through Image.
//
// Textures go through the TextureCache: files under their own path, embedded images under
// "particle-image:" + the description's full path, so a description's image is decoded once.
// Limits: embedded PNGs up to kMaxEmbeddedImageBytes once inflated. Depends on FileUtils,
// TextureCache, Image (and so on the installed image codec), zlib.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct ParticleDescription;

inline constexpr std::size_t kMaxEmbeddedImageBytes = 16u << 20;

// Decodes textureImageData into an image; false with the reason in error.
bool decodeEmbeddedParticleImage(std::string_view base64, Image& image, std::string& error);

// The description's texture, or null with the reason in problem (no texture named nor embedded, the
// file missing and nothing embedded, or the embedded image broken). descriptionPath is the full path
// of the description file.
Texture2D* loadParticleTexture(const ParticleDescription& description, const std::string& descriptionPath,
                               std::string& problem);

}  // namespace engine
