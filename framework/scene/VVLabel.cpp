// VVLabel: GBK text and logical position and scale over the engine's label; see VVLabel.h.
#include "framework/scene/VVLabel.h"

#include "engine/render/SystemFonts.h"
#include "framework/util/Log.h"
#include "framework/util/ScreenMetrics.h"
#include "framework/util/TextEncoding.h"

using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

// [SECTION] Creation

VVLabel* VVLabel::createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment hAlign, int maxLineWidth, Vec2 imageOffset) {
    auto* label = new VVLabel;
    // The base starts with empty text and the GBK text follows through setString, which records it
    // in text_ and converts it for the engine.
    if (!label->initWithBMFont(vv_gbkToUtf8(fontFile), "", hAlign, static_cast<float>(maxLineWidth),
                               imageOffset)) {
        // The label is not autoreleased yet, so it is released by hand. The caller still gets a
        // label that holds the text, not null.
        label->release();
        return createEmpty(text);
    }
    label->setString(text);
    label->autorelease();
    label->assignStackLevel(1);
    return label;
}

VVLabel* VVLabel::createWithSystemFont(const std::string& text, float fontSize, const std::string& fontName,
                                       engine::Size dimensions, TextHAlignment hAlign,
                                       TextVAlignment vAlign) {
    auto* label = new VVLabel;
    label->initWithFontFiles(engine::systemFontFiles(vv_gbkToUtf8(fontName)), "", fontSize, dimensions,
                             hAlign, vAlign);
    label->setString(text);
    label->autorelease();
    label->assignStackLevel(1);
    return label;
}

VVLabel* VVLabel::createWithINI(const std::string& style, const std::string& text, TextHAlignment hAlign,
                                int maxLineWidth) {
    const VVFontStyle font = vv_fontGetStyle(style);
    VVLabel* label = nullptr;
    switch (font.kind) {
        case VVFontStyle::Kind::BMFont:
            // The line width is not applied to bitmap fonts.
            label = createWithBMFont(font.fontFile, text, hAlign, 0, Vec2());
            break;
        case VVFontStyle::Kind::TrueType:
            label = new VVLabel;
            label->initWithFontFiles(engine::trueTypeFontFiles(vv_gbkToUtf8(font.fontFile)), "",
                                     static_cast<float>(font.fontSize), {}, hAlign, TextVAlignment::Top);
            if (maxLineWidth != 0) label->setMaxLineWidth(static_cast<float>(maxLineWidth));
            label->setString(text);
            label->autorelease();
            break;
        case VVFontStyle::Kind::None:
            __VVLOG(__FILE__, __LINE__)("font style %s names neither a .fnt nor a .ttf file", style.c_str());
            label = createEmpty(text);
            break;
    }
    // Each branch above gives a label, as createWithBMFont falls back to createEmpty, so no null
    // check is needed. The style's offset and scale are kept apart from the logical values, so a
    // later setPosition or setScale does not lose them.
    label->positionOffset_ = Vec2(static_cast<float>(font.offsetX), static_cast<float>(font.offsetY));
    label->scaleFactor_ = Vec2(font.scaleX, font.scaleY);
    label->applyPosition();
    label->applyScale();
    label->assignStackLevel(1);
    return label;
}

VVLabel* VVLabel::createEmpty(const std::string& text) {
    auto* label = new VVLabel;
    label->init();
    label->setString(text);
    label->autorelease();
    return label;
}

// The shift adds to the current position, while scale and colour are replaced. Calling it twice
// with a shift of (5, -3) moves a label from (100, 50) to (110, 44).
void VVLabel::modifyByINI(const std::string& key, const std::string& file, const std::string&) {
    const VVLabelCorrection correction = vv_fontGetCorrection(key, file);
    setPosition(logicalPosition_ +
                Vec2(static_cast<float>(correction.shiftX), static_cast<float>(correction.shiftY)));
    setScale(correction.scaleX, correction.scaleY);
    setColor({correction.red, correction.green, correction.blue});
}

VVLabel::VVLabel() : VVTouchable<VVLabel>(this) {
    setPosition(vv_vsAt(0.5f, 0.5f));
}

// [SECTION] Position and scale

void VVLabel::setPosition(const Vec2& position) {
    logicalPosition_ = position;
    applyPosition();
}

// Returns the position as it was set, without the style's offset, so reading it and setting it
// back does not move the label. Either pointer may be null.
void VVLabel::getPosition(float* x, float* y) const {
    if (x) *x = logicalPosition_.x;
    if (y) *y = logicalPosition_.y;
}

void VVLabel::setScale(float scaleX, float scaleY) {
    logicalScale_ = Vec2(scaleX, scaleY);
    applyScale();
}

void VVLabel::setPositionOffset(Vec2 offset) {
    positionOffset_ = offset;
    applyPosition();
}

void VVLabel::setScaleFactor(Vec2 factor) {
    scaleFactor_ = factor;
    applyScale();
}

// The base method is named explicitly because this class's own setPosition calls back here and
// would recurse without end. A logical (100, 50) with an offset of (0, -2) is placed at (100, 48).
void VVLabel::applyPosition() {
    engine::Label::setPosition(logicalPosition_ + positionOffset_);
}

// Multiplied afresh from the two stored scales each time, so repeated calls do not build up: a
// logical 2 with a factor of 0.5 gives 1.
void VVLabel::applyScale() {
    engine::Label::setScale(logicalScale_.x * scaleFactor_.x, logicalScale_.y * scaleFactor_.y);
}

// [SECTION] Text

void VVLabel::setString(const std::string& text) {
    // text_ and wideText_ hold the same text in two encodings. Setting one marks the other stale,
    // and its getter converts it on first request, so at most one of them is stale at a time.
    text_ = text;
    wideTextStale_ = true;
    textStale_ = false;
    // ASCII bytes are the same in GBK and UTF-8, so such text needs no conversion.
    engine::Label::setString(vv_isAscii(text) ? text : vv_gbkToUtf8(text));
}

// The reference is to the member itself, so a later setString changes the text behind it; copy it
// to keep the old value.
const std::string& VVLabel::getString() const {
    if (textStale_) {
        text_ = vv_wcharToGbk(wideText_);
        textStale_ = false;
    }
    return text_;
}

void VVLabel::setWString(const std::wstring& text) {
    wideText_ = text;
    textStale_ = true;
    wideTextStale_ = false;
    // Goes straight from wide text to UTF-8, so characters that GBK lacks are not lost on the way
    // to the screen; only getString has to pass through GBK.
    engine::Label::setString(vv_wcharToUtf8(text));
}

// Converts from GBK only after a setString; text given to setWString comes back exactly as it was
// set.
const std::wstring& VVLabel::getWString() const {
    if (wideTextStale_) {
        wideText_ = vv_gbkToWchar(text_);
        wideTextStale_ = false;
    }
    return wideText_;
}
