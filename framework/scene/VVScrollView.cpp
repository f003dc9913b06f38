// VVScrollView: view and container, offsets, relocation and paging, zoom and drawing (VVScrollView.h).
// The touch handling and the glide of a released drag are in VVScrollViewTouch.cpp.
#include "framework/scene/VVScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionTween.h"
#include "engine/action/InstantActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/SequenceActions.h"
#include "engine/input/Touch.h"
#include "framework/scene/VVLayer.h"
#include "framework/scene/VVScissorBox.h"
#include "framework/util/ScreenMetrics.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {
// Names the per-frame callback of an animated scroll; scheduling and unscheduling must use the
// same key.
const char* const kAnimatedScrollKey = "vv_scroll_animated";
// The tween carries this key and updateTweenAction compares it, so both must use this constant.
const char* const kZoomKey = "zoomScale";
constexpr float kZoomSeconds = 0.15f;
}  // namespace

VVScrollView* VVScrollView::create() {
    return engine::createAutoreleased<VVScrollView>();
}

VVScrollView* VVScrollView::create(const Size& viewSize) {
    auto* view = new VVScrollView;
    if (!view->initWithContentSize(viewSize)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool VVScrollView::init() {
    return initWithContentSize(Size(200, 200));
}

bool VVScrollView::initWithContentSize(const Size& size) {
    if (!engine::Layer::init()) return false;
    container_ = VVLayer::create();
    if (!container_) return false;
    // The container gets its size before the view does, because the view's setContentSize computes
    // the insets from both.
    container_->setContentSize(size);
    container_->setPosition(0, 0);
    const Vec2 centre = vv_vsAt(0.5f, 0.5f);
    setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
    setContentSize(size);
    setTouchEnabled(true);
    touches_.reserve(kTouchCapacity);
    bounceable = true;
    clippingToBounds = true;
    direction_ = BOTH;
    // Equal limits hold the zoom at 1 until the owner widens them.
    minScale = maxScale = 1.0f;
    // The container is the view's direct child; what is added through addChild from here on goes
    // inside it.
    engine::Layer::addChild(container_, container_->getLocalZOrder(), container_->getTag());
    return true;
}

// [SECTION] View and content

void VVScrollView::setContentSize(const Size& size) {
    engine::Layer::setContentSize(size);
    // The insets depend on the view size. The container may not exist yet when the engine's own
    // initialisation sets a size.
    if (container_) updateInset();
}

void VVScrollView::setInnerContentSize(const Size& size) {
    if (!container_) return;
    container_->setContentSize(size);
    updateInset();
    // Lines the top of the content up with the top of the view. Content 500 high in a view 200
    // high gets y = -300, so its upper edge falls at 200; content 100 high gets y = 100, with the
    // same result.
    setInnerContentOffset(Vec2(0, -(size.height - getContentSize().height)), false, false);
}

Size VVScrollView::getInnerContentSize() const {
    return container_ ? container_->getContentSize() : Size();
}

void VVScrollView::setContainer(Node* container) {
    if (!container) return;
    // Holds a reference because removing the children could free the node when it is already the
    // current container.
    engine::RefPtr<Node> keep(container);
    removeAllChildrenWithCleanup(true);
    container_ = container;
    // With the anchor at (0, 0) and in force, the container's position is its lower left corner
    // and scaling keeps that corner in place. The offset bounds count on both.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    engine::Layer::addChild(container_, container_->getLocalZOrder(), container_->getTag());
    // Sets the same size again to recompute the insets; the call is virtual, so a derived view
    // lays out its content as well.
    setContentSize(getContentSize());
}

void VVScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Only the container itself, a null child, or a child added before the container exists goes
    // to the view directly.
    if (child && container_ && child != container_)
        container_->addChild(child, localZOrder, tag);
    else
        engine::Layer::addChild(child, localZOrder, tag);
}

void VVScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && container_ && child != container_)
        container_->addChild(child, localZOrder, name);
    else
        engine::Layer::addChild(child, localZOrder, name);
}

