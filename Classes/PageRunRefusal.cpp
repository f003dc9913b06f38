// A level the game cannot start (PageRun.h): the level data refused its file with a message box for the
// developer, so no board is built. The player sees the background and a notice, gets back the
// pre-level boosters chosen for this level, and after kRefusalSeconds leaves the level as every way out
// of a level does (no life taken, counters zeroed, the map to show next), returning to the screen below
// the level screen. A level screen with nothing below it (a level opened directly) stays on the notice.
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "framework/vv.h"

void PageRun::showRefusal() {
    PageData* data = PageData::getInstance();
    for (std::size_t booster = 0; booster < data->bombChosen.size(); ++booster) {
        if (data->bombChosen[booster]) ++data->bombCount[booster];
    }
    data->bombChosen.fill(0);

    hudLayer = engine::Layer::create();
    addChild(hudLayer);
    hudLayer->addChild(VVSprite::create("p1-01.png1"), 0, 0);
    VVLabel* notice = VVLabel::createWithINI("fnt32", "This level cannot be opened.");
    notice->setAnchorPoint({0.5f, 0.5f});
    notice->setPosition(vv_vsAt(0.5f, 0.5f));
    hudLayer->addChild(notice, 1);
    vv_scheduleActionOnce(this, kRefusalSeconds, [this](float) { leaveRefusedLevel(); });
}

void PageRun::leaveRefusedLevel() {
    PageData* data = PageData::getInstance();
    data->movesUsed = 0;
    data->secondsUsed = 0;
    data->score = 0;
    data->afterTips = 1;
    data->mapArrival = data->arriveBack;
    if (vv_sceneGetRunning() == getVVScene() && vv_sceneGetSceneStack().size() > 1) vv_scenePop();
}
