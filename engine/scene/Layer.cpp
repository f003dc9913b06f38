/*
 * Sets up layers at the director's window size and draws the coloured kind as a single rectangle.
 * LayerColor holds its constructor arguments until init(), which applies them as ordinary node
 * properties.
 */
#include "engine/scene/Layer.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color, std::nullopt);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // Negative sides become 0, so (-5, 10) gives an empty layer.
    return createAutoreleased<LayerColor>(color, Size(std::max(0.0f, width), std::max(0.0f, height)));
}

bool LayerColor::init() {
    if (!Layer::init()) return false;
    // Must follow Layer::init(), which sets the design size and would overwrite an explicit one.
    if (initialSize_) setContentSize(*initialSize_);
    setColor({initialColor_.r, initialColor_.g, initialColor_.b});
    setOpacity(initialColor_.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    renderer.drawRect(Rect(Vec2(), getContentSize()), {getDisplayedColor(), getDisplayedOpacity()}, nodeToWorld,
                      BlendMode::Alpha);
}

}  // namespace engine
