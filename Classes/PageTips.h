// PageTips: the short screen every way into the map or into a level goes through: a random tips picture
// for 0.8 s, then the level map (afterTips 1) or the level screen (afterTips 2); any other value stays.
// It also marks the sign-in panel as ready to open again.
//
// Its map step opens the level map (PageMap).
// Depends on PageData, PageRun and the framework. Engine thread only.
#pragma once

#include "Classes/PageScene.h"

class PageTips : public PageLayer {
public:
    static constexpr float kShowSeconds = 0.8f;
    static constexpr int kPictureCount = 3;  // "p20-01.png1" .. "p20-03.png1"

    static VVScene* createScene();
    bool init() override;

private:
    void goOn();
};
