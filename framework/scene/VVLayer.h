// VVLayer: the framework's plain layer, an engine layer with the touchable mixin (VVTouchable.h), so
// a screen may override its four touch handlers. A scroll view's container is one. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"
#include "framework/scene/VVTouchable.h"

class VVLayer : public engine::Layer, public VVTouchable<VVLayer> {
public:
    // Initialised and autoreleased.
    static VVLayer* create();

    VVLayer() : VVTouchable<VVLayer>(this) {}
};
