// Slide-in transitions: the incoming scene slides in from one edge of the design area, pushing the
// outgoing scene out through the opposite edge, at constant speed (half way at half the duration).
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionSlideIn : public TransitionScene {
public:
    enum class Edge { Left, Right, Top, Bottom };

    // Null when the transition cannot be made (see TransitionScene::initWithDuration).
    static TransitionSlideIn* create(float duration, Scene* inScene, Edge from);
    explicit TransitionSlideIn(Edge from) : from_(from) {}
    Edge getEdge() const { return from_; }

    // Where the incoming scene's origin is at progress t (the outgoing one is one design size further).
    Vec2 inSceneOffset(float t) const;

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& parentTransform, float t) override;

private:
    Edge from_;
};

}  // namespace engine
