// The vv_scene family: navigation over the engine director's scene stack with transition bookkeeping,
// name-based popping, and the newest scene that buttons check before they fire.
//
// A scene pushed or replaced with a slide or page turn is marked with that transition (VVScene only);
// when it is the lowest scene that a pop removes, the scene that comes back enters with the opposite
// effect over EXIT_TRANSITION_SECONDS: a slide in from the left is undone by a slide in from the right,
// a page turn forward by one backward, and so on. Only that lowest leaving scene's mark counts, and a
// pop made while a transition is still running is plain.
//
// Stack levels: level k keeps the bottom k scenes, so the k-th runs next; level 1 is the root. A null
// scene changes nothing (with a log line). Depends on the director and the engine's transitions.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

inline constexpr float EXIT_TRANSITION_SECONDS = 0.5f;

// [SECTION] Push and replace
void vv_scenePush(engine::Scene* scene);
// With inherit, a VVScene takes the running scene's transition (none when that is no VVScene).
void vv_sceneReplace(engine::Scene* scene, bool inherit);

// Mark the scene with the transition of that kind and push it through that transition.
void vv_scenePushSlideInLeft(engine::Scene* scene, float duration);
void vv_scenePushSlideInRight(engine::Scene* scene, float duration);
void vv_scenePushSlideInTop(engine::Scene* scene, float duration);
void vv_scenePushSlideInBottom(engine::Scene* scene, float duration);
void vv_scenePushPageForward(engine::Scene* scene, float duration);
void vv_scenePushPageBackward(engine::Scene* scene, float duration);

// Inherit as vv_sceneReplace, otherwise mark with this kind; then replace through that transition.
void vv_sceneReplaceSlideInLeft(engine::Scene* scene, bool inherit, float duration);
void vv_sceneReplaceSlideInRight(engine::Scene* scene, bool inherit, float duration);
void vv_sceneReplaceSlideInTop(engine::Scene* scene, bool inherit, float duration);
void vv_sceneReplaceSlideInBottom(engine::Scene* scene, bool inherit, float duration);
void vv_sceneReplacePageForward(engine::Scene* scene, bool inherit, float duration);
void vv_sceneReplacePageBackward(engine::Scene* scene, bool inherit, float duration);

// [SECTION] Pop
// With 0 or 1 scenes the engine's plain pop (one scene: the application ends); else one level down.
void vv_scenePop();
// Removes the top n scenes; nothing when n is not below the stack size.
void vv_scenePopBack(int n);
void vv_scenePopToRoot();
// Keeps the bottom `level` scenes. Level 0 (logged) ends the application; a negative level is logged
// and ignored; a level at or beyond the stack size does nothing.
void vv_scenePopToLevel(int level);
// Pops to the topmost VVScene of that name; nothing when there is none.
void __vv_scenePopToClass(const std::string& name);
// True when a VVScene of that name is on the stack.
bool vv_sceneCanPop(const std::string& name);

// [SECTION] Director state
// The running scene (the director keeps it by value), and references to the pending next scene, the
// scene stack (bottom first) and the clean-up flag for the outgoing scene.
engine::Scene* vv_sceneGetRunning();
engine::Scene*& vv_sceneGetNext();
std::vector<engine::Scene*>& vv_sceneGetSceneStack();
bool& vv_sceneGetSendCleanupFlag();
// The stacked scenes' names bottom first, joined by ","; "*null" for an entry that is no VVScene.
std::string vv_sceneGetSceneStackString();

// [SECTION] Newest scene
// The scene the framework last put on stage (not retained: compare it, never use it). Null at start.
void vv_setNewestSceneForMenu(engine::Scene* scene);
engine::Scene* vv_getNewestSceneForMenu();
