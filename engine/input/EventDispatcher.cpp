/*
 * Registers listeners and delivers touch and custom events to them. A listener is held either in
 * the fixed-priority list or under its node, and both are merged into one calling order for each
 * dispatch. A touch that begins is offered down that order, and listeners that accept it record a
 * claim; the later phases go only to claimers, and the end of the touch clears the claims. The
 * claims are stored on the listeners themselves, so the dispatcher has no separate table of active
 * touches.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

// Listeners are held in two places: fixed-priority ones in one sorted vector, scene-graph ones per node.
// Every dispatch first takes a retained, ordered copy of the listeners it may call, so callbacks can add
// or remove listeners (and free nodes) freely; a copied listener is only called while still registered.
struct EventDispatcher::Impl {
    struct FixedEntry {
        int priority;
        std::uint64_t arrival;
        RefPtr<EventListener> listener;
    };
    using Listeners = std::vector<RefPtr<EventListener>>;

    std::vector<FixedEntry> fixed;                      // sorted by (priority, arrival)
    std::unordered_map<const Node*, Listeners> byNode;  // in the order they were added
    // Kept apart from the listeners' own paused flags, so that a listener added later to a paused
    // node starts out paused as well.
    std::unordered_set<const Node*> pausedNodes;        // nodes paused by pauseEventListenersForTarget
    std::uint64_t arrivals = 0;

    template <typename Match>
    Listeners ordered(Match match) const;
    template <typename Visit>
    void forEach(Visit visit) const;
    void collectInDrawOrder(Node* node, std::vector<const Listeners*>& out) const;
};

namespace {

// Asked just before each call, not when the list is built, because an earlier callback in the same
// dispatch may have removed, disabled or paused the listener.
bool deliverable(const EventListener& listener) {
    return listener.isRegistered() && listener.isEnabled() && !listener.isPaused();
}

bool isTouchListener(const EventListener& listener) {
    return listener.getKind() == EventListener::Kind::TouchOneByOne;
}

// The cast is unchecked: callers test the kind first or take the listener from a list already
// filtered by it.
EventListenerTouchOneByOne& asTouch(EventListener& listener) {
    return static_cast<EventListenerTouchOneByOne&>(listener);
}

// Touches are compared by address, so the phases of one touch must come with the same Touch
// object.
bool claims(EventListener& listener, const Touch* touch) {
    if (!isTouchListener(listener)) return false;
    const auto& claimed = asTouch(listener).claimedTouches();
    return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
}

void dropClaim(EventListener& listener, const Touch* touch) {
    if (!isTouchListener(listener)) return;
    auto& claimed = asTouch(listener).claimedTouches();
    claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
}

// Calls a copy of the callback, so a callback that replaces itself on its listener stays alive.
template <typename Callback, typename... Args>
auto invoke(const Callback& callback, Args... args) {
    Callback copy = callback;
    return copy(args...);
}

}  // namespace

// Nodes of the running scene that have listeners, in the order they are drawn: children with negative z,
// then the node, then the other children. Invisible nodes are walked too: their listeners still hear.
void EventDispatcher::Impl::collectInDrawOrder(Node* node, std::vector<const Listeners*>& out) const {
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child with z of zero or more, so it relies on the children being sorted
    // by z. For a node P with children at z -1, 0 and 2 the order is -1, P, 0, 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawOrder(children[i], out);
    // The pointer into the map stays valid because the map is not changed while ordered() runs.
    if (auto it = byNode.find(node); it != byNode.end()) out.push_back(&it->second);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}

// Calling order: fixed priorities below zero, then the running scene's listeners from front to
// back, then fixed priorities of zero and above. With fixed listeners at -1 and 1, and node A
// drawn before node B, the result is -1, B, A, 1. Listeners on nodes outside the running scene
// stay registered but are left out.
template <typename Match>
EventDispatcher::Impl::Listeners EventDispatcher::Impl::ordered(Match match) const {
    Listeners result;
    // The split works only because the fixed list is kept sorted by priority.
    auto firstNonNegative =
        std::find_if(fixed.begin(), fixed.end(), [](const FixedEntry& e) { return e.priority >= 0; });
    for (auto it = fixed.begin(); it != firstNonNegative; ++it) {
        if (match(*it->listener)) result.push_back(it->listener);
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (running && !byNode.empty()) {
        std::vector<const Listeners*> drawOrder;
        drawOrder.reserve(byNode.size());
        collectInDrawOrder(running, drawOrder);
        // Walked backwards, so the node drawn last, which lies on top, is asked first. Listeners
        // of the same node keep the order in which they were added.
        for (auto nodeListeners = drawOrder.rbegin(); nodeListeners != drawOrder.rend(); ++nodeListeners) {
            for (const RefPtr<EventListener>& listener : **nodeListeners) {
                if (match(*listener)) result.push_back(listener);
            }
        }
    }
    for (auto it = firstNonNegative; it != fixed.end(); ++it) {
        if (match(*it->listener)) result.push_back(it->listener);
    }
    return result;
}

// Walks the live containers, in no set order between nodes, so visit must not add or remove
// listeners. Unlike ordered(), it also reaches listeners outside the running scene.
template <typename Visit>
void EventDispatcher::Impl::forEach(Visit visit) const {
    for (const FixedEntry& entry : fixed) visit(*entry.listener);
    for (const auto& [node, listeners] : byNode) {
        for (const RefPtr<EventListener>& listener : listeners) visit(*listener);
    }
}

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

// Marks the listeners as unregistered, so one that somebody else still retains can be added to
// another dispatcher.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) {
        std::fprintf(stderr,
                     "EventDispatcher: ignored a listener that is null, has no node or is already added\n");
        return;
    }
    listener->setSceneGraphNode(node);
    listener->setFixedPriority(0);
    // Listeners added to a node that is not running, or that was paused earlier, stay silent until
    // their pause is lifted, for example by resumeEventListenersForTarget.
    listener->setPaused(!node->isRunning() || impl_->pausedNodes.contains(node));
    listener->setRegistered(true);
    // The map key does not retain the node. Its entry must be removed before the node is freed, or
    // the running-scene walk could match a later node at the same address.
    impl_->byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->isRegistered()) {
        std::fprintf(stderr, "EventDispatcher: ignored a listener that is null or already added\n");
        return;
    }
    listener->setSceneGraphNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    listener->setRegistered(true);
    // upper_bound places the new entry after those of equal priority, so equals are called in the
    // order they were added: a new 1 among 1, 1, 5 lands just before the 5.
    auto position =
        std::upper_bound(impl_->fixed.begin(), impl_->fixed.end(), fixedPriority,
                         [](int priority, const Impl::FixedEntry& e) { return priority < e.priority; });
    impl_->fixed.insert(position, Impl::FixedEntry{fixedPriority, impl_->arrivals++, listener});
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts the listener after the scene-graph ones. The dispatcher's reference keeps it
    // alive while it is registered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    RefPtr<EventListener> keep(listener);  // released once the containers are consistent again
    // A dispatch under way works on its own copy of the list; this flag is what makes it skip the
    // listener.
    listener->setRegistered(false);
    if (Node* node = listener->getSceneGraphNode()) {
        listener->setSceneGraphNode(nullptr);
        auto it = impl_->byNode.find(node);
        if (it == impl_->byNode.end()) return;
        std::erase(it->second, keep);
        // Empty lists are dropped so that ordered() can skip the scene walk when no node has
        // listeners.
        if (it->second.empty()) impl_->byNode.erase(it);
    } else {
        std::erase_if(impl_->fixed, [&](const Impl::FixedEntry& e) { return e.listener == keep; });
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Takes the listeners out of the map first and releases them on return: freeing a callback may
    // free nodes that call back into the dispatcher.
    Impl::Listeners removed;
    if (auto it = impl_->byNode.find(node); it != impl_->byNode.end()) {
        removed = std::move(it->second);
        impl_->byNode.erase(it);
    }
    // A later node may get the same address and must not start out paused.
    impl_->pausedNodes.erase(node);
    for (const RefPtr<EventListener>& listener : removed) {
        listener->setRegistered(false);
        listener->setSceneGraphNode(nullptr);
    }
    if (recursive) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collected first because removal changes the containers that forEach is walking.
    Impl::Listeners matching;
    impl_->forEach([&](EventListener& listener) {
        if (listener.getKind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom&>(listener).getEventName() == eventName) {
            matching.emplace_back(&listener);
        }
    });
    for (const RefPtr<EventListener>& listener : matching) removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<Impl::FixedEntry> fixed = std::move(impl_->fixed);
    std::unordered_map<const Node*, Impl::Listeners> byNode = std::move(impl_->byNode);
    // A moved-from container is valid but its contents are unspecified, so both are cleared
    // explicitly. The paused marks on nodes are kept.
    impl_->fixed.clear();
    impl_->byNode.clear();
    for (Impl::FixedEntry& entry : fixed) entry.listener->setRegistered(false);
    for (auto& [node, listeners] : byNode) {
        for (const RefPtr<EventListener>& listener : listeners) {
            listener->setRegistered(false);
            listener->setSceneGraphNode(nullptr);
        }
    }
    // The listeners are released here, after the dispatcher is consistent: their callbacks may own nodes.
}

// Covers scene-graph listeners only. The pointers are not retained, so they may dangle once a
// listener is removed.
std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
    std::vector<EventListener*> result;
    if (auto it = impl_->byNode.find(node); it != impl_->byNode.end()) {
        for (const RefPtr<EventListener>& listener : it->second) result.push_back(listener.get());
    }
    return result;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Recorded even when the node has no listeners yet, for the sake of those added later.
    impl_->pausedNodes.insert(node);
    if (auto it = impl_->byNode.find(node); it != impl_->byNode.end()) {
        for (const RefPtr<EventListener>& listener : it->second) listener->setPaused(true);
    }
    if (recursive) {
        for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

// Pauses do not nest: one resume undoes any number of earlier pauses.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    impl_->pausedNodes.erase(node);
    if (auto it = impl_->byNode.find(node); it != impl_->byNode.end()) {
        for (const RefPtr<EventListener>& listener : it->second) listener->setPaused(false);
    }
    if (recursive) {
        for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    if (event->getType() == Event::Type::Touch) {
        auto* touchEvent = static_cast<EventTouch*>(event);
        // Retained copies, since a callback may release a touch that is still waiting its turn.
        std::vector<RefPtr<Touch>> touches(touchEvent->getTouches().begin(), touchEvent->getTouches().end());
        for (const RefPtr<Touch>& touch : touches) {
            if (!touch) continue;
            dispatchTouchPhase(touchEvent, touch.get());
            // Stopping the event also withholds the remaining touches it carries.
            if (event->isStopped()) break;
        }
    } else {
        dispatchCustom(static_cast<EventCustom*>(event));
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so a listener must not keep the pointer after its callback
    // returns.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, Touch* touch) {
    if (!touch) return;
    EventTouch event(phase, {touch});
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    Impl::Listeners listeners = impl_->ordered([&](EventListener& listener) {
        return listener.getKind() == EventListener::Kind::Custom &&
               static_cast<EventListenerCustom&>(listener).getEventName() == event->getEventName();
    });
    for (const RefPtr<EventListener>& listener : listeners) {
        if (!deliverable(*listener)) continue;
        event->setCurrentTarget(listener->getSceneGraphNode());
        static_cast<EventListenerCustom&>(*listener).invoke(event);
        if (event->isStopped()) break;
    }
}

// The listeners holding a claim on the touch, in priority order, leaving out scene-graph listeners off
// the running scene. Usually one listener claims a touch; only several claimers need the graph walk.
std::vector<RefPtr<EventListener>> EventDispatcher::claimersOf(const Touch* touch) const {
    Impl::Listeners claimers;
    impl_->forEach([&](EventListener& listener) {
        if (claims(listener, touch)) claimers.emplace_back(&listener);
    });
    if (claimers.size() > 1)
        return impl_->ordered([&](EventListener& listener) { return claims(listener, touch); });
    if (claimers.size() == 1) {
        // A single claimer bypasses ordered(), which would have left out nodes off the running
        // scene, so that test is made here. A fixed-priority listener has no node and passes.
        Node* node = claimers.front()->getSceneGraphNode();
        if (node && node->getScene() != Director::getInstance()->getRunningScene()) claimers.clear();
    }
    return claimers;
}

void EventDispatcher::dispatchTouchPhase(EventTouch* event, Touch* touch) {
    if (event->getPhase() == EventTouch::Phase::Began) {
        // A touch that begins is nobody's yet, whatever an earlier, unfinished touch left behind.
        impl_->forEach([&](EventListener& listener) { dropClaim(listener, touch); });
        Impl::Listeners listeners = impl_->ordered(isTouchListener);
        for (const RefPtr<EventListener>& listener : listeners) {
            if (!deliverable(*listener)) continue;
            EventListenerTouchOneByOne& touchListener = asTouch(*listener);
            event->setCurrentTarget(listener->getSceneGraphNode());
            // Without an onTouchBegan callback the listener cannot claim the touch, and so hears
            // none of its later phases.
            bool claimed = touchListener.onTouchBegan && invoke(touchListener.onTouchBegan, touch, event);
            // A callback may remove its own listener; recording a claim then would leave it on a
            // listener that is no longer registered.
            if (claimed && listener->isRegistered()) touchListener.claimedTouches().push_back(touch);
            // Swallowing takes effect only with a claim: if the front listener returns false, the
            // next one is still asked. Stopping the event ends the round either way, and a claim
            // already recorded stays.
            if (event->isStopped() || (claimed && touchListener.isSwallowTouches())) break;
        }
        return;
    }

    const bool finishing = event->getPhase() != EventTouch::Phase::Moved;
    Impl::Listeners claimers = claimersOf(touch);
    for (const RefPtr<EventListener>& listener : claimers) {
        // A callback may have handed the touch to another listener since the list was taken.
        if (!listener->isRegistered() || !claims(*listener, touch)) continue;
        // Let go before the callback runs, so that an end dispatched again from inside it does not
        // reach this listener twice. It also comes before the deliverable test, so a paused
        // listener loses its claim as well.
        if (finishing) dropClaim(*listener, touch);
        if (!deliverable(*listener)) continue;
        EventListenerTouchOneByOne& touchListener = asTouch(*listener);
        event->setCurrentTarget(listener->getSceneGraphNode());
        const auto& callback = event->getPhase() == EventTouch::Phase::Moved ? touchListener.onTouchMoved
                               : event->getPhase() == EventTouch::Phase::Ended
                                   ? touchListener.onTouchEnded
                                   : touchListener.onTouchCancelled;
        if (callback) invoke(callback, touch, event);
        // After a stopped move the other claimers keep their claims and can still hear the next
        // phase.
        if (event->isStopped()) break;
    }
    // Claimers that could not hear the end (paused, or off the running scene) let go of the touch too.
    if (finishing) impl_->forEach([&](EventListener& listener) { dropClaim(listener, touch); });
}

}  // namespace engine
