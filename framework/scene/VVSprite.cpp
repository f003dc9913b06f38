// VVSprite: png1 loading and placement over the engine's sprite; see VVSprite.h.
#include "framework/scene/VVSprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/util/Gate.h"
#include "framework/util/GateSheets.h"
#include "framework/util/ScreenMetrics.h"
#include "framework/util/TextEncoding.h"

VVSprite* VVSprite::create(const std::string& name) {
    auto* sprite = new VVSprite;
    sprite->initVV(name);
    sprite->autorelease();
    sprite->assignStackLevel(1);
    return sprite;
}

VVSprite::VVSprite() : VVTouchable<VVSprite>(this) {
    setPosition(vv_vsAt(0.5f, 0.5f));
}

bool VVSprite::initVV(const std::string& name) {
    // The gate functions are given the name in GBK, the engine its UTF-8 form.
    vv_gateCompilePlistForPng1(name);
    const std::string engineName = vv_gbkToUtf8(name);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(engineName);
    // A cached frame of this name wins over a file of the same name.
    const bool shown = frame ? initWithSpriteFrame(frame) : initWithFile(engineName);
    if (!shown) init();  // nothing to show: an empty sprite, still centred on its position
    placeByGate(name);
    return true;
}

bool VVSprite::initVV(const std::string& name, const engine::Rect& rect) {
    if (!initWithFile(vv_gbkToUtf8(name), rect)) init();
    placeByGate(name);
    return true;
}

bool VVSprite::initVVWithSpriteFrameName(const std::string& name) {
    vv_gateCompilePlistForPng1(name);
    // Unlike in initVV, a missing frame is a failure here: the sprite is neither made empty nor
    // placed.
    if (!initWithSpriteFrameName(vv_gbkToUtf8(name))) return false;
    placeByGate(name);
    return true;
}

void VVSprite::placeByGate(const std::string& name) {
    // Only the last character decides: "bg.png1" is moved to its gate position, while a new sprite
    // for "bg.png" is not moved from the centre here. The empty test comes first because back()
    // needs a character.
    if (!name.empty() && name.back() == '1') setPosition(vv_gateGetPositionOfPng1InScreen(name));
}
