// VVTouchable: the mixin that gives the framework's sprites, labels, layers and armatures four touch
// handlers to override. It is the second base of those classes and takes the node it belongs to.
//
// Only the extension point exists: nothing in the framework creates or registers the listener, so the
// handlers are never called unless a subclass wires them up itself (for instance by giving
// touchBeganFunction to a one-by-one listener it adds for touchOwner). The defaults decline the touch
// and ignore the rest. Engine thread only.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

template <class NodeClass>
class VVTouchable {
public:
    explicit VVTouchable(NodeClass* owner)
        : touchOwner(owner), touchBeganFunction([this](engine::Touch* touch, engine::Event* event) {
              return onTouchBeganVV(touch, event);
          }) {}
    virtual ~VVTouchable() = default;
    VVTouchable(const VVTouchable&) = delete;
    VVTouchable& operator=(const VVTouchable&) = delete;

    virtual bool onTouchBeganVV(engine::Touch*, engine::Event*) { return false; }
    virtual void onTouchMovedVV(engine::Touch*, engine::Event*) {}
    virtual void onTouchCancelledVV(engine::Touch*, engine::Event*) {}
    virtual void onTouchEndedVV(engine::Touch*, engine::Event*) {}

    bool touchEnabled = false;  // whether a subclass wants its handlers called
    bool touchSwallow = true;   // the swallow flag a subclass gives its listener
    NodeClass* touchOwner;      // the node these handlers belong to (the object itself)
    engine::Vec2 touchPoint;    // free for the subclass: where its touch is
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;  // empty unless a subclass adds one
    std::function<bool(engine::Touch*, engine::Event*)> touchBeganFunction;  // calls onTouchBeganVV
};
