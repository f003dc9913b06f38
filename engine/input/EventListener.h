// Listeners: one-touch-at-a-time touch listeners and custom-event listeners. A listener is attached
// either to a node (scene-graph priority: the node drawn on top hears first; paused with its node) or
// with a fixed priority (lower first, before scene-graph listeners when negative, after them otherwise).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Event.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Custom };

    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isRegistered() const { return registered_; }
    void setRegistered(bool registered) { registered_ = registered; }
    // The node of a scene-graph-priority listener, else null.
    Node* getSceneGraphNode() const { return node_; }
    void setSceneGraphNode(Node* node) { node_ = node; }
    int getFixedPriority() const { return fixedPriority_; }
    void setFixedPriority(int priority) { fixedPriority_ = priority; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
    bool enabled_ = true;
    bool paused_ = true;  // scene-graph listeners start paused until their node runs
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    // A new, unregistered listener (autoreleased) with the same callbacks and swallow flag.
    EventListenerTouchOneByOne* clone() const;

    // Returning true from onTouchBegan claims the touch: this listener then gets its moves and end.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from every listener after it.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    std::vector<Touch*>& claimedTouches() { return claimedTouches_; }

    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

private:
    bool swallowTouches_ = false;
    std::vector<Touch*> claimedTouches_;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    bool init() { return true; }
    const std::string& getEventName() const { return eventName_; }
    void invoke(EventCustom* event) const {
        if (callback_) callback_(event);
    }

    EventListenerCustom(std::string eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Kind::Custom), eventName_(std::move(eventName)), callback_(std::move(callback)) {}

private:
    std::string eventName_;
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
