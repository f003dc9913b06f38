// Page-turn transitions drawn as a 2D fold: a vertical fold line sweeps across the design area; the
// page keeps its flat part on one side of the line, and the part already turned lies mirrored over
// it as the back of the sheet, paper-tinted and shaded darker towards the fold, while the page below
// shows through beside it under a soft shadow.
//
// Forward: the outgoing scene is the page; it turns away from right to left, uncovering the incoming
// scene. Backward: the incoming scene is the page; it turns back in from left to right over the
// outgoing scene (the forward turn played in reverse). Depends on the renderer's outer clip.
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionPageTurn : public TransitionScene {
public:
    // Null when the transition cannot be made (see TransitionScene::initWithDuration).
    static TransitionPageTurn* create(float duration, Scene* inScene, bool backward);
    explicit TransitionPageTurn(bool backward) : backward_(backward) {}
    bool isBackward() const { return backward_; }

    // The fold line's x in design points at progress t: from the right edge to the left going forward.
    float foldX(float t) const;

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& parentTransform, float t) override;

private:
    bool backward_;
};

}  // namespace engine
