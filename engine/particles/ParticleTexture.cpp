/*
 * Turns a particle description into a texture, trying the image file it names first and its
 * embedded data second. A failed first choice is not final: its reason stays in the caller's
 * string so that a second failure can be joined to it. Embedded data passes through three stages,
 * base64 to compressed bytes, those to an encoded image, and that to pixels, and the stage that
 * fails supplies the message.
 */
#include "engine/particles/ParticleTexture.h"

#include <zlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/particles/ParticleDescription.h"
#include "engine/render/TextureCache.h"
#include "engine/services/Base64.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Inflate.h"

namespace engine {

namespace {

const char* inflateProblem(InflateStatus status) {
    switch (status) {
        case InflateStatus::Done:
            return "";
        case InflateStatus::TooLong:
            return "the image is larger than the limit";
        case InflateStatus::TrailingBytes:
            return "bytes follow the compressed image";
        case InflateStatus::CutShort:
            return "the compressed image is cut short";
        case InflateStatus::Corrupt:
            return "the image is not gzip or zlib data";
        case InflateStatus::CannotStart:
            break;
    }
    return "decompression could not start";
}

// The texture file beside the description, else as a resource name; "" when neither exists.
std::string findTextureFile(const std::string& name, const std::string& descriptionPath) {
    FileUtils& files = FileUtils::getInstance();
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(descriptionPath, ignored).parent_path();
    const std::string beside = (folder / name).lexically_normal().string();
    // An absolute name skips the check beside the description, since joining it to the folder
    // would only give the name back.
    if (name.front() != '/' && files.isFileExist(beside)) return beside;
    return files.fullPathForFilename(name);
}

}  // namespace

bool decodeEmbeddedParticleImage(std::string_view base64, Image& image, std::string& error) {
    std::vector<unsigned char> compressed, png;
    if (!decodeBase64(base64, compressed, error)) return false;
    // Adding 32 to MAX_WBITS makes zlib tell gzip from zlib by the header, so one call reads both.
    const InflateStatus status = inflateAtMost(compressed, MAX_WBITS + 32, kMaxEmbeddedImageBytes, png);
    if (status != InflateStatus::Done) {
        error = inflateProblem(status);
        return false;
    }
    Image decoded;
    if (!decoded.initWithEncodedData(png)) {
        error = "the embedded bytes are not a readable image";
        return false;
    }
    // The caller's image is replaced only once decoding has succeeded; after a failure it still
    // holds what it had.
    image = std::move(decoded);
    return true;
}

Texture2D* loadParticleTexture(const ParticleDescription& description, const std::string& descriptionPath,
                               std::string& problem) {
    problem.clear();
    const std::string& name = description.textureFileName;
    if (!name.empty()) {
        const std::string path = findTextureFile(name, descriptionPath);
        if (!path.empty()) {
            if (Texture2D* texture = TextureCache::getInstance().addImage(path)) return texture;
            problem = "texture '" + name + "' is not a readable image";
        } else {
            problem = "texture '" + name + "' not found";
        }
    }
    // With nothing to fall back on, a reason from the named file already stands in problem, so
    // only an unnamed texture needs one here.
    if (description.textureImageData.empty()) {
        if (name.empty()) problem = "no texture named or embedded";
        return nullptr;
    }
    const std::string key = "particle-image:" + descriptionPath;
    TextureCache& cache = TextureCache::getInstance();
    if (Texture2D* cached = cache.getTextureForKey(key)) return cached;
    Image image;
    std::string error;
    if (!decodeEmbeddedParticleImage(description.textureImageData, image, error)) {
        // Two failures read as one sentence: "texture 'a.png' not found, and textureImageData is
        // broken: ...".
        problem += (problem.empty() ? "" : ", and ") + std::string("textureImageData is broken: ") + error;
        return nullptr;
    }
    problem.clear();
    return cache.addImage(image, key);
}

}  // namespace engine
