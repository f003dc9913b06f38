// Opening one level directly (PageRunLaunch.h).
#include "Classes/PageRunLaunch.h"

#include <algorithm>

#include "Classes/GameSettings.h"
#include "Classes/PageData.h"
#include "Classes/PageMap.h"
#include "Classes/PageRun.h"
#include "Classes/vvos/OnlineStart.h"
#include "engine/director/Director.h"
#include "framework/vv.h"

namespace {
constexpr float kWatchInterval = 0.5f;
}

PageRunLaunch::PageRunLaunch(int level, std::string levelFile)
    : level_(level), levelFile_(std::move(levelFile)) {}

bool PageRunLaunch::applicationDidFinishLaunching() {
    vv_onlineInstall(vv_callback, [] { PageData::getInstance()->saveNow(); });
    vv_init();
    auto soundOn = [] { return PageData::getInstance()->soundOn != 0; };
    VVPlayer::getInstance()->setSoundEnableFunc(soundOn);
    VVPlayer::getInstance()->setMusicEnableFunc(soundOn);
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);

    PageData* data = PageData::getInstance();
    if (freshRecord) data->reset();
    if (level_ > 0) data->currentLevel = level_;
    if (data->currentLevel < 1 || data->currentLevel > PageData::kLevelCount) data->currentLevel = 1;
    if (seed) vv_randSeed(*seed);
    VVScene* scene =
        withMap && level_ == 0 && levelFile_.empty() ? PageMap::createScene() : openCurrentLevel(levelFile_);
    if (!scene) return false;
    director->runWithScene(scene);
    if (playOn) {
        director->getScheduler()->schedule([this](float) { watchOutcome(); }, this, kWatchInterval, false,
                                           "launch_outcome");
    }
    return true;
}

VVScene* PageRunLaunch::openCurrentLevel(const std::string& levelFile) {
    return levelFile.empty() ? PageRun::createScene() : PageRun::createSceneWithFile(levelFile);
}

void PageRunLaunch::watchOutcome() {
    auto* scene = dynamic_cast<VVScene*>(engine::Director::getInstance()->getRunningScene());
    auto* page = scene && !scene->getChildren().empty() ? dynamic_cast<PageRun*>(scene->getChildren().front())
                                                        : nullptr;
    // A won level waits for its popup's button; a lost one leads on after the pause.
    if (!page || (page->outcome != PageRun::Outcome::Lost && page->outcome != PageRun::Outcome::Left)) {
        endedFor_ = 0;
        return;
    }
    if (page->outcome == PageRun::Outcome::Lost) {
        endedFor_ += kWatchInterval;
        if (endedFor_ < kNextLevelSeconds) return;
    }
    endedFor_ = 0;
    PageData* data = PageData::getInstance();
    if (withMap) {
        // A lost level comes back to the map as a plain return (the defeat screen would say so).
        if (page->outcome == PageRun::Outcome::Lost) data->mapArrival = data->arriveBack;
        data->movesUsed = data->secondsUsed = data->score = 0;
        if (VVScene* map = PageMap::createScene()) vv_sceneReplace(map, false);
        return;
    }
    if (page->outcome == PageRun::Outcome::Left) {
        // The popup has already raised currentLevel for the next level; the other arrivals replay the
        // level (there is no map to go back to), and past the last level the last one opens again.
        if (data->mapArrival == data->arriveEnd || data->currentLevel > PageData::kLevelCount) {
            data->currentLevel = PageData::kLevelCount;
        }
    }
    data->movesUsed = data->secondsUsed = data->score = 0;
    if (VVScene* next = openCurrentLevel(levelFile_)) vv_sceneReplace(next, false);
}
