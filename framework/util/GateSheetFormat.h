// Decoding a sprite sheet's property list (the layouts sprite-sheet packers write) into frames.
//
// The sheet is a dict with "frames" (frame name -> frame dict) and an optional "metadata" dict whose
// integer "format" picks the frame layout (0 without metadata):
//   0     floats "x", "y", "width", "height", "offsetX", "offsetY"; integers "originalWidth",
//         "originalHeight" (absolute values taken); never rotated
//   1, 2  strings "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "sourceSize" "{w,h}"; format 2 also the
//         bool "rotated" (and "sourceColorRect", which the rest already implies)
// Frames of another format, frames that are not dicts and frames with unreadable or impossible values
// (negative sizes, a rectangle left of or above the texture, numbers that are not finite) are left out
// with a log line; the rest of the sheet is still used. Internal to the gate (GateSheets.cpp).
// Depends on engine values and the framework log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace vv {

struct GateSheetFrame {
    std::string name;         // as the sheet spells it (UTF-8)
    engine::Rect rect;        // in texture pixels from the top-left corner, unrotated width and height
    bool rotated = false;     // stored turned 90 degrees clockwise: covers height x width in the texture
    engine::Vec2 offset;      // centre of the trimmed rectangle minus centre of the untrimmed image, y up
    engine::Size sourceSize;  // the untrimmed size
};

struct GateSheet {
    int format = 0;
    std::string textureFileName;  // metadata "textureFileName", "" when absent
    std::vector<GateSheetFrame> frames;
};

// Nothing when the dict has no "frames" dict. sheetName (GBK) only names the sheet in log lines.
std::optional<GateSheet> decodeGateSheet(const engine::ValueMap& plist, const std::string& sheetName);

}  // namespace vv
