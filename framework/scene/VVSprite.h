// VVSprite: the framework's image node. It knows the layout gate's "png1" names: it loads the sheet
// that holds a frame on demand, and a name ending in '1' places the sprite where the designer drew the
// image (vv_gateGetPositionOfPng1InScreen). Any other sprite starts at the centre of the visible area.
//
// Names are GBK, as every text of the framework; they reach the engine's caches as UTF-8. A name that
// is no sprite frame is taken as an image file; when that is missing too the sprite shows nothing (the
// engine logs the name). Depends on the gate (Gate.h, GateSheets.h), the screen metrics and the
// engine's sprite, texture and sprite-frame caches. Engine thread only.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "framework/scene/VVRectHintSlot.h"
#include "framework/scene/VVTouchable.h"

class VVSprite : public engine::Sprite, public VVTouchable<VVSprite> {
public:
    // Constructed, initVV(name), autoreleased; never null.
    static VVSprite* create(const std::string& name);

    // Starts at the visible-area point (0.5, 0.5).
    VVSprite();

    // The sheet of the name loaded; the sprite frame of that name, else the image file; then the png1
    // placement. Returns true.
    virtual bool initVV(const std::string& name);
    // The sub-rectangle rect (texture pixels, top-left origin) of the image file name; then the png1
    // placement. Returns true.
    virtual bool initVV(const std::string& name, const engine::Rect& rect);
    // The sheet of the name loaded and the sprite frame of that name; on success the png1 placement.
    // False (the sprite unchanged) when there is no such frame.
    virtual bool initVVWithSpriteFrameName(const std::string& name);

    // Debug hint naming the creator's source line (none on this platform); level < 0 removes it.
    void assignStackLevel(int level) { rectHint_.assignStackLevel("VVSprite", this, level + 1); }

protected:
    ~VVSprite() override = default;

private:
    // Names ending in '1' are png1 names: the gate's position record places the sprite.
    void placeByGate(const std::string& name);

    VVRectHintSlot rectHint_;
};
