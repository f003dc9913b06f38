// libFuzzer target for sprite sheets: the input is a sheet's property list, loaded through the layout
// gate as the game loads it (vv_gateCompilePlist: records, texture, sprite frames). Its texture, the
// sheet's own "sheet.png" (64 x 64) or "other.png" (128 x 96, for a metadata "textureFileName"), stands
// ready in the texture cache. Every frame the gate adds under a name of the sheet (N or N + "1") must lie
// inside its texture and make a sprite that draws; then the gate forgets the sheet for the next input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/PropertyList.h"
#include "framework/util/GateSheetFormat.h"
#include "framework/util/GateSheets.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

void installTextures() {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    check(cache.addImage(engine::Image::filled(64, 64, {255, 255, 255, 255}),
                         fuzz::TempFolder::get() / "sheet.png"));
    check(cache.addImage(engine::Image::filled(128, 96, {0, 0, 255, 255}), "other.png"));
}

void checkFrame(engine::SpriteFrame* frame, engine::NullRenderer& renderer) {
    if (!frame) return;
    const engine::Texture2D* texture = frame->getTexture();
    check(texture != nullptr);
    const engine::Rect& r = frame->getRect();
    const float wide = frame->isRotated() ? r.size.height : r.size.width;
    const float high = frame->isRotated() ? r.size.width : r.size.height;
    check(r.origin.x >= 0 && r.origin.y >= 0 && wide >= 0 && high >= 0);
    check(r.origin.x + wide <= static_cast<float>(texture->getPixelsWide()));
    check(r.origin.y + high <= static_cast<float>(texture->getPixelsHigh()));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    check(sprite != nullptr);
    sprite->visit(renderer, engine::AffineTransform::identity());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempFolder& folder = fuzz::TempFolder::asResourceRoot();
    static engine::NullRenderer renderer({64, 64});

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    installTextures();  // the last purge dropped them
    vv_gateCompilePlist(folder.write("sheet.plist", text));

    const std::optional<engine::Value> plist = engine::parsePropertyList(text);
    if (plist && plist->type() == engine::Value::Type::Map) {
        if (const std::optional<vv::GateSheet> sheet = vv::decodeGateSheet(plist->asMap(), "fuzz")) {
            engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
            renderer.beginFrame({0, 0, 0, 255});
            for (const vv::GateSheetFrame& frame : sheet->frames) {
                checkFrame(frames.getSpriteFrameByName(frame.name), renderer);
                checkFrame(frames.getSpriteFrameByName(frame.name + "1"), renderer);
            }
            renderer.endFrame();
        }
    }
    vv_gatePurgeCachedData();
    engine::AutoreleasePool::current().drain();
    return 0;
}
