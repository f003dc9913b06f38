// Opening one level directly (PageRunLaunch.h).
#include "Classes/PageRunLaunch.h"

#include <algorithm>

#include "Classes/AppDelegate.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/director/Director.h"
#include "framework/vv.h"

// Starts the game and makes one level screen the first scene: the constructor only keeps its
// arguments, and applicationDidFinishLaunching adjusts the shared PageData record before
// openCurrentLevel reads it.
PageRunLaunch::PageRunLaunch(int level, std::string levelFile)
    : level_(level), levelFile_(std::move(levelFile)) {}

bool PageRunLaunch::applicationDidFinishLaunching() {
    AppDelegate::startGame();
    PageData* data = PageData::getInstance();
    if (freshRecord) data->reset();
    // After the reset, so that a requested level stands even with a fresh record.
    if (level_ > 0) data->currentLevel = level_;
    if (seed) vv_randSeed(*seed);
    VVScene* scene = openCurrentLevel(levelFile_);
    if (!scene) return false;
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

VVScene* PageRunLaunch::openCurrentLevel(const std::string& levelFile) {
    const PageData* data = PageData::getInstance();
    // Any number out of range becomes 1, not the nearest bound, even when a level file is given.
    if (data->currentLevel < 1 || data->currentLevel > PageData::kLevelCount) PageData::getInstance()->currentLevel = 1;
    return levelFile.empty() ? PageRun::createScene() : PageRun::createSceneWithFile(levelFile);
}
