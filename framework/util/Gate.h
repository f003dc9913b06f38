// The layout gate's records and the placement of "png1" images.
//
// Screens are drawn on a designer's canvas of the design size; every image is cut from it, trimmed and
// packed into a sprite sheet. For a frame named N on a sheet the gate records two names (GateSheets.h):
//   N         size = untrimmed size, position = (untrimmed width / 2, untrimmed height / 2)
//   N + "1"   size = trimmed size,   position = where the trimmed image's centre lay on the canvas
// and, for both, the sheet that holds the frame (or VV_GATE_STANDALONE_IMAGE for a stand-alone image
// file). Positions are canvas coordinates (origin bottom left, y up). Records only grow; the first
// record of a name wins. Names are GBK, as all the framework's texts.
// vv_gateGetPositionOfPng1InScreen maps a canvas point to the screen by stretching the gate
// (GateDesignSize.h) onto the visible area, independently per axis, with the truncations the game's
// layouts were tuned with.
// Depends on GateDesignSize, ScreenMetrics and the message box. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// The sheet record of a stand-alone image file (GBK "物理文件（无对应plist）").
inline constexpr char VV_GATE_STANDALONE_IMAGE[] =
    "\xCE\xEF\xC0\xED\xCE\xC4\xBC\xFE\xA3\xA8\xCE\xDE\xB6\xD4\xD3\xA6plist\xA3\xA9";

// The position record, or (0, 0).
engine::Vec2 vv_positionOfPng1InPack(const std::string& name);
// The screen point of the position record (a name without one: the canvas point (0, 0)):
// p = record - gate origin; each axis truncated after scaling by visible / gate size; then the visible
// origin added and both truncated again.
engine::Vec2 vv_gateGetPositionOfPng1InScreen(const std::string& name);
// nodeA's position (0, 0 without a node) + (record(nameB) - record(nameA)), in canvas units; nodeB,
// when given, is moved there. Returns the point.
engine::Vec2 vv_gatePositionRelateTo(const std::string& nameA, engine::Node* nodeA, const std::string& nameB,
                                     engine::Node* nodeB);
// The size record; a name without one shows the message box "找不到大小" / "png1=<name>" and gives 0 x 0.
engine::Size vv_gateGetSizeOfPng1(const std::string& name);
// The sheet record, or "".
std::string vv_gateGetPlistForPng1(const std::string& name);

// Each adds a record unless the name already has one of that kind.
void vv_gateAddPositionRecordOfPng1(const std::string& name, engine::Vec2 position);
void vv_gateAddSizeRecordOfPng1(const std::string& name, engine::Size size);
void vv_gateAddPlistRecordOfPng1(const std::string& name, const std::string& plist);
