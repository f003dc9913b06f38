/*
 * Draws both scenes shifted along one axis by offsets derived from the progress, so that they move
 * together as one strip. The base class supplies the timing and calls drawScenes().
 */
#include "engine/scene/TransitionSlideIn.h"

#include "engine/director/Director.h"

namespace engine {

TransitionSlideIn* TransitionSlideIn::create(float duration, Scene* inScene, Edge from) {
    auto* transition = new TransitionSlideIn(from);
    if (!transition->initWithDuration(duration, inScene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

// The offset shrinks linearly to zero. For Left, width 960 and t = 0.25, the incoming scene is at
// x = -720, and drawScenes() puts the outgoing one at -720 + 960 = 240, so their edges touch.
Vec2 TransitionSlideIn::inSceneOffset(float t) const {
    Size size = Director::getInstance()->getWinSize();
    float rest = 1 - t;
    switch (from_) {
        case Edge::Left:
            return {-size.width * rest, 0};
        case Edge::Right:
            return {size.width * rest, 0};
        case Edge::Top:
            return {0, size.height * rest};
        case Edge::Bottom:
            break;
    }
    return {0, -size.height * rest};
}

void TransitionSlideIn::drawScenes(Renderer& renderer, const AffineTransform& parentTransform, float t) {
    Vec2 in = inSceneOffset(t);
    Vec2 out = in - inSceneOffset(0);  // the outgoing scene keeps one design size ahead of the incoming
    // There is no outgoing scene if none was running when the transition was made.
    if (Scene* outScene = getOutScene())
        outScene->visit(renderer, parentTransform * AffineTransform::translation(out.x, out.y));
    getInScene()->visit(renderer, parentTransform * AffineTransform::translation(in.x, in.y));
}

}  // namespace engine
