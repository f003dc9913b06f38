#include "engine/scene/TransitionPageTurn.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace engine {

namespace {

constexpr Color4B PAPER{236, 232, 222, 215};    // the back of the sheet over its mirrored print
constexpr Color4B FOLD_SHADE{60, 50, 40, 150};  // darkest at the fold
constexpr Color4B SHADOW{0, 0, 0, 110};         // cast on the page below, next to the fold
constexpr float SHADOW_WIDTH = 0.08f;           // of the design width

// A rectangle whose colour runs from `left` at its left edge to `right` at its right edge.
void drawHorizontalGradient(Renderer& renderer, const AffineTransform& toWorld, const Rect& rect,
                            Color4B left, Color4B right) {
    AffineTransform toFrame = renderer.getWorldToFrame() * toWorld;
    Vertex bl{toFrame.apply({rect.minX(), rect.minY()}), left, {}};
    Vertex br{toFrame.apply({rect.maxX(), rect.minY()}), right, {}};
    Vertex tl{toFrame.apply({rect.minX(), rect.maxY()}), left, {}};
    Vertex tr{toFrame.apply({rect.maxX(), rect.maxY()}), right, {}};
    const Vertex triangles[6] = {bl, br, tl, br, tr, tl};
    renderer.drawTriangles(0, triangles, 6, BlendMode::Alpha);
}

// Runs draw() with the outer clip cut to a design rectangle, then restores the clip.
template <typename Draw>
void clipped(Renderer& renderer, const AffineTransform& toWorld, const Rect& rect, Draw&& draw) {
    std::optional<Rect> previous = renderer.getOuterClip();
    Rect frameRect = (renderer.getWorldToFrame() * toWorld).applyToRect(rect);
    if (previous) {
        Rect cut = frameRect.intersection(*previous);
        frameRect = cut.size.width > 0 ? cut : Rect(frameRect.origin, Size());
    }
    renderer.setOuterClip(frameRect);
    draw();
    renderer.setOuterClip(previous);
}

}  // namespace

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* inScene, bool backward) {
    auto* transition = new TransitionPageTurn(backward);
    if (!transition->initWithDuration(duration, inScene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

float TransitionPageTurn::foldX(float t) const {
    float turned = backward_ ? 1 - t : t;
    return Director::getInstance()->getWinSize().width * (1 - turned);
}

void TransitionPageTurn::drawScenes(Renderer& renderer, const AffineTransform& parentTransform, float t) {
    Size size = Director::getInstance()->getWinSize();
    float w = size.width, h = size.height;
    Scene* page = backward_ ? getInScene() : getOutScene();
    Scene* below = backward_ ? getOutScene() : getInScene();
    float fold = foldX(t);
    float turnedWidth = w - fold;  // how much of the page lies folded over, left of the fold line
    float backLeft = std::max(0.0f, fold - turnedWidth);

    if (below) below->visit(renderer, parentTransform);
    float shadow = std::min(SHADOW_WIDTH * w, turnedWidth);
    if (shadow > 0)
        drawHorizontalGradient(renderer, parentTransform, {fold, 0, shadow, h}, SHADOW, {0, 0, 0, 0});
    if (!page) return;
    if (fold > 0)
        clipped(renderer, parentTransform, {0, 0, fold, h}, [&] { page->visit(renderer, parentTransform); });
    if (turnedWidth <= 0 || fold <= 0) return;

    // The turned part, mirrored about the fold line: x -> 2 * fold - x.
    AffineTransform mirror{-1, 0, 0, 1, 2 * fold, 0};
    Rect back{backLeft, 0, fold - backLeft, h};
    clipped(renderer, parentTransform, back, [&] { page->visit(renderer, parentTransform * mirror); });
    renderer.drawRect(back, PAPER, parentTransform, BlendMode::Alpha);
    Color4B clear{FOLD_SHADE.r, FOLD_SHADE.g, FOLD_SHADE.b, 0};
    drawHorizontalGradient(renderer, parentTransform, back, clear, FOLD_SHADE);
}

}  // namespace engine
