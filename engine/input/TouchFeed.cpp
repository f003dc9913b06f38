// Fingers by id fed to the event dispatcher (TouchFeed.h).
#include "engine/input/TouchFeed.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {

void send(EventTouch::Phase phase, Touch* touch) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, touch);
}

}  // namespace

TouchFeed::~TouchFeed() = default;

void TouchFeed::down(int id, Vec2 point) {
    if (isDown(id)) cancel(id);
    RefPtr<Touch> touch(new Touch);
    touch->release();  // the map holds the only reference
    touch->setTouchInfo(id, point, true);
    touches_[id] = touch;
    send(EventTouch::Phase::Began, touch.get());
}

void TouchFeed::move(int id, Vec2 point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;  // a listener may lift the finger while it hears the move
    touch->setTouchInfo(id, point, false);
    send(EventTouch::Phase::Moved, touch.get());
}

void TouchFeed::up(int id, Vec2 point) {
    finish(id, EventTouch::Phase::Ended, point);
}

void TouchFeed::cancel(int id) {
    finish(id, EventTouch::Phase::Cancelled, getLocation(id));
}

void TouchFeed::cancelAll() {
    std::vector<int> ids;
    for (const auto& [id, touch] : touches_) ids.push_back(id);
    for (int id : ids) cancel(id);
}

Vec2 TouchFeed::getLocation(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? Vec2() : it->second->getLocation();
}

void TouchFeed::finish(int id, EventTouch::Phase phase, Vec2 point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // The finger is gone before the listeners hear it, so a listener may put a new one down.
    RefPtr<Touch> touch = std::move(it->second);
    touches_.erase(it);
    touch->setTouchInfo(id, point, false);
    send(phase, touch.get());
}

}  // namespace engine
