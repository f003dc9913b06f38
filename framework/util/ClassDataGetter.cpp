// VVClassDataGetter: forwards to the director, transition scenes, texture cache and event dispatcher.
#include "framework/util/ClassDataGetter.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/TransitionScene.h"

using engine::Director;
using engine::EventListener;
using engine::EventListenerTouchOneByOne;

// Forwards static calls to the engine and keeps no state of its own, so each call reads the
// engine's current values. The director and texture cache getters start from the engine's
// singletons; the others read the object passed in and test it for null first. Only the listener
// lookup does more than forward: it searches the dispatcher's list for a node.
engine::Scene* VVClassDataGetter::getSceneRunning() {
    return Director::getInstance()->getRunningScene();
}

// Assigning through the result changes the director's own pointer; a caller that copies it into a
// plain Scene* edits only the copy. No reference count is touched here.
engine::Scene*& VVClassDataGetter::getSceneNext() {
    return Director::getInstance()->nextScene();
}

// This is the live vector, so a push or erase can invalidate iterators and element references a
// caller still holds.
std::vector<engine::Scene*>& VVClassDataGetter::getSceneStack() {
    return Director::getInstance()->sceneStack();
}

bool& VVClassDataGetter::getSceneSendCleanupFlag() {
    return Director::getInstance()->sendCleanupToScene();
}

engine::Scene* VVClassDataGetter::getTransitionInScene(const engine::TransitionScene* transition) {
    return transition != nullptr ? transition->getInScene() : nullptr;
}

engine::Scene* VVClassDataGetter::getTransitionOutScene(const engine::TransitionScene* transition) {
    return transition != nullptr ? transition->getOutScene() : nullptr;
}

const engine::TextureCache::TextureMap& VVClassDataGetter::getTextures() {
    return engine::TextureCache::getInstance().getTextures();
}

// The pointer leads into the listener itself and must not be kept beyond the listener's life.
std::vector<engine::Touch*>* VVClassDataGetter::getClaimedTouches(EventListenerTouchOneByOne* listener) {
    return listener != nullptr ? &listener->claimedTouches() : nullptr;
}

bool VVClassDataGetter::getListenerRigistered(const EventListener* listener) {
    return listener != nullptr && listener->isRegistered();
}

// A result of 0 does not prove a null listener, since a listener whose priority is 0 gives the
// same.
int VVClassDataGetter::getListenerFixPriority(const EventListener* listener) {
    return listener != nullptr ? listener->getFixedPriority() : 0;
}

EventListenerTouchOneByOne* VVClassDataGetter::getSceneGraphPriorityOneByOneListener(
    const engine::Node* node) {
    if (node == nullptr) return nullptr;
    for (EventListener* listener :
         Director::getInstance()->getEventDispatcher()->getListenersForTarget(node)) {
        // The kind test must stay in front of the cast: static_cast checks nothing at run time,
        // and the list holds listeners as the base type. Disabled listeners are passed over, so a
        // later enabled one can still be found.
        if (listener->getKind() == EventListener::Kind::TouchOneByOne && listener->isEnabled()) {
            return static_cast<EventListenerTouchOneByOne*>(listener);
        }
    }
    return nullptr;
}

// A null touch cannot be told from a touch that really began at the origin; the same holds for the
// two getters below.
engine::Vec2 VVClassDataGetter::getTouchStartPoint(const engine::Touch* touch) {
    return touch != nullptr ? touch->getStartLocation() : engine::Vec2();
}

engine::Vec2 VVClassDataGetter::getTouchCurrentPoint(const engine::Touch* touch) {
    return touch != nullptr ? touch->getLocation() : engine::Vec2();
}

engine::Vec2 VVClassDataGetter::getTouchPrevPoint(const engine::Touch* touch) {
    return touch != nullptr ? touch->getPreviousLocation() : engine::Vec2();
}
