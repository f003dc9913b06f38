// The map step (MapStep.h).
#include "Classes/MapStep.h"

#include <algorithm>

#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "framework/vv.h"

VVScene* createLevelMapScene() {
    PageData* data = PageData::getInstance();
    // The clamped level is written back to the record itself, so a fresh game's 0 has become 1
    // before the level screen is created.
    data->currentLevel = std::clamp(data->currentLevel, 1, PageData::kLevelCount);
    __VVLOG2("the level map is not in the game yet: opening level %d, the current one\n", data->currentLevel);
    return PageRun::createScene();
}
