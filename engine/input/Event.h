// Events delivered by the dispatcher: touch events and custom events by name.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

// One event object is handed to the listeners in turn: the dispatcher sets the current target
// before each callback and looks at the stopped flag after it. The dispatcher casts by type_
// without a further check, so the tag must match the subclass.
class Event {
public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // Nothing clears the flag again, so it lasts as long as the event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}
    Phase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Phase phase_;
    // Plain pointers that this event does not retain; the dispatcher holds its own references
    // during a dispatch.
    std::vector<Touch*> touches_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    // Handed through as given and not freed here, so it must stay valid while listeners use it.
    void* userData_;
};

}  // namespace engine
