// VVLayerRect: a layer that clips itself and its children to a rectangle given in its own coordinates,
// through the scissor stack (VVScissorBox), so it nests inside other clipping nodes. The clip is the
// axis-aligned bounds of the rectangle in world space, so it follows the layer's position and scale
// (and the offset of a scene sliding in a transition); under rotation it is those bounds.
// Depends on VVScissorBox and the director's visible area (default rectangle). Main thread only.
#pragma once

#include "engine/scene/Layer.h"

class VVLayerRect : public engine::Layer {
public:
    // The default rectangle: 40 % of the visible area, its lower left corner at 30 % of it.
    static VVLayerRect* create();
    static VVLayerRect* create(float x, float y, float w, float h);
    bool init() override;

    void setVisibleRect(float x, float y, float w, float h) { visibleRect_ = engine::Rect(x, y, w, h); }
    engine::Rect getVisibleRect() const { return visibleRect_; }

    // Draws like any layer, between a push of the rectangle's box and its pop.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

private:
    engine::Rect visibleRect_;
};
