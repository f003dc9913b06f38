// VVScrollView: the touch listener, drags with their start threshold, pinches, and the glide of a
// released drag (VVScrollView.h).
#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "framework/scene/VVScrollView.h"

using engine::Touch;
using engine::Vec2;

namespace {

// onTouchEnded schedules the glide under this key, and stopScroll and deaccelerateScrolling cancel
// it by the same one.
const char* const kGlideKey = "vv_scroll_glide";

// How far a drag of `distance` view points went on the screen, in inches.
float inchesOnScreen(float distance) {
    // The mean of the two view scales turns points into screen pixels: 7 points at scale 2 and 320
    // dpi are 14 / 320 = 0.04375 inch, exactly the start threshold.
    const engine::View* view = engine::Director::getInstance()->getView();
    const float scale = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    const float dpi = view ? view->getScreenDpi() : engine::View::kReferenceDpi;
    return std::fabs(distance) * scale / dpi;
}

// Both bounds count as inside, so content resting exactly on an edge is still dragged at full
// speed.
bool outside(float value, float low, float high) {
    return value < low || value > high;
}

}  // namespace

void VVScrollView::setTouchEnabled(bool enabled) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // An earlier listener goes first, so enabling twice still leaves one listener and each touch
    // is handled once.
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_.get());
        touchListener_.reset();
    }
    // With the listener gone no end event will arrive for fingers still down, so the drag state
    // and tracked touches are dropped here.
    if (!enabled) {
        dragging_ = false;
        touchMoved_ = false;
        touches_.clear();
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener_ = listener;
}

bool VVScrollView::isTracked(const Touch* touch) const {
    return std::ranges::any_of(touches_,
                               [touch](const engine::RefPtr<Touch>& t) { return t.get() == touch; });
}

// Needs two tracked touches, as does touchDistanceInContainer; neither checks the count.
Vec2 VVScrollView::touchMidpointInView() const {
    const Vec2 a = convertTouchToNodeSpace(touches_[0].get()), b = convertTouchToNodeSpace(touches_[1].get());
    return (a + b) * 0.5f;
}

float VVScrollView::touchDistanceInContainer() const {
    return container_->convertTouchToNodeSpace(touches_[0].get())
        .distance(container_->convertTouchToNodeSpace(touches_[1].get()));
}

bool VVScrollView::onTouchBegan(Touch* touch, engine::Event*) {
    // touchMoved_ bars a second finger once a drag has started; before that, the second finger
    // turns the touch into a pinch.
    if (!container_ || !isVisible() || touches_.size() >= 2 || touchMoved_) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    if (!isTracked(touch)) touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        stoppedAnimatedScroll(false);
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = Vec2();
        touchLength_ = 0;
    } else {
        stoppedAnimatedScroll(false);
        touchPoint_ = touchMidpointInView();
        touchLength_ = touchDistanceInContainer();
        // Turns off the one-finger branch of onTouchMoved. It stays off when one finger lifts, so
        // the remaining finger does not drag the content.
        dragging_ = false;
    }
    return true;
}

