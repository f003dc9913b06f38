// The game's application (AppDelegate.h).
#include "Classes/AppDelegate.h"

#include "Classes/DesktopKeys.h"
#include "Classes/GameSettings.h"
#include "Classes/PageData.h"
#include "Classes/PageMain.h"
#include "Classes/vvos/OnlineStart.h"
#include "engine/director/Director.h"
#include "framework/vv.h"

AppDelegate::AppDelegate(SceneFactory firstScene) : firstScene_(std::move(firstScene)) {}

void AppDelegate::startGame() {
    vv_onlineInstall(vv_callback, [] { PageData::getInstance()->saveNow(); });
    vv_init();  // also makes the view ("My Game") when the platform has not made one
    auto soundOn = [] { return PageData::getInstance()->soundOn != 0; };
    VVPlayer::getInstance()->setSoundEnableFunc(soundOn);
    VVPlayer::getInstance()->setMusicEnableFunc(soundOn);
    // The engine draws no frame statistics, so there is nothing to switch off.
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60);
}

bool AppDelegate::applicationDidFinishLaunching() {
    startGame();
    VVScene* first = firstScene_ ? firstScene_() : PageMain::createScene();
    if (!first) return false;
    engine::Director::getInstance()->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Application::applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::Application::applicationWillEnterForeground();
}

void AppDelegate::applicationKeyPressed(engine::Key key) {
    pressKeyOnScreen(key);
}

void AppDelegate::applicationWillTerminate() {
    PageData::getInstance()->saveNow();
}