// [SECTION] Offsets

Vec2 VVScrollView::getInnerContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

Vec2 VVScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

// The offset at which the content's right and top edges meet those of the view. A view 200 wide
// over content 500 wide gives -300 at scale 1 and -800 at scale 2. Content smaller than the view
// gives a minimum above the maximum of 0, so the order of clamping matters.
Vec2 VVScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size inner = container_->getContentSize();
    return Vec2(getContentSize().width - inner.width * container_->getScaleX(),
                getContentSize().height - inner.height * container_->getScaleY());
}

// Widens the offset bounds on both sides by a share of the view size. The result goes stale when
// the view size, content size or scale changes, so the methods that change them call this again.
void VVScrollView::updateInset() {
    const Vec2 margin = viewSize() * kInsetRatio;
    maxInset_ = maxContainerOffset() + margin;
    minInset_ = minContainerOffset() - margin;
}

void VVScrollView::setInnerContentOffset(Vec2 offset, bool animated, bool notifyEnded) {
    if (!container_) return;
    // The animated way neither clamps the offset nor looks at notifyEnded: the ended callback runs
    // when the move arrives.
    if (animated) {
        setContentOffsetInDuration(offset, kRelocateSeconds);
        return;
    }
    if (!bounceable) {
        const Vec2 low = minContainerOffset(), high = maxContainerOffset();
        // The low bound is applied last and wins when the content is smaller than the view: with
        // low 100 and high 0, the result is 100.
        offset.x = std::max(low.x, std::min(high.x, offset.x));
        offset.y = std::max(low.y, std::min(high.y, offset.y));
    }
    container_->setPosition(offset);
    // Stops a move still running on the container, which would otherwise overwrite the new
    // position in the next frame.
    stoppedAnimatedScroll(false);
    if (scrollCallback) scrollCallback(this);
    if (notifyEnded && scrollEndedCallback) scrollEndedCallback(this);
    if (paging) updatePageScale();
}

void VVScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!container_) return;
    // An earlier move must go first, or two moves would pull the container to different places.
    container_->stopAllActions();
    container_->runAction(
        engine::Sequence::create(engine::MoveTo::create(seconds, offset),
                                 engine::CallFunc::create([this] { stoppedAnimatedScroll(true); })));
    // The move itself reports nothing, so this runs each frame beside it to update the page scales
    // and call the scroll callback. stoppedAnimatedScroll unschedules it.
    schedule([this](float dt) { performedAnimatedScroll(dt); }, kAnimatedScrollKey);
}

void VVScrollView::performedAnimatedScroll(float) {
    // Once a drag is under way the report of the animated scroll ends itself.
    if (dragging_) {
        unschedule(kAnimatedScrollKey);
        return;
    }
    if (paging) updatePageScale();
    if (scrollCallback) scrollCallback(this);
}

// The animated scroll is the container's move, so that is what stops; the view's own actions (a tween
// of the zoom) go on, since every zoom step sets the offset.
void VVScrollView::stoppedAnimatedScroll(bool ended) {
    if (container_) container_->stopAllActions();
    unschedule(kAnimatedScrollKey);
    if (scrollCallback) scrollCallback(this);
    if (ended && scrollEndedCallback) scrollEndedCallback(this);
}

// The distance between neighbouring page offsets, with each child of the container counted as one
// page. Four children in content 800 wide and a view 200 wide give (800 - 200) / 3 = 200. A result
// of 0 or less, as when the content is no larger than the view, means no snapping to the callers.
float VVScrollView::pageStep() const {
    if (!container_ || !paging || container_->getChildrenCount() < 2 || direction_ == BOTH) return 0;
    const float pages = static_cast<float>(container_->getChildrenCount() - 1);
    const Size inner = container_->getContentSize();
    return direction_ == HORIZONTAL ? (inner.width - getContentSize().width) / pages
                                    : (inner.height - getContentSize().height) / pages;
}

void VVScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    const Vec2 now = container_->getPosition();
    Vec2 target = now;
    // The nesting decides which bound wins for content smaller than the view: here the high one,
    // which puts it at the left edge, and for y below the low one, which puts it at the top.
    if (direction_ != VERTICAL) target.x = std::min(std::max(target.x, low.x), high.x);
    if (direction_ != HORIZONTAL) target.y = std::max(std::min(target.y, high.y), low.y);
    if (const float step = pageStep(); step > 0) {
        if (direction_ == HORIZONTAL) {
            // Rounds to the nearest page. With a step of 200, x = -310 gives 1.55 + 0.5, cut to
            // page 2, so the target is -400. The vertical case counts from the low bound instead,
            // because the first page is at the top.
            const int page = static_cast<int>((high.x - target.x) / step + 0.5f);
            target.x = high.x - static_cast<float>(page) * step;
        } else {
            const int page = static_cast<int>((target.y - low.y) / step + 0.5f);
            target.y = low.y + static_cast<float>(page) * step;
        }
    }
    // A container already in place is left alone, so no scroll callback runs for it.
    if (target != now) setInnerContentOffset(target, animated, false);
}

void VVScrollView::updatePageScale() {
    if (!container_) return;
    // All pages are first set to the small scale, so a page that has just left the middle shrinks
    // back and at most one is larger.
    for (Node* child : container_->getChildren()) child->setScale(pageMinScale);
    const float step = pageStep();
    if (step <= 0) return;
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    const Vec2 position = container_->getPosition();
    const bool horizontal = direction_ == HORIZONTAL;
    const float along = horizontal ? std::min(std::max(position.x, low.x), high.x)
                                   : std::max(std::min(position.y, high.y), low.y);
    const int page = horizontal ? static_cast<int>((high.x - along) / step + 0.5f)
                                : static_cast<int>((along - low.y) / step + 0.5f);
    const float snapped =
        horizontal ? high.x - static_cast<float>(page) * step : low.y + static_cast<float>(page) * step;
    const float off = std::fabs((horizontal ? position.x : position.y) - snapped);
    // Happens when the container is pulled half a step or more past the first or last page; then
    // no page grows.
    if (off >= step / 2) return;
    // 0 with the page exactly in place and 1 half a step away. With a step of 200, x = -430 is 30
    // from page 2 at -400, so e = 0.3 and the page gets 70% of the way from the small to the large
    // scale.
    const float e = std::min(1.0f, off / (step / 2));
    Node* node = pageGetter ? pageGetter(this, page)
                            : (page >= 0 && static_cast<std::size_t>(page) < container_->getChildrenCount()
                                   ? container_->getChildren()[static_cast<std::size_t>(page)]
                                   : nullptr);
    if (node) node->setScale(pageMinScale + (pageMaxScale - pageMinScale) * (1 - e));
}

// [SECTION] Zoom

float VVScrollView::getZoomScale() const {
    return container_ ? container_->getScaleX() : 1.0f;
}

void VVScrollView::setZoomScale(float scale) {
    if (!container_ || scale == container_->getScaleX()) return;
    // The point that must stay still: the touch point while touchLength_ is not 0, else the middle
    // of the view.
    const Vec2 centre =
        touchLength_ != 0 ? convertToWorldSpace(touchPoint_) : convertToWorldSpace(viewSize() * 0.5f);
    // The content point under the centre, taken before the scale changes. Doubling the scale from
    // 1 at offset 0 in a view 200 wide holds content point 100; it moves to 200, so the offset
    // becomes 0 + (100 - 200) = -100.
    const Vec2 held = container_->convertToNodeSpace(centre);
    container_->setScale(std::max(minScale, std::min(maxScale, scale)));
    updateInset();  // the offset bounds follow the scaled content
    // The callback sees the new scale with the offset still uncorrected.
    if (zoomCallback) zoomCallback(this);
    const Vec2 moved = convertToNodeSpace(container_->convertToWorldSpace(held));
    setInnerContentOffset(container_->getPosition() + (convertToNodeSpace(centre) - moved), false, false);
}

void VVScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kZoomSeconds);
    else
        setZoomScale(scale);
}

void VVScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (seconds > 0 && scale != getZoomScale()) {
        // Runs on the view rather than the container, because the tween reports to
        // updateTweenAction and each zoom step stops the container's actions.
        runAction(engine::ActionTween::create(seconds, kZoomKey, getZoomScale(), scale));
    } else {
        setZoomScale(scale);
    }
}

void VVScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == kZoomKey) setZoomScale(value);
}

// [SECTION] Visibility, pausing

engine::Rect VVScrollView::getViewRect() const {
    Vec2 origin = convertToWorldSpace(Vec2(0, 0));
    float sx = 1, sy = 1;
    // Multiplies the scales up to the root, since the size is in the view's own units. Rotation is
    // not taken into account.
    for (const Node* node = this; node; node = node->getParent()) {
        sx *= node->getScaleX();
        sy *= node->getScaleY();
    }
    const Size size = getContentSize();
    // A negative scale mirrors the view, so the converted origin is its right edge. With width
    // 200, scale -1 and origin 300, the rectangle starts at 100 and is 200 wide.
    if (sx < 0) {
        origin.x += size.width * sx;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += size.height * sy;
        sy = -sy;
    }
    return engine::Rect(origin.x, origin.y, size.width * sx, size.height * sy);
}

engine::Rect VVScrollView::shownContentRect() const {
    const Vec2 offset = getInnerContentOffset();
    const float zoom = getZoomScale();
    const Size size = getContentSize();
    // The view's rectangle in the container's own space: offset -300 at zoom 2 starts at 150, and
    // a view 200 wide shows 100 units of content.
    return engine::Rect(-offset.x / zoom, -offset.y / zoom, size.width / zoom, size.height / zoom);
}

bool VVScrollView::isNodeVisible(const Node* node) const {
    if (!node || !container_) return false;
    // A bounding box is in the space of the node's parent, so the answer holds only for direct
    // children of the container.
    return shownContentRect().intersects(node->getBoundingBox());
}

void VVScrollView::pause(engine::Ref*) {
    if (!container_) return;
    container_->pause();
    for (Node* child : container_->getChildren()) child->pause();
}

void VVScrollView::resume(engine::Ref*) {
    if (!container_) return;
    for (Node* child : container_->getChildren()) child->resume();
    container_->resume();
}

// [SECTION] Drawing

void VVScrollView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    // Leaves before the push, so that each push below meets its pop.
    if (!isVisible()) return;
    if (!clippingToBounds) {
        engine::Layer::visit(renderer, parentTransform);
        return;
    }
    // The box follows the transform the view is drawn with (a scene sliding in moves it too).
    const engine::Rect box =
        (parentTransform * getNodeToParentTransform()).applyToRect(engine::Rect(Vec2(), getContentSize()));
    VVScissorBox* scissor = VVScissorBox::getInstance();
    scissor->pushBox(box.origin.x, box.origin.y, box.size.width, box.size.height);
    // What the clip would cut away entirely is not drawn at all: children of the content wholly
    // outside the view, by more than a margin for what they draw beyond their box (effects, sway),
    // are hidden for the drawing and shown again after it.
    if (container_) {
        const engine::Rect shown = shownContentRect();
        const engine::Rect kept(shown.origin.x - kCullMargin, shown.origin.y - kCullMargin,
                                shown.size.width + 2 * kCullMargin, shown.size.height + 2 * kCullMargin);
        for (Node* child : container_->getChildren()) {
            // Children already hidden are not collected, so showing the list again after the
            // drawing does not reveal them.
            if (child->isVisible() && !kept.intersects(child->getBoundingBox())) culled_.push_back(child);
        }
        for (Node* child : culled_) child->setVisible(false);
    }
    engine::Layer::visit(renderer, parentTransform);
    for (Node* child : culled_) child->setVisible(true);
    // Emptied for the next frame, or children hidden by their owner in the meantime would be shown
    // again.
    culled_.clear();
    scissor->popBox();
}
