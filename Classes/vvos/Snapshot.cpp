// Screen snapshots (Snapshot.h).
#include "Classes/vvos/Snapshot.h"

#include "engine/director/Director.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Texture2D.h"
#include "framework/vv.h"

namespace {

engine::Image halved(const engine::Image& image) {
    const int width = image.getWidth() / 2, height = image.getHeight() / 2;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::vector<std::uint8_t>& source = image.getPixels();
    const auto at = [&](int x, int y, int channel) {
        return source[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.getWidth()) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      static_cast<std::size_t>(channel)];
    };
    std::size_t out = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                const int sum = at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) +
                                at(2 * x, 2 * y + 1, channel) + at(2 * x + 1, 2 * y + 1, channel);
                pixels[out++] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return engine::Image(width, height, std::move(pixels));
}

}  // namespace

engine::Image vv_snapShootImage(bool half, bool) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!renderer) return {};
    engine::Image frame = engine::captureFrame(*renderer);
    return half && !frame.empty() ? halved(frame) : frame;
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
