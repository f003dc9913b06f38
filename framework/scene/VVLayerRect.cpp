/*
 * Limits drawing to a rectangle by pushing its world-space bounds on the shared scissor stack,
 * letting the engine draw the layer, and popping the box again.
 */
#include "framework/scene/VVLayerRect.h"

#include "framework/util/ScreenMetrics.h"
#include "framework/scene/VVScissorBox.h"

VVLayerRect* VVLayerRect::create() {
    return engine::createAutoreleased<VVLayerRect>();
}

VVLayerRect* VVLayerRect::create(float x, float y, float w, float h) {
    VVLayerRect* layer = create();
    if (layer) layer->setVisibleRect(x, y, w, h);
    return layer;
}

bool VVLayerRect::init() {
    if (!engine::Layer::init()) return false;
    const engine::Rect visible = vv_vsRect();
    // For a visible area of 1000 x 500 at (0, 0), this gives a 400 x 200 rectangle at (300, 150).
    setVisibleRect(visible.origin.x + visible.size.width * 0.3f,
                   visible.origin.y + visible.size.height * 0.3f, visible.size.width * 0.4f,
                   visible.size.height * 0.4f);
    return true;
}

void VVLayerRect::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    // Leaving before the push keeps pushes and pops paired.
    if (!isVisible()) return;
    const engine::Rect box = (parentTransform * getNodeToParentTransform()).applyToRect(visibleRect_);
    VVScissorBox* scissor = VVScissorBox::getInstance();
    scissor->pushBox(box.origin.x, box.origin.y, box.size.width, box.size.height);
    engine::Layer::visit(renderer, parentTransform);
    scissor->popBox();
}
