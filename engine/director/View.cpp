/*
 * Maps a design area onto a window measured in pixels. Changes to the sizes, the policy or the
 * whole-design mode go through updateScale, which derives the scales and the viewport; the visible
 * area and the point conversions are then worked out from those on each call. The scissor
 * rectangle is stored in design points and turned into pixels only when asked for, so the result
 * uses the scale of that moment.
 */
#include "engine/director/View.h"

#include <algorithm>
#include <cmath>

#include "engine/base/DrawRevision.h"

namespace engine {

View::View(std::string name, Size frameSize)
    : name_(std::move(name)), frameSize_(frameSize), windowSize_(frameSize), designSize_(frameSize) {
    updateScale();
}

View* View::create(const std::string& name, Size frameSize) {
    return createAutoreleased<View>(name, frameSize);
}

// A frame with no area (a minimised window) would give a zero or negative scale: the last frame stays.
void View::setFrameSize(Size frameSize) {
    // Written as a negated test so that NaN, which fails every comparison, is turned away too.
    if (!(frameSize.width > 0 && frameSize.height > 0)) return;
    frameSize_ = windowSize_ = frameSize;
    updateScale();
}

void View::setShowsWholeDesign(bool whole) {
    wholeDesign_ = whole;
    // Whole-design mode shrinks frameSize_ to the design's shape. The full window size is put back
    // first, or switching the mode off would go on with the shrunken frame.
    frameSize_ = windowSize_;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0)) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    // Bumped before the early return, so a director that draws only changes draws again after any
    // call.
    DrawRevision::bump();
    if (!(designSize_.width > 0 && designSize_.height > 0 && windowSize_.width > 0 && windowSize_.height > 0))
        return;
    if (wholeDesign_) {
        // A 1000 x 1000 window with a 720 x 1280 design gives min(1.39, 0.78125) = 0.78125: the
        // frame becomes 562.5 x 1000 and the viewport starts at x = 218.75.
        scaleX_ = scaleY_ =
            std::min(windowSize_.width / designSize_.width, windowSize_.height / designSize_.height);
        frameSize_ = {designSize_.width * scaleX_, designSize_.height * scaleY_};
        viewport_ = {(windowSize_.width - frameSize_.width) / 2, (windowSize_.height - frameSize_.height) / 2,
                     frameSize_.width, frameSize_.height};
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
    float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    // With a 1000 x 1000 frame and a 500 x 1000 design, sx is 2 and sy is 1. NoBorder takes 2, so
    // h is 2000 and the viewport starts at y = -500, half the overflow below the frame; ShowAll
    // takes 1 and starts at x = 250, leaving bars.
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Rect View::getCoverRect() const {
    const float scale =
        std::max(windowSize_.width / designSize_.width, windowSize_.height / designSize_.height);
    const Size size(designSize_.width * scale, designSize_.height * scale);
    return {(windowSize_.width - size.width) / 2, (windowSize_.height - size.height) / 2, size.width,
            size.height};
}

Size View::getVisibleSize() const {
    // Only NoBorder outside whole-design mode cuts anything off; otherwise the design area is
    // visible in full.
    if (wholeDesign_ || policy_ != ResolutionPolicy::NoBorder) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Vec2 View::getVisibleOrigin() const {
    if (wholeDesign_ || policy_ != ResolutionPolicy::NoBorder) return {};
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Vec2 View::frameToDesign(Vec2 framePixel) const {
    // The incoming y counts down from the top, while the viewport and the design count up from the
    // bottom.
    float fromBottom = windowSize_.height - framePixel.y;
    return {(framePixel.x - viewport_.origin.x) / scaleX_, (fromBottom - viewport_.origin.y) / scaleY_};
}

Vec2 View::designToFrame(Vec2 designPoint) const {
    return {designPoint.x * scaleX_ + viewport_.origin.x, designPoint.y * scaleY_ + viewport_.origin.y};
}

void View::setScreenDpi(float dpi) {
    if (std::isfinite(dpi) && dpi > 0) screenDpi_ = dpi;
}

void View::setScissorEnabled(bool enabled) {
    scissorEnabled_ = enabled;
    if (scissorListener_) scissorListener_(*this);
}

void View::setScissorInPoints(float x, float y, float width, float height) {
    scissorRect_ = {x, y, width, height};
    if (scissorListener_) scissorListener_(*this);
}

Rect View::getScissorRectInPixels() const {
    // Only the origin takes the viewport offset; the size is just scaled.
    Vec2 origin = designToFrame(scissorRect_.origin);
    return {origin, Size(scissorRect_.size.width * scaleX_, scissorRect_.size.height * scaleY_)};
}

}  // namespace engine
