// The visible part of the design area for the scene classes (VVLoading, VVLayerRect), read from the
// director. A stand-in for the layout gate's visible-area functions: the one place to switch to them.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/director/Director.h"

inline engine::Rect vvSceneVisibleRect() {
    const engine::Director* director = engine::Director::getInstance();
    return {director->getVisibleOrigin(), director->getVisibleSize()};
}
