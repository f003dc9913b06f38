// PageHelp: the one-page help picture, reached from the level map; its back button returns to the map
// (the level map, PageMap). Depends on the framework. Engine thread only.
#pragma once

#include "Classes/PageScene.h"

class PageHelp : public PageLayer {
public:
    static VVScene* createScene();
    bool init() override;
};
