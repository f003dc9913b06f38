/*
 * Keeps a scene's name and creation record, and builds another instance of its screen by running
 * the callback the screen supplied, so nothing of this scene's own state is carried over.
 */
#include "framework/scene/VVScene.h"

#include "framework/util/DebugHints.h"
#include "framework/util/Log.h"

VVScene* VVScene::create() {
    return engine::createAutoreleased<VVScene>();
}

bool VVScene::init() {
    if (!engine::Scene::init()) return false;
    // Level 1 is the caller of init: the code that made the scene.
    VVStackInfo creator = VVStackInfo::getInfoByStackLevel(1);
    creatorFile_ = creator.file;
    creatorLine_ = creator.line;
    return true;
}

VVClonable* VVScene::clone() const {
    VVScene* scene = cloneScene();
    return scene ? static_cast<VVClonable*>(scene) : nullptr;
}

VVScene* VVScene::cloneScene() const {
    if (!cloneCallback_) {
        __VVLOG2("VVScene::cloneScene: scene \"%s\" has no clone callback\n", sceneName_.c_str());
        return nullptr;
    }
    return cloneCallback_();
}

void VVScene::setSceneName(const char* name) {
    sceneName_ = name ? name : "<null>";
}
