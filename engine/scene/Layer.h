// Layers: a plain layer that covers the design area like a scene (content size = the design resolution,
// anchor in the centre, positioned by its bottom-left corner), and a colour layer that fills its content
// rectangle with one colour. A colour layer's colour and opacity are its node colour and opacity (the
// opacity starts as the colour's alpha); it does not pass its opacity on to its children unless cascading
// is switched on, so a dimming layer (alpha 128) does not dim the panels placed on it. Depends on the
// director for the design size and on the renderer for drawing.
#pragma once

#include <optional>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    // Covers the design area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    LayerColor(const Color4B& color, std::optional<Size> size) : initialColor_(color), initialSize_(size) {}
    bool init() override;

    // The colour with the node opacity as alpha.
    Color4B getColor4B() const { return {getColor(), getOpacity()}; }
    // Fills the content rectangle with the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Color4B initialColor_;
    std::optional<Size> initialSize_;  // none: the design size
};

}  // namespace engine
