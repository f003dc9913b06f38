// TrueType rasterising through SDL2_ttf: fonts opened once per (file, size) and kept until the
// rasteriser goes; lines rendered blended (anti-aliased) in white. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/render/FontRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFontRasterizer : public FontRasterizer {
public:
    static constexpr int MAX_SIZE = 512;  // larger sizes are clamped

    SdlFontRasterizer();
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    int chooseFont(const std::vector<std::string>& files, std::u32string_view text) override;
    int lineHeight(const std::string& file, int size) override;
    float measure(const std::string& file, int size, std::string_view utf8) override;
    Image renderLine(const std::string& file, int size, std::string_view utf8) override;

private:
    TTF_Font* open(const std::string& file, int size);

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null entries: files that did not open
};

}  // namespace engine
