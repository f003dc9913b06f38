// PageMain: the main menu, the first screen of the game. Background music (unless it already plays),
// the title with its bounce, three pulsing buttons (play, share, more apps) and the privacy-policy
// button. Play goes through the tips screen to the level map; share and more apps open the online
// services. It keeps no state: leaving it replaces the whole scene.
// Depends on PageData, PageTips and the framework. Engine thread only.
#pragma once

#include "Classes/PageScene.h"

class VVMenu;

class PageMain : public PageLayer {
public:
    static constexpr int kPlayTag = 0, kShareTag = 1, kMoreAppsTag = 2;

    static VVScene* createScene();
    bool init() override;
    void onMenuClick(VVMenu* button);
};
