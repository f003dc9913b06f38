// TEMPORARY: empty event dispatcher so the engine links until the real EventDispatcher.cpp lands.
// Delivers nothing. The integrator drops this file when merging the input work.
#include "engine/input/EventDispatcher.h"

namespace engine {

struct EventDispatcher::Impl {};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener*, Node*) {}
void EventDispatcher::addEventListenerWithFixedPriority(EventListener*, int) {}
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string&, std::function<void(EventCustom*)>) {
    return nullptr;
}
void EventDispatcher::removeEventListener(EventListener*) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeCustomEventListeners(const std::string&) {}
void EventDispatcher::removeAllEventListeners() {}
std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node*) const { return {}; }
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::dispatchEvent(Event*) {}
void EventDispatcher::dispatchCustomEvent(const std::string&, void*) {}
void EventDispatcher::dispatchTouch(EventTouch::Phase, Touch*) {}

}  // namespace engine
