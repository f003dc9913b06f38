// The snapshot: the engine's capture of the running scene, halved on request, and saved under a name
// of the moment it was taken.
#include "Classes/vvos/Snapshot.h"

#include <cstdint>
#include <vector>

#include "engine/render/FrameCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

// Each output channel is (sum of the 2 x 2 source block + 2) / 4.
engine::Image halve(const engine::Image& source) {
    const int width = source.getWidth() / 2, height = source.getHeight() / 2;
    if (width == 0 || height == 0) return {};
    const std::vector<std::uint8_t>& in = source.getPixels();
    const auto at = [&in, stride = static_cast<std::size_t>(source.getWidth()) * 4](int x, int y, int c) {
        return static_cast<int>(
            in[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 + c]);
    };
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                out[i++] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return engine::Image(width, height, std::move(out));
}

using ImageWriter = bool (*)(const engine::Image& image, const std::string& utf8Path);

// The snapshot saved by write in the save directory under its time and size; its GBK path or "".
std::string snapShootAndSave(bool half, const char* extension, ImageWriter write) {
    const engine::Image image = vv_snapShootImage(half);
    if (image.empty()) {
        __VVLOG2("snapshot: no frame to save\n");
        return "";
    }
    const VVDateTime now = vv_osGetDateTime(false);
    const std::string directory = vv_fileGetSaveDir();
    const std::string path =
        directory + vv_format("%04d-%02d-%02d_%02d-%02d-%02d_%03d_%dx%d.%s", now.year, now.month, now.day,
                              now.hour, now.minute, now.second, now.millisecond, image.getWidth(),
                              image.getHeight(), extension);
    // The directory is made at the first use of the save directory; it may have gone since.
    engine::FileUtils::getInstance().createDirectory(vv_gbkToUtf8(directory));
    if (!write(image, vv_gbkToUtf8(path))) {
        __VVLOG2("snapshot: cannot save %s\n", path.c_str());
        return "";
    }
    return path;
}

}  // namespace

engine::Image vv_snapShootImage(bool half, bool) {
    engine::Image frame = engine::captureFrame();
    return half ? halve(frame) : frame;
}

engine::Texture2D* vv_snapShootTexture(bool half, bool unused) {
    const engine::Image image = vv_snapShootImage(half, unused);
    return image.empty() ? nullptr : engine::Texture2D::create(image);
}

VVSprite* vv_snapShootSprite(bool half) {
    engine::Texture2D* texture = vv_snapShootTexture(half);
    if (!texture) return nullptr;
    auto* sprite = new VVSprite;
    sprite->initWithTexture(texture);
    sprite->autorelease();
    sprite->setScale(vv_vsWidth() / texture->getContentSize().width);
    return sprite;
}

std::string vv_snapShootAndSaveJpg(bool half, bool) {
    return snapShootAndSave(half, "jpg", vv_imageSaveToFile);
}

std::string vv_snapShootAndSavePng(bool half, bool) {
    return snapShootAndSave(half, "png", [](const engine::Image& image, const std::string& path) {
        return image.saveToPNG(path);
    });
}
