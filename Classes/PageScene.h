// The scene pattern every screen of the game shares: the framework's version check, a log line naming
// the scene, a VVScene named after the page class with a clone callback that builds the screen again,
// and the page layer (window size, every field at its default) as the scene's only child, initialised.
// `setUp` runs between the layer's creation and its init, for screens with fields to set first.
// PageLayer is the layer every such screen is made of.
// Depends on the framework. Engine thread only.
#pragma once

#include <functional>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "framework/vv.h"

// A screen's layer: the scene that holds it is its VVScene.
class PageLayer : public engine::Layer {
public:
    virtual VVScene* getVVScene() const { return dynamic_cast<VVScene*>(getParent()); }
};

// Logs the creation of the scene called name (GBK "★创建场景★ %s").
void logSceneCreated(const char* name);

template <typename Page>
VVScene* createPageScene(const char* name, VVScene::CloneCallback clone,
                         const std::function<void(Page&)>& setUp = {}) {
    vv_checkVersion(3, 406);
    logSceneCreated(name);
    VVScene* scene = VVScene::create();
    if (!scene) return nullptr;
    scene->setSceneName(name);
    scene->setCloneCallback(std::move(clone));
    auto* page = new Page;
    if (setUp) setUp(*page);
    page->setContentSize(engine::Director::getInstance()->getWinSize());
    scene->addChild(page);
    page->init();
    page->autorelease();
    return scene;
}

// The page layer of a scene made by createPageScene (its only child), or null.
template <typename Page>
Page* pageOf(engine::Node* scene) {
    return scene && !scene->getChildren().empty() ? dynamic_cast<Page*>(scene->getChildren().front())
                                                  : nullptr;
}
