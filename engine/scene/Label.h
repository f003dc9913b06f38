// A text label: AngelCode bitmap fonts (.fnt with page images; kerning) or TrueType fonts through the
// installed FontRasterizer (a font file, or a "system font" name mapped to an installed font).
// Text is UTF-8, Chinese included; lines break at '\n' and at a maximum line width; lines align
// left, centre or right. The node's displayed colour and opacity tint the glyphs.
//
// Content size: the widest line by the number of lines times the line height, or the fixed
// dimensions of a TrueType label when given (text then wraps at their width and aligns vertically
// inside them; lines past their height are cut). Bitmap labels draw their glyphs as quads of the
// font's pages; TrueType labels draw one texture rendered when the text or layout changes.
#pragma once

#include <string>
#include <vector>

#include "engine/base/DrawRevision.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    // Null when the font file cannot be used.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left, float maxLineWidth = 0,
                                   Vec2 imageOffset = {});
    // A TrueType font file; when it is missing the system fonts stand in.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    Label() = default;
    bool init() override;
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        float maxLineWidth, Vec2 imageOffset);
    bool initWithFontFiles(std::vector<std::string> fontFiles, const std::string& text, float fontSize,
                           Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment alignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // Lines wrap at this width (points); 0 = no limit. Fixed dimensions' width takes precedence.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // TrueType labels only: a fixed box; (0, 0) = fit the text.
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }

    bool isBitmapFont() const { return bitmapFont_.get() != nullptr; }
    // The bitmap font file as given at creation ("" for TrueType labels), and its image offset.
    const std::string& getBMFontFile() const { return bmFontFile_; }
    Vec2 getImageOffset() const { return imageOffset_; }
    float getFontSize() const { return fontSize_; }
    float getLineHeight() const { return lineHeight_; }
    std::size_t getLineCount() const { return lineCount_; }
    // The TrueType font file in use ("" for bitmap fonts or when no font opens).
    std::string getFontFile() const;
    void setBlendMode(BlendMode mode) { DrawRevision::assign(blendMode_, mode); }
    BlendMode getBlendMode() const { return blendMode_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateContent();
    void layoutBitmap(const std::u32string& text);
    void layoutTrueType(const std::u32string& text);
    float wrapWidth() const;

    std::string text_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    float maxLineWidth_ = 0;
    Size dimensions_;
    float lineHeight_ = 0;
    std::size_t lineCount_ = 0;
    BlendMode blendMode_ = BlendMode::Alpha;

    // Bitmap fonts: the font, the texture offset of its glyphs and the glyph triangles per page.
    RefPtr<BitmapFont> bitmapFont_;
    std::string bmFontFile_;
    Vec2 imageOffset_;
    std::vector<std::vector<Vertex>> pageTriangles_;

    // TrueType: the candidate files, the one chosen for the text, the size and the rendered text.
    std::vector<std::string> fontFiles_;
    int fontIndex_ = -1;
    float fontSize_ = 0;
    RefPtr<Texture2D> textTexture_;
};

}  // namespace engine
