// Moving a touch in progress from one one-by-one touch listener to another, and finding a node's own
// touch listener. A button inside a scroll view uses this to hand a drag over to the scroll view.
//
// The new owner is asked as if the touch began at its start point; when it accepts, the old owner
// hears a cancel, the claim moves over, and the new owner hears two moves: to the previous and to the
// current point, so it sees the whole way the finger went. When it declines, the touch is left as it
// was. Depends on the engine's event dispatcher bookkeeping (ClassDataGetter.h). Engine thread only.
#pragma once

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

// True when newListener took the touch. A new listener without a touch-began function declines (with
// a log line); the old listener's missing functions are skipped.
bool vv_eventChangeOwner(engine::EventListenerTouchOneByOne* newListener, engine::Touch* touch,
                         engine::EventListenerTouchOneByOne* oldListener);
// The node's first registered one-by-one touch listener of scene-graph priority, or null.
engine::EventListenerTouchOneByOne* vv_eventGetSceneGraphPriorityOneByOneListener(const engine::Node* node);
