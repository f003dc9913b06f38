// Maps font names to installed TrueType files. "System font" names (Arial, Helvetica, Marker Felt,
// sans-serif, ...) map to DejaVu Sans (bold, serif and monospace names to the matching DejaVu face),
// followed by WenQuanYi Micro Hei for Chinese text, then any other installed font as a last resort.
//
// Fonts are found by file name under the usual font folders (/usr/share/fonts, /usr/local/share/fonts,
// ~/.local/share/fonts, ~/.fonts), scanned once. Depends on FileUtils for font files named by path.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Font files to try, best first, for a system font name; empty when no font is installed at all.
std::vector<std::string> systemFontFiles(const std::string& fontName);
// Font files to try for a TrueType file named by the caller: that file (through FileUtils) when it
// exists, then the system fonts.
std::vector<std::string> trueTypeFontFiles(const std::string& fontFile);

}  // namespace engine
