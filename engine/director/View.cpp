#include "engine/director/View.h"

#include <algorithm>

#include "engine/base/DrawRevision.h"

namespace engine {

View::View(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize), designSize_(frameSize) {
    updateScale();
}

View* View::create(const std::string& name, Size frameSize) { return createAutoreleased<View>(name, frameSize); }

// A frame with no area (a minimised window) would give a zero or negative scale: the last frame stays.
void View::setFrameSize(Size frameSize) {
    if (!(frameSize.width > 0 && frameSize.height > 0)) return;
    frameSize_ = frameSize;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0)) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    DrawRevision::bump();
    if (!(designSize_.width > 0 && designSize_.height > 0 && frameSize_.width > 0 && frameSize_.height > 0)) return;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
        case ResolutionPolicy::ExactFit: scaleX_ = sx; scaleY_ = sy; break;
    }
    float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Vec2 View::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return {};
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Vec2 View::frameToDesign(Vec2 framePixel) const {
    float fromBottom = frameSize_.height - framePixel.y;
    return {(framePixel.x - viewport_.origin.x) / scaleX_, (fromBottom - viewport_.origin.y) / scaleY_};
}

Vec2 View::designToFrame(Vec2 designPoint) const {
    return {designPoint.x * scaleX_ + viewport_.origin.x, designPoint.y * scaleY_ + viewport_.origin.y};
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
    Vec2 origin = designToFrame(scissorRect_.origin);
    return {origin, Size(scissorRect_.size.width * scaleX_, scissorRect_.size.height * scaleY_)};
}

}  // namespace engine
