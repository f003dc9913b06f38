// A recorded game's level screen as it starts (RecordedLevel.h).
#include "Classes/replay/RecordedLevel.h"

#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "framework/vv.h"

namespace play {

// Sets the shared game state to a known start and opens a level on it, so that one level, seed and
// preparation begin alike each time. createRecordedLevelScene works in a fixed order: reset the
// record, apply the caller's changes, clear the countdown state, seed, create the scene.
void prepareRecord(Strategy strategy, PageData& data) {
    if (strategy != Strategy::Props) return;
    data.propUnlocked.fill(1);
    data.propCount.fill(kStartingStock);
    data.diamonds = kStartingDiamonds;
}

VVScene* createRecordedLevelScene(const LevelSource& source, std::uint32_t seed,
                                  const std::function<void(PageData&)>& prepareRecord) {
    PageData* data = PageData::getInstance();
    data->reset();
    data->movesUsed = data->secondsUsed = data->score = data->timeLimit = data->afterTips = 0;
    data->mapArrival = data->arriveBack;
    data->bombChosen.fill(0);
    data->guidePending.fill(0);
    if (source.level > 0) data->currentLevel = source.level;
    // This is the parameter, which hides the function of the same name. It runs after the resets
    // so that its changes survive them.
    if (prepareRecord) prepareRecord(*data);
    // A level file that gives no countdown values leaves these untouched, so an earlier game's
    // would carry over.
    StepLimitSquare::_isStepLimitMode = false;
    StepLimitSquare::_newStep = 0;
    StepLimitSquare::_overPlusmStep = 0;

    // Seeded right before the scene is made, so random draws in the preparation cannot shift the
    // level's sequence.
    vv_randSeed(seed);
    return source.file.empty() ? PageRun::createScene() : PageRun::createSceneWithFile(source.file);
}

PageRun* levelScreenOf(VVScene* scene) {
    // front() on an empty list is undefined, hence the test.
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<PageRun*>(scene->getChildren().front());
}

engine::Vec2 cellTouchPoint(const PageRun& page, int tag) {
    return page.boardLayer->convertToWorldSpace(page.TagConverPoint(tag));
}

}  // namespace play
