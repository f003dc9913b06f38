// VVPageView: a horizontal scroll view that snaps to full-width pages and draws a row of page
// indicator squares. Pages are empty layers in the container whose tag and z-order are their index;
// page i stands at x = i x (view width + margin), the margin being the view width times the margin
// ratio. A swipe that leaves the current page more than 70 points away goes on by as many pages as
// it covered (at least one), a shorter one springs back; either way the container moves in 0.5 s.
// The page view follows one touch at a time. Engine thread only.
#pragma once

#include <functional>

#include "engine/base/Color.h"
#include "framework/scene/VVScrollView.h"

class VVPageView : public VVScrollView {
public:
    static constexpr float kDefaultMarginRatio = 0.0625f;
    static constexpr float kSwipeDistance = 70;  // points beyond which a swipe changes the page
    static constexpr float kPageMoveSeconds = 0.5f;

    // A page view of that size (autoreleased), or null.
    static VVPageView* create(const engine::Size& size, float marginRatio = kDefaultMarginRatio);
    bool init() override { return init(engine::Size(200, 200), kDefaultMarginRatio); }
    virtual bool init(const engine::Size& size, float marginRatio);

    // [SECTION] Settings (read and written directly)
    std::function<void(VVPageView*, int)> pageWillChangeCallback, pageChangedCallback;
    bool indicatorShown = true;
    engine::Color4B indicatorNormalColor{150, 150, 150, 255};
    engine::Color4B indicatorCurrentColor{255, 255, 255, 255};

    // [SECTION] Pages
    void appendPage(int n);
    void insertPage(int i);  // i <= count; else nothing
    void removePage(int i);  // 0 <= i < count; else nothing
    engine::Node* getPage(int i) const;
    int getPageCount() const { return pageCount_; }
    int getPageCurrent() const { return currentPage_; }
    // Moves to the page in 0.5 s, with the will-change and changed callbacks.
    void moveToPage(int i);
    // Shows the page at once, with the changed callback.
    void setCurrentPage(int i);
    int getIndexForNextPage() const;
    int getIndexForContainerX(int x) const;

    // [SECTION] Geometry
    float getPageX(int i) const { return static_cast<float>(i) * getPageWidthWithMarginPixels(); }
    engine::Vec2 getPositionOfCenterPage(int i) const;
    float getPageWidthPixels() const { return getContentSize().width; }
    float getPageMarginRadio() const { return marginRatio_; }
    float getPageMarginPixels() const { return getPageWidthPixels() * marginRatio_; }
    float getPageWidthWithMarginPixels() const { return getPageWidthPixels() + getPageMarginPixels(); }
    float getTotalPagesWidth() const;
    // Inner content as wide as the pages (keeping the x offset), each page sized and placed, the
    // current page brought back into range when the offset lies beyond the pages.
    void updateLayout();
    // The view size, the layout, and the indicator's place (its centre, 32 apart, squares of 12).
    void setContentSize(const engine::Size& size) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    // The indicator squares in the view's space, the current page's in the current colour.
    void onDrawPagesIndicator(engine::Renderer& renderer, const engine::AffineTransform& transform);

private:
    // The container's move to page i, then the current page := i and the changed callback.
    void runToPage(int i, float y);
    // Re-tags and re-orders the pages as their index after an insert or removal.
    void renumberPages();

    float marginRatio_ = kDefaultMarginRatio;
    int pageCount_ = 0;
    int currentPage_ = 0;
    engine::RefPtr<engine::Touch> trackedTouch_;
    engine::Vec2 touchStart_;
    engine::Vec2 indicatorCentre_;
    float indicatorSpacing_ = 32;
    float indicatorSquare_ = 12;
};
