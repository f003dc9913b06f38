// Hand-over of a touch between listeners; see EventOwner.h.
#include "framework/scene/EventOwner.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "framework/util/ClassDataGetter.h"
#include "framework/util/Log.h"

using engine::EventListenerTouchOneByOne;
using engine::EventTouch;
using engine::Touch;
using engine::Vec2;

namespace {

// The touch moved to point: its previous point becomes the current one.
void moveTouchTo(Touch* touch, Vec2 point) {
    touch->setTouchInfo(touch->getId(), point, false);
}

EventTouch touchEvent(EventTouch::Phase phase, Touch* touch, const EventListenerTouchOneByOne* listener) {
    EventTouch event(phase, {touch});
    event.setCurrentTarget(listener->getSceneGraphNode());
    return event;
}

}  // namespace

bool vv_eventChangeOwner(EventListenerTouchOneByOne* newListener, Touch* touch,
                         EventListenerTouchOneByOne* oldListener) {
    if (!newListener || !touch || !oldListener) return false;
    if (!newListener->onTouchBegan) {
        __VVLOG(__FILE__, __LINE__)("vv_eventChangeOwner: the new listener has no touch-began function");
        return false;
    }
    // The callbacks may drop the last other reference to the touch or a listener; these keep all
    // three alive to the end.
    engine::RefPtr<Touch> keepTouch(touch);
    engine::RefPtr<EventListenerTouchOneByOne> keepNew(newListener), keepOld(oldListener);
    const Vec2 previous = touch->getPreviousLocation();
    const Vec2 current = touch->getLocation();
    moveTouchTo(touch, touch->getStartLocation());
    // The second call is needed because each one shifts current into previous: from current (50,
    // 60) and start (10, 10), the first leaves previous at (50, 60), the second sets both to (10,
    // 10).
    moveTouchTo(touch, touch->getStartLocation());

    // Callbacks are called through copies, so one that replaces itself on its listener stays alive.
    EventTouch began = touchEvent(EventTouch::Phase::Began, touch, newListener);
    if (!std::function(newListener->onTouchBegan)(touch, &began)) {
        // Two calls in this order restore both points; the old listener has heard nothing and its
        // claim is not touched here.
        moveTouchTo(touch, previous);
        moveTouchTo(touch, current);
        return false;
    }

    if (oldListener->onTouchCancelled) {
        // Sent only after the new listener accepts, with the touch still at its start point.
        EventTouch cancelled = touchEvent(EventTouch::Phase::Cancelled, touch, oldListener);
        std::function(oldListener->onTouchCancelled)(touch, &cancelled);
    }
    // The claim lists are looked up after the callbacks, which may have changed them.
    std::vector<Touch*>& oldClaims = *VVClassDataGetter::getClaimedTouches(oldListener);
    oldClaims.erase(std::remove(oldClaims.begin(), oldClaims.end(), touch), oldClaims.end());
    std::vector<Touch*>& newClaims = *VVClassDataGetter::getClaimedTouches(newListener);
    // A touch already claimed is not added twice.
    if (std::find(newClaims.begin(), newClaims.end(), touch) == newClaims.end()) newClaims.push_back(touch);

    for (Vec2 point : {previous, current}) {
        moveTouchTo(touch, point);
        // Checked on each pass, since the first callback may clear it; the touch itself still
        // advances and ends at its real previous and current points.
        if (!newListener->onTouchMoved) continue;
        EventTouch moved = touchEvent(EventTouch::Phase::Moved, touch, newListener);
        std::function(newListener->onTouchMoved)(touch, &moved);
    }
    return true;
}

EventListenerTouchOneByOne* vv_eventGetSceneGraphPriorityOneByOneListener(const engine::Node* node) {
    return VVClassDataGetter::getSceneGraphPriorityOneByOneListener(node);
}
