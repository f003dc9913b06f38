// VVLabel: the framework's text label. It takes GBK text (or wide text) and hands the engine UTF-8,
// and it keeps the position and scale its caller set (the logical values) apart from the corrections
// of a font style: the label is drawn at logical position + position offset, with logical scale x
// scale factor per axis, while every getter answers with the logical value. Actions read and write
// the logical values too (the engine's position and scale getters are virtual for this).
//
// A label starts at the centre of the visible area. A font that cannot be loaded gives an empty label
// that shows nothing (the engine logs why), never a null one. Font styles and corrections come from
// "vvfont.ini" (FontStyle.h). Depends on the engine's label and system fonts, the text converters, the
// screen metrics and the INI lookups. Engine thread only.
#pragma once

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/scene/Label.h"
#include "framework/core/FontStyle.h"
#include "framework/scene/VVRectHintSlot.h"
#include "framework/scene/VVTouchable.h"

class VVLabel : public engine::Label, public VVTouchable<VVLabel> {
public:
    // [SECTION] Creation (autoreleased, never null)
    // Bitmap font file (GBK name), top-aligned; maxLineWidth 0 = no limit.
    static VVLabel* createWithBMFont(const std::string& fontFile, const std::string& text,
                                     engine::TextHAlignment hAlign = engine::TextHAlignment::Left,
                                     int maxLineWidth = 0, engine::Vec2 imageOffset = {});
    // A platform font of that name and size in a box of fixed dimensions ((0, 0): fit the text).
    static VVLabel* createWithSystemFont(const std::string& text, float fontSize, const std::string& fontName,
                                         engine::Size dimensions = {},
                                         engine::TextHAlignment hAlign = engine::TextHAlignment::Left,
                                         engine::TextVAlignment vAlign = engine::TextVAlignment::Top);
    // The font style of that (GBK) name in "vvfont.ini": its bitmap or TrueType font, then its position
    // offset and scale factors. maxLineWidth applies to TrueType styles only. A style naming neither
    // kind of font gives an empty label without a font (and a log line).
    static VVLabel* createWithINI(const std::string& style, const std::string& text,
                                  engine::TextHAlignment hAlign = engine::TextHAlignment::Left,
                                  int maxLineWidth = 0);
    // Applies the correction key of file (always its default section; the section argument is there
    // for the callers' symmetry): logical position moved by the shift, logical scale and colour set.
    void modifyByINI(const std::string& key, const std::string& file = VV_FONT_INI_FILE,
                     const std::string& section = "");

    VVLabel();

    // [SECTION] Position and scale (logical values)
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    const engine::Vec2& getPosition() const override { return logicalPosition_; }
    void getPosition(float* x, float* y) const;
    using engine::Node::setScale;
    void setScale(float scaleX, float scaleY) override;
    float getScaleX() const override { return logicalScale_.x; }
    float getScaleY() const override { return logicalScale_.y; }

    // The font-style corrections; setting one re-applies the logical values. Defaults (0, 0), (1, 1).
    void setPositionOffset(engine::Vec2 offset);
    engine::Vec2 getPositionOffset() const { return positionOffset_; }
    void setScaleFactor(engine::Vec2 factor);
    engine::Vec2 getScaleFactor() const { return scaleFactor_; }

    // [SECTION] Text
    // GBK text; pure ASCII reaches the engine unchanged, anything else converted to UTF-8.
    void setString(const std::string& text) override;
    // The GBK text (rebuilt from the wide text when that was set last).
    const std::string& getString() const;
    virtual void setWString(const std::wstring& text);
    virtual const std::wstring& getWString() const;

    // Debug hint naming the creator's source line (none on this platform); level < 0 removes it.
    void assignStackLevel(int level) { rectHint_.assignStackLevel("VVLabel", this, level + 1); }

protected:
    ~VVLabel() override = default;

private:
    // A label without a font, for fonts that cannot be used.
    static VVLabel* createEmpty(const std::string& text);
    void applyPosition();
    void applyScale();

    engine::Vec2 logicalPosition_;
    engine::Vec2 positionOffset_;
    engine::Vec2 logicalScale_{1, 1};
    engine::Vec2 scaleFactor_{1, 1};
    // The text in both forms; the stale one is rebuilt from the other when asked for.
    mutable std::string text_;
    mutable std::wstring wideText_;
    mutable bool textStale_ = false;
    mutable bool wideTextStale_ = false;
    VVRectHintSlot rectHint_;
};
