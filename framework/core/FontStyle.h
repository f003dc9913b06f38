// Font styles and label corrections of "vvfont.ini": reading an entry's fields into the values a label
// takes. VVLabel::createWithINI builds its label from vv_fontGetStyle and VVLabel::modifyByINI applies
// vv_fontGetCorrection; both entries live in the default section, keyed by GBK names.
//
// Fields are separated by "," (the GBK full-width comma "，" counts as one, and the ideographic space
// "　" as a space; both are recognised as whole GBK characters, never across two of them). The fields
// are split like vv_stringSplit (an empty rest after the last comma is no field) and then trimmed.
// Depends on the INI lookups (IniValues.h). Engine thread only.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* VV_FONT_INI_FILE = "vvfont.ini";

// A font style: "file.fnt[,n][,offset x,offset y,scale x,scale y]" or "file.ttf,size[,...]".
struct VVFontStyle {
    enum class Kind {
        None,      // field 1 ends in neither ".fnt" nor ".ttf" (or the entry is missing): no label
        BMFont,    // bitmap font; fontFile is the .fnt file
        TrueType,  // TrueType font of fontSize points
    };
    Kind kind = Kind::None;
    // The trimmed field 1; for a bitmap font with a field 2 n, field 1 formatted as a printf pattern
    // with n (at most 199 characters). A pattern that takes anything but one integer is used as it is.
    std::string fontFile;
    int fontSize = 0;                    // TrueType: atoi of field 2; 0 when the style gives none
    int offsetX = 0, offsetY = 0;        // fields 3 and 4: the label's position offset
    float scaleX = 1.0f, scaleY = 1.0f;  // fields 5 and 6: the label's scale factors
};

// A per-screen label correction: "shift x,shift y,scale x,scale y,red,green,blue".
struct VVLabelCorrection {
    int shiftX = 0, shiftY = 0;                        // added to the label's logical position
    float scaleX = 1.0f, scaleY = 1.0f;                // the label's new logical scale
    unsigned char red = 255, green = 255, blue = 255;  // the label's colour; integers taken modulo 256
};

// The trimmed fields of an entry's value.
std::vector<std::string> vv_fontSplitFields(const std::string& value);
// An entry's value read as a style or a correction; missing fields keep the defaults above.
VVFontStyle vv_fontParseStyle(const std::string& value);
VVLabelCorrection vv_fontParseCorrection(const std::string& value);

// The style named style in "vvfont.ini" (vv_iniChar, so a missing name shows the missing-key box).
VVFontStyle vv_fontGetStyle(const std::string& style);
// The correction key of file (callers pass "vvfont.ini"), always from the default section.
VVLabelCorrection vv_fontGetCorrection(const std::string& key, const std::string& file = VV_FONT_INI_FILE);
