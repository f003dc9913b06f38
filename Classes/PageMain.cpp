// The main menu (PageMain.h).
#include "Classes/PageMain.h"

#include "Classes/PageData.h"
#include "Classes/PageScene.h"
#include "Classes/PageTips.h"
#include "Classes/ScreenHelpers.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "Classes/vvos/VVMenuAndroidPrivacyPolicy.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"

// Builds the main menu and sends each tap to its destination. init lays the background, title and
// buttons on one inner layer, and the three buttons share one callback, so onMenuClick tells them
// apart by tag alone. Play replaces the scene with the tips screen after leaving a mark in
// PageData; the other two call a service and leave the menu standing.
VVScene* PageMain::createScene() {
    return createPageScene<PageMain>("PageMain", &PageMain::createScene);
}

bool PageMain::init() {
    if (!engine::Layer::init()) return false;
    // The background's and the menu's sheets decode side by side while the menu is built.
    vv_gatePrefetchForPng1({"p1-01.png", "p1-02.png"});
    // Music that is already playing is left alone, so returning to the menu does not restart the
    // track.
    if (!engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) {
        VVPlayer::getInstance()->playBackgroundMusic("music/background.mp3", true);
    }
    auto* layer = engine::Layer::create();
    addChild(layer);
    layer->addChild(VVSprite::create("p1-01.png1"), 0);
    VVSprite* title = VVSprite::create("p1-02.png1");
    layer->addChild(title, 1);
    // The repeat count is the largest 32-bit signed integer, so in practice the bounce does not
    // end.
    title->runAction(engine::Repeat::create(bounce(1.1f, 1.25f, 3.5f), 2147483647u));

    // The tag also picks the picture: tags 0, 1 and 2 give p1-03, p1-04 and p1-05. Renumbering a
    // tag changes its button's picture as well as its action.
    for (int tag : {kPlayTag, kShareTag, kMoreAppsTag}) {
        VVMenu* button = VVMenu::createWithImage("p1-0" + std::to_string(tag + 3) + ".png1");
        button->setMenuCallback([this](VVMenu* pressed) { onMenuClick(pressed); });
        layer->addChild(button, 1, tag);
        button->runAction(pulse(1.2f, 0.83f, 1.0f));
    }
    VVMenuAndroidPrivacyPolicy::Create(layer, 0.5f, 0.018f);
    return true;
}

void PageMain::onMenuClick(VVMenu* button) {
    playClick();
    switch (button->getTag()) {
        case kPlayTag:
            // Written before the tips scene is created, so the value is already in the record
            // while that scene is built.
            PageData::getInstance()->afterTips = 1;
            vv_sceneReplace(PageTips::createScene(), true);
            break;
        case kShareTag:
            vv_shareScreen();
            break;
        case kMoreAppsTag:
            vv_adShowMoreApps();
            break;
        default:
            break;
    }
}
