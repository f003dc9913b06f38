// VVPageView: pages, their layout, swipes between them and the indicator (VVPageView.h).
#include "framework/scene/VVPageView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/action/InstantActions.h"
#include "engine/action/MoveActions.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "framework/scene/VVLayer.h"
#include "framework/scene/VVSequence.h"
#include "framework/util/ScreenMetrics.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

VVPageView* VVPageView::create(const Size& size, float marginRatio) {
    auto* view = new VVPageView;
    if (!view->init(size, marginRatio)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

// The ratio is stored first because the base initialisation calls setContentSize, whose override
// here lays out the pages with it. The direction comes last because the base initialisation sets
// it to BOTH.
bool VVPageView::init(const Size& size, float marginRatio) {
    marginRatio_ = marginRatio;
    if (!initWithContentSize(size)) return false;
    setDirection(HORIZONTAL);
    return true;
}

// [SECTION] Layout

float VVPageView::getTotalPagesWidth() const {
    // One step per page, less the margin after the last page. Three pages in a view 200 wide with
    // ratio 0.0625 have a margin of 12.5 and a step of 212.5, so the width is 637.5 - 12.5 = 625.
    // Without pages the result is negative, which updateLayout raises to 0.
    return static_cast<float>(pageCount_) * getPageWidthWithMarginPixels() - getPageMarginPixels();
}

Vec2 VVPageView::getPositionOfCenterPage(int i) const {
    return Vec2(getPageX(i) + getPageWidthPixels() / 2, getContentSize().height / 2);
}

// Rounds to the nearest page; the container moves left, to negative x, as the index grows. With a
// step of 212.5, x = -300 gives 1.91, cut to page 1, and x = -320 gives 2.01, page 2. An x more
// than half a step to the right gives a negative index, which updateLayout takes as lying before
// the first page.
int VVPageView::getIndexForContainerX(int x) const {
    const float step = getPageWidthWithMarginPixels();
    if (step <= 0) return 0;
    return x <= 0 ? static_cast<int>(static_cast<float>(-x) / step + 0.5f)
                  : -static_cast<int>(static_cast<float>(x) / step + 0.5f);
}

void VVPageView::setContentSize(const Size& size) {
    VVScrollView::setContentSize(size);
    if (!container_) return;
    updateLayout();
    const Size design = vv_dsSize();
    // A view that fills the design width or height places the indicator by the visible area;
    // another uses its own size, so a 200 by 200 view gets the centre (100, 25).
    indicatorCentre_ = size.width == design.width || size.height == design.height
                           ? vv_vsAt(0.5f, 0.125f)
                           : Vec2(size.width * 0.5f, size.height * 0.125f);
    indicatorSpacing_ = 32;
    indicatorSquare_ = 12;
}

void VVPageView::updateLayout() {
    if (!container_) return;
    // Saved because setInnerContentSize puts the offset back to x = 0, which would throw the view
    // to the first page at each layout.
    const float x = container_->getPosition().x;
    setInnerContentSize(Size(std::max(0.0f, getTotalPagesWidth()), getContentSize().height));
    container_->setPosition(x, container_->getPosition().y);
    for (int i = 0; i < pageCount_; ++i) {
        if (Node* page = getPage(i)) {
            page->setContentSize(getContentSize());
            page->setPosition(getPageX(i), 0);
        }
    }
    // An offset still on a page leaves currentPage_ alone. With a step of 212.5 and two pages
    // left, x = -425 gives index 2, so page 1 becomes current and the container goes to -212.5.
    const int index = getIndexForContainerX(static_cast<int>(container_->getPosition().x));
    if (index >= 0 && index < pageCount_) return;
    if (index < 0)
        currentPage_ = 0;
    else if (pageCount_ > 0)
        currentPage_ = pageCount_ - 1;
    container_->setPosition(-getPageX(currentPage_), container_->getPosition().y);
}

// [SECTION] Pages

Node* VVPageView::getPage(int i) const {
    // Looks the page up by its tag, so the tags must equal the indexes whenever pages come or go.
    return container_ ? container_->getChildByTag(i) : nullptr;
}

void VVPageView::renumberPages() {
    // The pages are numbered in child order, so that order must already be the page order. The
    // copy keeps the loop independent of changes reorderChild makes to the container's list.
    std::vector<Node*> pages(container_->getChildren().begin(), container_->getChildren().end());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        pages[k]->setTag(static_cast<int>(k));
        container_->reorderChild(pages[k], static_cast<int>(k));
    }
}

void VVPageView::appendPage(int n) {
    if (!container_ || n <= 0) return;
    for (int k = 0; k < n; ++k) container_->addChild(VVLayer::create(), pageCount_ + k, pageCount_ + k);
    // The count goes up before the layout, which sizes and places only pages below it.
    pageCount_ += n;
    updateLayout();
}

void VVPageView::insertPage(int i) {
    if (!container_ || i < 0 || i > pageCount_) return;
    // Pages from i on move up one index; the new page takes i (the children stay sorted by index).
    for (int k = pageCount_ - 1; k >= i; --k) {
        // Going from the last page down keeps the tags unique. Upwards, page i would take tag i +
        // 1 while the next page still had it, and getPage could return the wrong one.
        if (Node* page = getPage(k)) {
            page->setTag(k + 1);
            container_->reorderChild(page, k + 1);
        }
    }
    container_->addChild(VVLayer::create(), i, i);
    ++pageCount_;
    updateLayout();
}

void VVPageView::removePage(int i) {
    if (!container_ || i < 0 || i >= pageCount_) return;
    const int oldCount = pageCount_;
    if (Node* page = getPage(i)) container_->removeChild(page, true);
    renumberPages();
    --pageCount_;
    // A current page at the last index moves down with the shrinking range: with three pages, 2
    // becomes 1. Removing the only page gives -1, which the next line raises to 0.
    if (currentPage_ >= oldCount - 1) --currentPage_;
    currentPage_ = std::max(0, currentPage_);
    updateLayout();
}

int VVPageView::getIndexForNextPage() const {
    if (!container_) return currentPage_;
    const float step = getPageWidthWithMarginPixels();
    // How far the container stands to the right of the current page's resting place. With a step
    // of 212.5 on page 1, x = -112.5 gives d = 100, above 70, and ceil(0.47) = 1 page back, so
    // page 0.
    const float d = getPageX(currentPage_) + container_->getPosition().x;
    int next = currentPage_;
    if (d > kSwipeDistance)
        next = currentPage_ - static_cast<int>(std::ceil(d / step));
    else if (d < -kSwipeDistance)
        next = currentPage_ + static_cast<int>(std::ceil(-d / step));
    // The upper limit comes first so that an empty view, whose last index is -1, still ends at 0.
    next = std::min(next, pageCount_ - 1);
    return std::max(next, 0);
}

// currentPage_ changes only when the move arrives. Stopping the container's actions before that
// drops the callback too, so the old page stays current.
void VVPageView::runToPage(int i, float y) {
    container_->runAction(VVSequence::create(engine::MoveTo::create(kPageMoveSeconds, Vec2(-getPageX(i), y)),
                                             engine::CallFunc::create([this, i] {
                                                 currentPage_ = i;
                                                 if (pageChangedCallback) pageChangedCallback(this, i);
                                             }),
                                             nullptr));
}

void VVPageView::moveToPage(int i) {
    if (!container_) return;
    stopScroll();
    container_->stopAllActions();
    if (pageWillChangeCallback) pageWillChangeCallback(this, i);
    runToPage(i, container_->getPosition().y);
}

void VVPageView::setCurrentPage(int i) {
    if (!container_) return;
    // This also stops a page move under way, whose end would otherwise set another page later. The
    // scroll callback it runs still sees the old currentPage_; the changed callback sees the new
    // one.
    setInnerContentOffset(Vec2(-getPageX(i), container_->getPosition().y), false, false);
    currentPage_ = i;
    if (pageChangedCallback) pageChangedCallback(this, i);
}

// [SECTION] Touch

bool VVPageView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The base class is asked last, so it never handles a touch that the page view refuses, such
    // as a second finger.
    if (pageCount_ == 0 || trackedTouch_ || !VVScrollView::onTouchBegan(touch, event)) return false;
    stopAllActions();
    // Catches a page move in flight together with its final callback; the release is then measured
    // from the page that was current before that move.
    container_->stopAllActions();
    trackedTouch_ = touch;
    touchStart_ = touch->getLocation();
    return true;
}

