/*
 * Narrows the view's scissor rectangle as clipping nodes nest and widens it again as they finish.
 * The first push saves the view's own scissor state and the last pop puts it back. The stack holds
 * boxes already cut to their parents, so a pop reapplies the one beneath without computing it
 * again.
 */
#include "framework/scene/VVScissorBox.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "framework/util/Log.h"

namespace {

engine::View* currentView() {
    return engine::Director::getInstance()->getView();
}

// `box` cut to `parent`; a side that would become negative is 0.
engine::Rect cutTo(engine::Rect box, const engine::Rect& parent) {
    float& x = box.origin.x;
    float& y = box.origin.y;
    float& w = box.size.width;
    float& h = box.size.height;
    // The left edge moves in and the width shrinks by as much, which keeps the right edge: x = 10,
    // w = 100 against a parent starting at 30 gives x = 30, w = 80.
    if (x < parent.origin.x) {
        w -= parent.origin.x - x;
        x = parent.origin.x;
    }
    if (y < parent.origin.y) {
        h -= parent.origin.y - y;
        y = parent.origin.y;
    }
    // Uses the x already moved in above, so this must come after the left cut.
    if (x + w > parent.origin.x + parent.size.width) w = parent.origin.x + parent.size.width - x;
    if (y + h > parent.origin.y + parent.size.height) h = parent.origin.y + parent.size.height - y;
    w = std::max(w, 0.0f);
    h = std::max(h, 0.0f);
    return box;
}

void applyBox(engine::View* view, const engine::Rect& box) {
    if (view) view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
}

}  // namespace

VVScissorBox* VVScissorBox::getInstance() {
    static VVScissorBox instance;
    return &instance;
}

void VVScissorBox::pushBox(float x, float y, float w, float h) {
    engine::View* view = currentView();
    engine::Rect box(x, y, w, h);
    if (!boxes_.empty()) {
        box = cutTo(box, boxes_.back());
    } else {
        // Read before the scissor is switched on below, or popBox would leave it on.
        wasEnabled_ = view && view->isScissorEnabled();
        previousRect_ = view ? view->getScissorRect() : engine::Rect();
        // A clip already in force is the first box's parent: the box must not widen it.
        if (wasEnabled_) box = cutTo(box, previousRect_);
        if (view && !wasEnabled_) view->setScissorEnabled(true);
    }
    boxes_.push_back(box);
    applyBox(view, box);
}

void VVScissorBox::popBox() {
    if (boxes_.empty()) {
        __VVLOG2("VVScissorBox::popBox: the stack is empty; a push is missing\n");
        return;
    }
    boxes_.pop_back();
    engine::View* view = currentView();
    if (!boxes_.empty()) {
        applyBox(view, boxes_.back());
    } else if (wasEnabled_) {
        // The scissor was on before the first push, so it stays on with its earlier rectangle.
        applyBox(view, previousRect_);
    } else if (view) {
        view->setScissorEnabled(false);
    }
}
