// The tips screen (PageTips.h).
#include "Classes/PageTips.h"

#include <stdlib.h>

#include <ctime>

#include "Classes/PageMap.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/PageScene.h"

VVScene* PageTips::createScene() {
    // Passes itself as the clone callback, so a clone is built by the same path.
    return createPageScene<PageTips>("PageTips", &PageTips::createScene);
}

bool PageTips::init() {
    if (!engine::Layer::init()) return false;
    PageData::getInstance()->signInReady = 1;
    addChild(VVSprite::create("p1-01.png1"));
    srand48(std::time(nullptr));
    // lrand48 is never negative, so the remainder is 0 to 2 and the picture 1 to 3.
    const long picture = 1 + lrand48() % kPictureCount;
    addChild(VVSprite::create("p20-0" + std::to_string(picture) + ".png1"), 2);
    vv_scheduleActionOnce(this, kShowSeconds, [this](float) { goOn(); });
    return true;
}

void PageTips::goOn() {
    // Read when the timer fires, not at init, so a value set in between decides the destination.
    const int afterTips = PageData::getInstance()->afterTips;
    if (afterTips == 1) {
        vv_sceneReplace(PageMap::createScene(), true);
    } else if (afterTips == 2) {
        vv_sceneReplace(PageRun::createScene(), true);
    }
}
