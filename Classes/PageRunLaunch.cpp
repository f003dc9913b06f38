// Opening one level directly (PageRunLaunch.h).
#include "Classes/PageRunLaunch.h"

#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/director/Director.h"
#include "framework/vv.h"

PageRunLaunch::PageRunLaunch(int level, std::string levelFile)
    : level_(level), levelFile_(std::move(levelFile)) {}

bool PageRunLaunch::applicationDidFinishLaunching() {
    vv_init();
    auto soundOn = [] { return PageData::getInstance()->soundOn != 0; };
    VVPlayer::getInstance()->setSoundEnableFunc(soundOn);
    VVPlayer::getInstance()->setMusicEnableFunc(soundOn);
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);

    PageData* data = PageData::getInstance();
    if (freshRecord) data->reset();
    if (level_ > 0) data->currentLevel = level_;
    if (seed) vv_randSeed(*seed);
    VVScene* scene = levelFile_.empty() ? PageRun::createScene() : PageRun::createSceneWithFile(levelFile_);
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}
