// Leaving a level from a pushed screen (LevelExit.h).
#include "Classes/LevelExit.h"

#include "Classes/PageData.h"
#include "Classes/PageTips.h"
#include "framework/vv.h"

void leaveLevel() {
    PageData* data = PageData::getInstance();
    data->movesUsed = 0;
    data->secondsUsed = 0;
    data->score = 0;
    data->afterTips = 1;
    data->save();
    vv_scenePop();
    vv_sceneReplace(PageTips::createScene(), true);
}