void VVPageView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (touch == trackedTouch_.get()) VVScrollView::onTouchMoved(touch, event);
}

void VVPageView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (touch != trackedTouch_.get()) return;
    VVScrollView::onTouchEnded(touch, event);
    // Ends whatever scrolling the base class began on release, so that only the page move below
    // drives the container.
    stopScroll();
    const int next = getIndexForNextPage();
    if (next == currentPage_) {
        container_->runAction(engine::MoveTo::create(kPageMoveSeconds, Vec2(-getPageX(next), 0)));
    } else {
        if (pageWillChangeCallback) pageWillChangeCallback(this, next);
        runToPage(next, 0);
    }
    // Cleared last, so a new touch is still refused while the will-change callback runs.
    trackedTouch_.reset();
}

void VVPageView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled touch must settle on a page too, or the container would rest between two.
    onTouchEnded(touch, event);
}

// [SECTION] Indicator

void VVPageView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    if (!isVisible()) return;
    VVScrollView::visit(renderer, parentTransform);
    // Drawn after the base class has popped its clip box, so the squares lie over the pages and
    // are not cut to the view.
    if (indicatorShown) onDrawPagesIndicator(renderer, parentTransform * getNodeToParentTransform());
}

void VVPageView::onDrawPagesIndicator(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    const float half = indicatorSquare_ / 2;
    for (int k = 0; k < pageCount_; ++k) {
        // Centres the row on indicatorCentre_. Three pages around x = 100 with spacing 32 stand at
        // 68, 100 and 132; four stand at 52, 84, 116 and 148.
        const float x = indicatorCentre_.x +
                        (static_cast<float>(k) - static_cast<float>(pageCount_ - 1) / 2) * indicatorSpacing_;
        renderer.drawRect(
            engine::Rect(x - half, indicatorCentre_.y - half, indicatorSquare_, indicatorSquare_),
            k == currentPage_ ? indicatorCurrentColor : indicatorNormalColor, transform,
            engine::BlendMode::Alpha);
    }
}
