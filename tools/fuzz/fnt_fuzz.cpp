// libFuzzer target for the bitmap-font (.fnt) reader and the labels drawn with it. The input is a .fnt
// file; when it holds a line "--text--", what follows is the label's text (UTF-8, any bytes). The font is
// loaded from a file as the game does; its page images "tiny.png" (16 x 8) and "one.png" (1 x 1) stand
// ready in the texture cache, so no image codec is needed and every other page is missing. A font that
// loads must make a label that lays the text out (with the alignment and wrap width the input's size
// picks) and draws; a refused font makes no label.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

void installPages() {
    const fuzz::TempFolder& folder = fuzz::TempFolder::get();
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    check(cache.addImage(engine::Image::filled(16, 8, {255, 255, 255, 255}), folder / "tiny.png") != nullptr);
    check(cache.addImage(engine::Image::filled(1, 1, {255, 0, 0, 255}), folder / "one.png") != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (installPages(), true);
    (void)ready;
    static engine::NullRenderer renderer({64, 64});

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n--text--\n";
    const std::size_t split = input.find(kSeparator);
    const std::string_view font = input.substr(0, split);
    const std::string text = split == std::string_view::npos
                                 ? std::string("AB V\xE4\xB8\xAD\nBA")
                                 : std::string(input.substr(split + kSeparator.size()));
    const std::string path = fuzz::TempFolder::get().write("font.fnt", font);

    engine::BitmapFont::purgeCache();
    const auto alignment = static_cast<engine::TextHAlignment>(size % 3);
    const float wrapWidth = static_cast<float>(size % 5) * 6;  // 0: no wrapping
    engine::Label* label = engine::Label::createWithBMFont(path, text, alignment, wrapWidth);
    check((label != nullptr) == (engine::BitmapFont::load(path) != nullptr));
    if (label) {
        check(label->isBitmapFont());
        renderer.beginFrame({0, 0, 0, 255});
        label->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    }
    engine::BitmapFont::purgeCache();
    engine::AutoreleasePool::current().drain();
    return 0;
}
