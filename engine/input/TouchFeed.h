// TouchFeed: the fingers that are down, by id, and the touch phases they feed to the director's event
// dispatcher. The window backend (mouse and wheel gestures) and the headless injector feed touches
// through it, so several fingers can be down at once: each finger is its own Touch object, with its
// id, from its down to its up or cancel, and listeners tell fingers apart by that object.
//
// A down on an id that is already down cancels that finger first; a move, up or cancel of an id that
// is not down is ignored. Points are design points (y up). Depends on the director's event dispatcher.
// Main thread only.
#pragma once

#include <cstddef>
#include <map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchFeed {
public:
    TouchFeed() = default;
    ~TouchFeed();
    TouchFeed(const TouchFeed&) = delete;
    TouchFeed& operator=(const TouchFeed&) = delete;

    void down(int id, Vec2 point);
    void move(int id, Vec2 point);
    void up(int id, Vec2 point);
    void cancel(int id);
    // Cancels every finger that is down, lowest id first.
    void cancelAll();

    bool isDown(int id) const { return touches_.contains(id); }
    std::size_t getCount() const { return touches_.size(); }
    // Where a finger that is down is; (0, 0) for an id that is not down.
    Vec2 getLocation(int id) const;

private:
    void finish(int id, EventTouch::Phase phase, Vec2 point);

    std::map<int, RefPtr<Touch>> touches_;
};

}  // namespace engine
