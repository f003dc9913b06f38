// The help screen (PageHelp.h).
#include "Classes/PageHelp.h"

#include "Classes/PageMap.h"
#include "Classes/PageScene.h"
#include "Classes/ScreenHelpers.h"

VVScene* PageHelp::createScene() {
    return createPageScene<PageHelp>("PageHelp", &PageHelp::createScene);
}

bool PageHelp::init() {
    if (!engine::Layer::init()) return false;
    VVSprite* background = VVSprite::create("p1-01.png1");
    addChild(background);
    VVSprite* picture = VVSprite::create("p19-01.png1");
    // The picture rides on the background: its screen place in the background's own space.
    picture->setPosition(background->convertToNodeSpace(picture->getPosition()));
    background->addChild(picture);
    VVMenu* back = VVMenu::createWithImage("p19-02.png1");
    back->setMenuCallback([](VVMenu*) {
        playClick();
        vv_sceneReplace(PageMap::createScene(), true);
    });
    addChild(back, 1);
    back->runAction(pulse(0.85f, 0.83f, 0.8f));
    return true;
}
