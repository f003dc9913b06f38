/*
 * Turns a string and layout settings into drawable glyphs. The factories build a label through one
 * of two init methods, which store their settings first and then call updateContent(); the text
 * and layout setters end in the same call. It decodes the text and, depending on whether a bitmap
 * font is set, rebuilds either the triangles per font page or one texture holding the whole text.
 * draw() only submits that stored result, so a change to a layout input must go through
 * updateContent() to show.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontRasterizer.h"
#include "engine/render/SystemFonts.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Runs the given init on a new label. On failure the reference from new is dropped and null is
// returned; on success the autorelease pool takes that reference, so a caller who keeps the label
// must retain it or add it to a parent.
template <typename Init>
Label* makeLabel(Init&& init) {
    auto* label = new Label;
    if (!init(label)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

}  // namespace

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth, Vec2 imageOffset) {
    return makeLabel(
        [&](Label* l) { return l->initWithBMFont(fntFile, text, alignment, maxLineWidth, imageOffset); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel([&](Label* l) {
        return l->initWithFontFiles(trueTypeFontFiles(fontFile), text, fontSize, dimensions, hAlignment,
                                    vAlignment);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel([&](Label* l) {
        return l->initWithFontFiles(systemFontFiles(fontName), text, fontSize, dimensions, hAlignment,
                                    vAlignment);
    });
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           float maxLineWidth, Vec2 imageOffset) {
    // The font is loaded before anything else is set, so a failed load returns with the label
    // still in its default state.
    BitmapFont* font = BitmapFont::load(fntFile);
    if (!font) return false;
    init();
    bitmapFont_ = font;
    bmFontFile_ = fntFile;
    imageOffset_ = imageOffset;
    hAlignment_ = alignment;
    maxLineWidth_ = maxLineWidth;
    text_ = text;
    updateContent();
    return true;
}

bool Label::initWithFontFiles(std::vector<std::string> fontFiles, const std::string& text, float fontSize,
                              Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    init();
    fontFiles_ = std::move(fontFiles);
    // An empty list is not a failure: the label is still created, gets no texture and keeps its
    // text.
    if (fontFiles_.empty()) logMessage("no TrueType font is installed; labels stay empty");
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    text_ = text;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs nothing; without this check a TrueType label would render
    // its texture anew on each call.
    if (text == text_) return;
    text_ = text;
    updateContent();
}

void Label::setAlignment(TextHAlignment alignment) {
    setAlignment(alignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    // Negative widths become 0, which means no wrapping.
    maxLineWidth_ = std::max(0.0f, width);
    updateContent();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    updateContent();
}

// The index is -1 until a layout has chosen a font, so the range check turns "none chosen" into an
// empty name, which layoutTrueType() treats as no usable font.
std::string Label::getFontFile() const {
    return fontIndex_ >= 0 && static_cast<std::size_t>(fontIndex_) < fontFiles_.size()
               ? fontFiles_[fontIndex_]
               : "";
}

// Used by the TrueType layout only; layoutBitmap() wraps at maxLineWidth_ directly and ignores the
// fixed dimensions.
float Label::wrapWidth() const {
    return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
}

void Label::updateContent() {
    std::u32string text = decodeUtf8(text_);
    if (bitmapFont_) {
        layoutBitmap(text);
    } else {
        layoutTrueType(text);
    }
}

// Works in node space with y pointing up: breaks the text, takes the widest line as the width,
// then walks each line with a pen and emits two triangles per visible glyph into the list of that
// glyph's page.
void Label::layoutBitmap(const std::u32string& text) {
    const BitmapFont& font = *bitmapFont_;
    lineHeight_ = font.getLineHeight();
    // Empty text gives no lines at all rather than one empty line, so the label's size becomes (0,
    // 0).
    std::vector<std::u32string> lines =
        text.empty() ? std::vector<std::u32string>{}
                     : breakLines(text, maxLineWidth_,
                                  [&font](std::u32string_view line) { return font.measure(line); });
    lineCount_ = lines.size();
    float width = 0;
    for (const auto& line : lines) width = std::max(width, font.measure(line));
    float height = lineHeight_ * static_cast<float>(lines.size());
    setContentSize({width, height});

    // Drops the old triangles and leaves one list per page, so that a glyph's page number can
    // index it directly.
    pageTriangles_.assign(font.getPageCount(), {});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line sits at the top. With two lines of height 20 the block is 40 high and the
        // line tops are at 40 and 20.
        float lineTop = height - lineHeight_ * static_cast<float>(i);
        float pen = alignedOffset(hAlignment_, font.measure(lines[i]), width);
        char32_t previous = 0;
        for (char32_t c : lines[i]) {
            const BitmapGlyph* g = font.glyph(c);
            // A character the font lacks takes no width and leaves previous unchanged, so its
            // neighbours are kerned as if they were adjacent.
            if (!g) continue;
            if (previous) pen += font.kerning(previous, c);
            previous = c;
            Texture2D* page = font.getPage(g->page);
            if (g->rect.size.width > 0 && g->rect.size.height > 0 && page) {
                // The glyph offset counts down from the line top: top 40, offset 3 and glyph
                // height 12 give y1 = 37 and y0 = 25.
                float x0 = pen + g->offset.x, y1 = lineTop - g->offset.y;
                float x1 = x0 + g->rect.size.width, y0 = y1 - g->rect.size.height;
                float w = static_cast<float>(page->getPixelsWide()),
                      h = static_cast<float>(page->getPixelsHigh());
                // Pixel positions divided by the page size give texture coordinates; imageOffset_
                // moves the glyph rectangles to where the font's image starts inside the page.
                float u0 = (g->rect.minX() + imageOffset_.x) / w, u1 = (g->rect.maxX() + imageOffset_.x) / w;
                float v0 = (g->rect.minY() + imageOffset_.y) / h, v1 = (g->rect.maxY() + imageOffset_.y) / h;
                // Image rows run downwards while node y runs upwards, so the bottom corners take
                // v1 and the top corners v0.
                Vertex bl{{x0, y0}, {}, {u0, v1}}, br{{x1, y0}, {}, {u1, v1}};
                Vertex tl{{x0, y1}, {}, {u0, v0}}, tr{{x1, y1}, {}, {u1, v0}};
                pageTriangles_[static_cast<std::size_t>(g->page)].insert(
                    pageTriangles_[static_cast<std::size_t>(g->page)].end(), {bl, br, tl, br, tr, tl});
            }
            // The pen also advances for glyphs with an empty rectangle, such as a space, which
            // draw nothing.
            pen += g->advance;
        }
    }
}

// Chooses a font, renders each line to its own image, then copies the lines into one canvas that
// becomes the label's texture. When there is no rasterizer, font or line height, it drops the
// texture and keeps only the fixed dimensions as the size.
void Label::layoutTrueType(const std::u32string& text) {
    FontRasterizer* rasterizer = getFontRasterizer();
    // Rounds to whole units and never goes below 1: 12.5 becomes 13 and 0.3 becomes 1.
    int size = std::max(1, static_cast<int>(std::lround(fontSize_)));
    // Each text picks the first candidate font that has all its glyphs (Chinese needs a CJK font).
    if (rasterizer && (fontIndex_ < 0 || !text.empty()))
        fontIndex_ = rasterizer->chooseFont(fontFiles_, text);
    // Read after the choice above. Empty text keeps a font chosen earlier, so the line height does
    // not jump when a label is cleared.
    std::string file = getFontFile();
    lineHeight_ = rasterizer && !file.empty() ? static_cast<float>(rasterizer->lineHeight(file, size)) : 0;
    if (!rasterizer || file.empty() || lineHeight_ <= 0) {
        if (!rasterizer) logMessage("no font rasteriser installed; TrueType text is not drawn");
        lineCount_ = 0;
        textTexture_.reset();
        setContentSize(dimensions_);
        return;
    }
    auto measure = [&](std::u32string_view line) {
        return rasterizer->measure(file, size, encodeUtf8(line));
    };
    std::vector<std::u32string> lines =
        text.empty() ? std::vector<std::u32string>{} : breakLines(text, wrapWidth(), measure);
    lineCount_ = lines.size();
    std::vector<Image> rendered;
    float widest = 0;
    for (const auto& line : lines) {
        rendered.push_back(rasterizer->renderLine(file, size, encodeUtf8(line)));
        widest = std::max(widest, static_cast<float>(rendered.back().getWidth()));
    }
    float textHeight = lineHeight_ * static_cast<float>(lines.size());
    // Each axis is decided separately: dimensions of (200, 0) fix the width and let the height
    // follow the number of lines.
    Size block(dimensions_.width > 0 ? dimensions_.width : widest,
               dimensions_.height > 0 ? dimensions_.height : textHeight);
    setContentSize(block);
    // The canvas needs whole pixels, so a block 100.4 wide gets 101 columns; rounding down could
    // cut the last one.
    int w = static_cast<int>(std::ceil(block.width)), h = static_cast<int>(std::ceil(block.height));
    if (w <= 0 || h <= 0 || lines.empty()) {
        textTexture_.reset();
        return;
    }
    // Text 40 high in a box of 100 starts at 0, 30 or 60. If the text is higher than the box,
    // Center and Bottom give a negative start and the first rows are cut: 40 in a box of 30,
    // centred, starts at -5.
    float top = vAlignment_ == TextVAlignment::Top      ? 0
                : vAlignment_ == TextVAlignment::Center ? (block.height - textHeight) / 2
                                                        : block.height - textHeight;
    Image canvas = Image::filled(w, h, {255, 255, 255, 0});
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const Image& line = rendered[i];
        int x0 = static_cast<int>(
            std::lround(alignedOffset(hAlignment_, static_cast<float>(line.getWidth()), block.width)));
        int y0 = static_cast<int>(std::lround(top + lineHeight_ * static_cast<float>(i)));
        // Lines do not overlap: copy the rows that fall inside the canvas.
        int left = std::max(0, x0), right = std::min(w, x0 + line.getWidth());
        // Starting at max(0, y0) skips rows above the canvas: with y0 = -5 the first pass has y =
        // 0 and reads row 5 of the line. left < right fails for a line that lies wholly beside the
        // canvas, which keeps the pointers below in range.
        for (int y = std::max(0, y0); y < std::min(h, y0 + line.getHeight()) && left < right; ++y) {
            // Both images are indexed as row times width plus column, with four bytes per pixel.
            const std::uint8_t* from =
                &line.getPixels()[(static_cast<std::size_t>(y - y0) * line.getWidth() + (left - x0)) * 4];
            std::copy(from, from + static_cast<std::ptrdiff_t>(right - left) * 4,
                      &canvas.pixels()[(static_cast<std::size_t>(y) * w + left) * 4]);
        }
    }
    // The first layout with visible text creates the texture; later ones pass their canvas to the
    // same object until an empty result resets it.
    if (textTexture_) {
        textTexture_->updateWithImage(canvas);
    } else {
        textTexture_ = Texture2D::create(canvas);
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Colour and opacity are read on each draw, so tinting or fading needs no new layout.
    Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    if (bitmapFont_) {
        for (std::size_t page = 0; page < pageTriangles_.size(); ++page) {
            const auto& triangles = pageTriangles_[page];
            // Pages the current text does not use cost no draw call.
            if (triangles.empty()) continue;
            renderer.drawMesh(bitmapFont_->getPage(static_cast<int>(page)), triangles.data(),
                              triangles.size(), color, nodeToWorld, blendMode_);
        }
        return;
    }
    if (!textTexture_) return;
    Size size = textTexture_->getContentSize();
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    // Matches the corner order bottom-left, bottom-right, top-left, top-right; v is 1 at the
    // bottom because row 0 of the canvas is the top of the text.
    const Vec2 texCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    renderer.drawQuad(textTexture_.get(), corners, texCoords, color, nodeToWorld, blendMode_);
}

}  // namespace engine
