// PageHelp: the one-page help picture, reached from the level map; its back button returns to the map
// (the map step, MapStep.h). Depends on the framework. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class VVScene;

class PageHelp : public engine::Layer {
public:
    static VVScene* createScene();
    bool init() override;
    virtual VVScene* getVVScene() const;
};
