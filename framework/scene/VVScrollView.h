// VVScrollView: a clipping viewport on a larger container layer (a VVLayer) that the user drags with
// one finger, with inertia and optional bounce, or zooms with two. The container's position is the
// content offset: (0, 0) shows the content's lower left corner, and offsets run down to
// minContainerOffset() (view size minus scaled content size). Children added to the view go to the
// container.
//
// [SECTION] Index
//   Settings: public fields (bounceable, clipping, zoom limits, paging and its page scales, callbacks).
//   Offsets: setInnerContentOffset, setContentOffsetInDuration, relocateContainer (clamp, page snap).
//   Zoom: setZoomScale (keeps the point under the pinch or the view centre in place), tweened "zoomScale".
//   Touch: a swallowing one-by-one listener of scene-graph priority; a drag starts once the finger has
//   gone 7/160 inch (the view's screen DPI), its first step after that moves nothing; past an edge the
//   content follows at 35 %; a released drag glides on, its step shrinking 5 % a frame, until both
//   components are at most 1 point or it reaches the bounds, then the container relocates in 0.15 s.
//   Two fingers pinch: the zoom follows their distance measured in the container's space.
//   Drawing: cut to the view rectangle through the scissor stack (VVScissorBox) while clipping is on;
//   children of the container lying wholly outside the view (by more than kCullMargin) are then not
//   drawn at all, which keeps a tall map's frame to the part on screen.
//
// Buttons (VVMenu) inside find the view as their VVMenuScrollHost and hand a drag of more than 60
// units over to its listener. An animated scroll is a move of the container; setting the offset
// without animation stops it. At most two touches are tracked; more are refused. Engine thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionTween.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "framework/scene/VVMenuScrollHost.h"
#include "framework/scene/VVRectHintSlot.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class VVScrollView : public engine::Layer, public VVMenuScrollHost, public engine::ActionTweenDelegate {
public:
    enum Direction { HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    static constexpr float kStartThresholdInches = 7.0f / 160;
    static constexpr float kOverEdgeFactor = 0.35f;
    static constexpr float kInertiaDecay = 0.95f;
    static constexpr float kInertiaStop = 1.0f;  // points per frame
    static constexpr float kRelocateSeconds = 0.15f;
    static constexpr float kInsetRatio = 0.2f;  // of the view size, beyond each edge when bounceable
    static constexpr std::size_t kTouchCapacity = 15;
    static constexpr float kCullMargin = 100;  // content points around the view still drawn

    // A view of 200 x 200 points, or of the given size; autoreleased.
    static VVScrollView* create();
    static VVScrollView* create(const engine::Size& viewSize);
    bool init() override;  // initWithContentSize(200 x 200)
    // A container (VVLayer) of that size, the view centred in the visible area and as large, touch on.
    virtual bool initWithContentSize(const engine::Size& size);

    // [SECTION] Settings (read and written directly)
    bool bounceable = true;
    bool clippingToBounds = true;
    float minScale = 1.0f, maxScale = 1.0f;
    bool paging = false;  // snap to the container's children (pages) when a scroll ends
    float pageMaxScale = 1.0f, pageMinScale = 1.0f;
    std::function<engine::Node*(VVScrollView*, int)> pageGetter;  // empty: the container's i-th child
    std::function<void(VVScrollView*)> scrollCallback, scrollEndedCallback, zoomCallback;

    // [SECTION] View and content
    // The view size (the node's content size); re-applied to the view and its insets.
    void setContentSize(const engine::Size& size) override;
    // Container size := size, insets updated, the top of the content shown (not animated).
    virtual void setInnerContentSize(const engine::Size& size);
    engine::Size getInnerContentSize() const;
    engine::Node* getContainer() const { return container_; }
    // Replaces the container (null is ignored): all children removed with clean-up, anchor (0, 0)
    // honoured, the view size applied again.
    void setContainer(engine::Node* container);
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    using engine::Node::addChild;

    // [SECTION] Offsets
    engine::Vec2 getInnerContentOffset() const;
    virtual void setInnerContentOffset(engine::Vec2 offset, bool animated, bool notifyEnded);
    void setContentOffsetInDuration(engine::Vec2 offset, float seconds);
    // Moves the container back into the offset bounds, onto the nearest page when paging.
    void relocateContainer(bool animated);
    engine::Vec2 maxContainerOffset() const;
    engine::Vec2 minContainerOffset() const;
    void updateInset();
    // Stops the glide of a released drag.
    void stopScroll();
    void stoppedAnimatedScroll(bool ended);
    void performedAnimatedScroll(float dt);

    // [SECTION] Zoom
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);  // animated: over 0.15 s
    void setZoomScaleInDuration(float scale, float seconds);
    float getZoomScale() const;
    void updateTweenAction(float value, const std::string& key) override;

    // [SECTION] Direction, touch, visibility, paging
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    // The view's rectangle on the screen (world points), following the scales of its ancestors.
    engine::Rect getViewRect() const;
    // Whether the node's bounding box (in the container's space) meets the part of the content shown.
    bool isNodeVisible(const engine::Node* node) const;
    // The centred page at pageMaxScale, the others at pageMinScale (paging only).
    void updatePageScale();
    // Pause or resume the container and each of its children (the sender is not used).
    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);
    using engine::Node::pause;
    using engine::Node::resume;
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isClippingToBounds() const override { return clippingToBounds; }

    // Debug hints naming the creator's source line (none on this platform); level < 0 removes it.
    virtual void assignStackLevel(int level) { rectHint_.assignStackLevel("VVScrollView", this, level + 1); }
    virtual void assignFileLine(const std::string& file, int line) {
        rectHint_.assignFileLine("VVScrollView", this, file, line);
    }

    // [SECTION] Touch handlers (called by the view's listener)
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    // The step of page snapping along the scroll direction, or 0 when there is nothing to snap to.
    float pageStep() const;
    engine::Vec2 viewSize() const { return {getContentSize().width, getContentSize().height}; }

    engine::Node* container_ = nullptr;  // a child of the view

private:
    void deaccelerateScrolling(float dt);
    // The part of the content in view, in the container's space.
    engine::Rect shownContentRect() const;
    bool isTracked(const engine::Touch* touch) const;
    float touchDistanceInContainer() const;
    engine::Vec2 touchMidpointInView() const;

    Direction direction_ = BOTH;
    engine::Vec2 maxInset_, minInset_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    engine::Vec2 touchPoint_;      // view space: the finger, or the fingers' midpoint
    engine::Vec2 scrollDistance_;  // the last step of a drag: the glide's step per frame
    float touchLength_ = 0;        // container space: the finger distance when a pinch began
    std::vector<engine::RefPtr<engine::Touch>> touches_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    VVRectHintSlot rectHint_;
    std::vector<engine::Node*> culled_;  // during drawing only: the children hidden for it
};
