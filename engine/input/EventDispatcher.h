// Delivers touches and custom events to listeners.
//
// Touches, one at a time: for each touch, began goes to the listeners in priority order (fixed < 0,
// scene-graph by draw order with the topmost node first, fixed >= 0); a listener whose onTouchBegan
// returns true claims it and, when swallowing, stops it there. Moved, ended and cancelled go only to the
// listeners that claimed the touch. Listeners of nodes that are not running or are paused hear nothing.
// Scene-graph order is worked out by walking the running scene's graph when a touch begins (again for a
// move or end only when several listeners hold the touch) and when a custom event is dispatched, so it
// follows the graph as it is; nodes outside the running scene (covered scenes included) are not reached.
// Invisible nodes are walked like visible ones. A touch that ends or is cancelled is dropped from every
// listener's claimed touches, and a touch that begins is claimed by nobody until a listener takes it.
// Listeners may be added or removed from inside callbacks; changes apply to the next event, and a
// listener removed during a dispatch is not called again in it (the dispatcher keeps the listeners it is
// calling alive, so a callback may also remove and free its own node). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // A listener is added once (retained); adding a null or already added listener is ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // The scene-graph listeners of a node (for handing a touch from one listener to another).
    std::vector<EventListener*> getListenersForTarget(const Node* node) const;

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // While disabled (during a scene transition) nothing is delivered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Feeds one touch phase (what the window backend and the headless injector call).
    void dispatchTouch(EventTouch::Phase phase, Touch* touch);

private:
    struct Impl;

    void dispatchTouchPhase(EventTouch* event, Touch* touch);
    void dispatchCustom(EventCustom* event);
    std::vector<RefPtr<EventListener>> claimersOf(const Touch* touch) const;

    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