void VVScrollView::onTouchMoved(Touch* touch, engine::Event*) {
    if (!container_ || !isVisible() || !isTracked(touch)) return;
    if (touches_.size() == 1 && dragging_) {
        // Measured in view space, which stays put while the container moves under the finger.
        const Vec2 now = convertTouchToNodeSpace(touch);
        Vec2 d = now - touchPoint_;
        const Vec2 position = container_->getPosition();
        const Vec2 low = minContainerOffset(), high = maxContainerOffset();
        // Judged by where the content is now, not where the step would take it. The cut comes
        // before the threshold test, so a drag beginning past an edge needs about 7 / 0.35 = 20
        // points where 7 would do inside.
        if (outside(position.x, low.x, high.x)) d.x *= kOverEdgeFactor;
        if (outside(position.y, low.y, high.y)) d.y *= kOverEdgeFactor;
        // In a one-axis view only movement along that axis counts, so a sideways swipe never
        // starts a vertical drag.
        const float distance = direction_ == VERTICAL ? d.y : direction_ == HORIZONTAL ? d.x : d.length();
        if (!touchMoved_) {
            // touchPoint_ is left as it was, so slow small moves add up until they pass the
            // threshold.
            if (inchesOnScreen(distance) < kStartThresholdInches) return;
            d = Vec2();  // the drag starts here: its first step moves nothing
        }
        touchPoint_ = now;
        touchMoved_ = true;
        if (direction_ == HORIZONTAL) d.y = 0;
        if (direction_ == VERTICAL) d.x = 0;
        // Kept for the glide. The starting step stores zero, so a drag released right after it
        // stops on the first glide frame.
        scrollDistance_ = d;
        setInnerContentOffset(position + d, false, false);
    } else if (touches_.size() == 2 && !dragging_ && touchLength_ > 0) {
        // Container space shrinks the measured distance as the zoom grows. Starting at zoom 1 with
        // fingers 100 apart, spreading them to 200 gives zoom 2; the distance then reads 100
        // again, the ratio is 1 and the zoom holds.
        setZoomScale(getZoomScale() * touchDistanceInContainer() / touchLength_);
    }
}

void VVScrollView::onTouchEnded(Touch* touch, engine::Event*) {
    if (!isTracked(touch)) return;
    // Read before the touch is erased, because the lines below clear both the count and
    // touchMoved_.
    const bool glide = touches_.size() == 1 && touchMoved_;
    // The touch is let go of even while the view is hidden, so that it never blocks later touches.
    std::erase_if(touches_, [touch](const engine::RefPtr<Touch>& t) { return t.get() == touch; });
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
    if (!container_ || !isVisible()) return;
    if (glide) schedule([this](float dt) { deaccelerateScrolling(dt); }, kGlideKey);
    stoppedAnimatedScroll(true);
}

void VVScrollView::onTouchCancelled(Touch* touch, engine::Event* event) {
    // A cancelled drag therefore glides on just like a released one.
    onTouchEnded(touch, event);
}

void VVScrollView::stopScroll() {
    unschedule(kGlideKey);
}

// One frame of the glide: the last drag step again, 5 % shorter each frame.
void VVScrollView::deaccelerateScrolling(float) {
    // A finger put down during the glide sets dragging_, which ends the glide here without
    // relocating the content under it.
    if (dragging_ || !container_) {
        unschedule(kGlideKey);
        return;
    }
    Vec2 position = container_->getPosition() + scrollDistance_;
    // A bounceable view may glide past the offset bounds as far as the insets; otherwise the
    // bounds are the limit.
    const Vec2 high = bounceable ? maxInset_ : maxContainerOffset();
    const Vec2 low = bounceable ? minInset_ : minContainerOffset();
    bool atEdge = false;
    if (!bounceable) {
        // Tested before clamping, since a clamped position no longer shows as outside. Both axes
        // must be at a bound, so a diagonal glide that meets one edge goes on along it.
        atEdge =
            (position.y >= high.y || position.y <= low.y) && (position.x >= high.x || position.x <= low.x);
        position.x = std::max(low.x, std::min(high.x, position.x));
        position.y = std::max(low.y, std::min(high.y, position.y));
    }
    // Shrunk after the move, so the first frame repeats the full last step: 20, then 19, then
    // 18.05 points. From 20 points it takes 59 frames to fall to 1 or less.
    scrollDistance_ = scrollDistance_ * kInertiaDecay;
    setInnerContentOffset(position, false, false);
    const bool slow =
        std::fabs(scrollDistance_.x) <= kInertiaStop && std::fabs(scrollDistance_.y) <= kInertiaStop;
    if (slow || outside(position.x, low.x, high.x) || outside(position.y, low.y, high.y) || atEdge) {
        unschedule(kGlideKey);
        relocateContainer(true);
    }
}
