// Read access, for the framework's scene stack and widgets, to engine state that the engine keeps
// for its own use: the director's scene state, a transition's scenes, the texture cache's map and the
// touch listeners' bookkeeping.
//
// The scene stack, the next scene and the clean-up flag come back as references into the director,
// because the scene functions edit them in place; the running scene comes back as a value (the
// director changes it only when a frame applies the next scene). The claimed touches are the
// listener's own vector, which a change of a touch's owner edits. A null argument gives null, false,
// 0 or the origin. Main thread only, like the engine.
// Limits: the armature data manager's configuration files and related data are not offered, because
// the engine has no armature data manager.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/TextureCache.h"

namespace engine {
class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Touch;
class TransitionScene;
}  // namespace engine

class VVClassDataGetter {
public:
    VVClassDataGetter() = delete;

    // [SECTION] Director
    static engine::Scene* getSceneRunning();
    static engine::Scene*& getSceneNext();
    static std::vector<engine::Scene*>& getSceneStack();
    static bool& getSceneSendCleanupFlag();

    // [SECTION] Transitions
    // The scene a transition brings in, and the one it takes off.
    static engine::Scene* getTransitionInScene(const engine::TransitionScene* transition);
    static engine::Scene* getTransitionOutScene(const engine::TransitionScene* transition);

    // [SECTION] Textures
    // The texture cache's textures by file name (resolved path) or by the key they were added under.
    static const engine::TextureCache::TextureMap& getTextures();

    // [SECTION] Touch listeners and touches
    // The touches the listener has claimed; null for a null listener.
    static std::vector<engine::Touch*>* getClaimedTouches(engine::EventListenerTouchOneByOne* listener);
    static bool getListenerRigistered(const engine::EventListener* listener);
    static int getListenerFixPriority(const engine::EventListener* listener);
    // The first enabled one-by-one touch listener attached to the node with scene-graph priority, or null.
    static engine::EventListenerTouchOneByOne* getSceneGraphPriorityOneByOneListener(
        const engine::Node* node);
    static engine::Vec2 getTouchStartPoint(const engine::Touch* touch);
    static engine::Vec2 getTouchCurrentPoint(const engine::Touch* touch);
    static engine::Vec2 getTouchPrevPoint(const engine::Touch* touch);
};
