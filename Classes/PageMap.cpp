// PageMap: building the map, the level buttons and their stars, the avatar, the menu buttons, level
// taps and leaving (PageMap.h). Decorations are in PageMapDecorations.cpp, arrivals in
// PageMapArrival.cpp.
#include "Classes/PageMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/MapNavigation.h"
#include "Classes/PageBuy.h"
#include "Classes/PageData.h"
#include "Classes/PageScene.h"
#include "Classes/QQMenu.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "framework/vv.h"

using engine::Node;
using engine::Vec2;

namespace {

// GBK "Map关卡fnt": the correction of the level number on a map button.
constexpr const char* kLevelNumberKey =
    "Map\xB9\xD8\xBF\xA8"
    "fnt";
constexpr const char* kClickSound = "music/botton.wav";
constexpr float kAvatarJumpHeight = 50, kAvatarJumpSeconds = 1, kAvatarRestSeconds = 1.1f;

// The two digits are a minimum width: level 7 gives "p24-07.png1", level 150 gives "p24-150.png1".
std::string levelPlace(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "p24-%02d.png1", level);
    return name;
}

// The level an avatar stands on: a level of the map, whatever the record holds.
int mapLevel(int level) {
    // 0 becomes 1 and 151 becomes 150, so the result names a level that addLevelButtons makes a
    // button for.
    return std::clamp(level, 1, PageData::kLevelCount);
}

}  // namespace

VVScene* PageMap::createScene() {
    return createPageScene<PageMap>("PageMap", &PageMap::createScene);
}

bool PageMap::init() {
    if (!engine::Layer::init()) return false;
    VVPlayer::getInstance()->playBackgroundMusic("music/background.mp3", true);
    // The order from here on matters. The adders put their nodes into scrollView; addAvatar finds
    // its button by tag, so the buttons come first; arrive needs the avatar, and addAvatar must
    // read mapArrival before arrive can reset it; restoreOffset needs the content size that
    // addPictures sets.
    scrollView = VVScrollView::create(vv_vsSize());
    scrollView->bounceable = false;
    scrollView->setDirection(VVScrollView::VERTICAL);
    addPictures();
    addDecorations();
    addLevelButtons();
    addChild(PageBuy::create(), PageBuy::kBarZ);
    addAvatar();
    arrive();
    addMenuButtons();
    restoreOffset();
    addChild(scrollView, 0);
    return true;
}

// [SECTION] Pictures and level buttons

void PageMap::addPictures() {
    static const char* const kBackground[] = {"p22-01.png", "p22-02.png", "p22-03.png"};
    static const char* const kForeground[] = {"p22-04.png", "p22-05.png", "p22-06.png"};
    float backgroundHeight = 0, width = 0;
    // Each set is stacked upward from y 0 by the height h of its own first picture, the third one
    // 10 higher than 2 h. With h = 1000 the pictures start at 0, 1000 and 2010, and the content is
    // 3010 high; the foreground's height does not count towards it.
    for (const char* const* names : {kBackground, kForeground}) {
        const bool foreground = names == kForeground;
        float h = 0;
        for (int i = 0; i < 3; ++i) {
            VVSprite* picture = VVSprite::create(names[i]);
            if (i == 0) h = picture->getContentSize().height;
            picture->setAnchorPoint(Vec2(0, 0));
            picture->setPosition(0, i == 0 ? 0 : i == 1 ? h : 2 * h + 10);
            scrollView->addChild(picture, foreground ? kForegroundZ : kBackgroundZ);
            if (!foreground && i == 0) width = picture->getContentSize().width;
        }
        if (!foreground) backgroundHeight = h;
    }
    scrollView->setInnerContentSize(engine::Size(width, 3 * backgroundHeight + 10));
}

VVMenu* PageMap::createLv(int level, bool open) {
    VVMenu* button = VVMenu::createWithImage(level == 1 || open ? "p21-05.png1" : "p21-06.png1");
    button->setPosition(vv_gateGetPositionOfPng1InScreen(levelPlace(level)));
    VVLabel* number = VVLabel::createWithINI("fnt32", std::to_string(level));
    QQ::Menu* labels = QQ::Menu::getInstance();
    // The QQ::Menu instance is shared, so target is set for this one addLabel and cleared again;
    // no pointer to the button stays behind in it.
    labels->target = button;
    labels->addLabel(number, kLevelNumberKey);
    labels->target = nullptr;
    return button;
}

void PageMap::createLvStart(VVScrollView* view, int level) {
    // The button must already be in the view with its level as tag. The range test keeps level - 1
    // inside the record's arrays and turns away other tagged nodes, such as the avatar at 500.
    Node* button = view->getContainer()->getChildByTag(level);
    if (!button || level < 1 || level > PageData::kLevelCount) return;
    VVSprite* bar = VVSprite::create("p21-07.png1");
    bar->setPosition(button->getPosition() - Vec2(0, kStarBarBelow));
    view->addChild(bar, kStarBarZ);
    PageData* data = PageData::getInstance();
    const auto index = static_cast<std::size_t>(level - 1);
    if (data->bestScore[index] == 0) return;
    // A best score of 700 against a target of 1000 gives 0.7, which reaches 0.33 and 0.66 but not
    // 1, so two stars show.
    const float r = static_cast<float>(data->bestScore[index]) / static_cast<float>(data->targetScore[index]);
    struct Star {
        float from;
        const char* name;
        float shift;  // in star widths
    };
    for (Star star :
         {Star{0.33f, "p21-08.png1", -1}, Star{0.66f, "p21-09.png1", 0}, Star{1.0f, "p21-10.png1", 1}}) {
        if (!(r >= star.from)) continue;
        VVSprite* shown = VVSprite::create(star.name);
        shown->setPosition(bar->getPosition() + Vec2(star.shift * shown->getContentSize().width, 0));
        view->addChild(shown, kStarZ);
    }
}

void PageMap::addLevelButtons() {
    PageData* data = PageData::getInstance();
    for (int level = 1; level <= PageData::kLevelCount; ++level) {
        const bool open = data->levelOpen[static_cast<std::size_t>(level - 1)] != 0 || level == 1;
        VVMenu* button = createLv(level, open);
        // createLvStart, createVillain and levelButton find the button by this tag, so it has to
        // be added before createLvStart runs.
        scrollView->addChild(button, kLevelZ, level);
        createLvStart(scrollView, level);
        // tapLevel does not look at levelOpen; this flag is what keeps a locked level from being
        // entered by a tap.
        button->setEnabled(open);
        button->setMenuCallback([this, level](VVMenu*) { tapLevel(level); });
    }
}

Node* PageMap::levelButton(int level) const {
    return scrollView ? scrollView->getContainer()->getChildByTag(level) : nullptr;
}

Node* PageMap::avatar() const {
    return scrollView ? scrollView->getContainer()->getChildByTag(kAvatarTag) : nullptr;
}

// [SECTION] Avatar

engine::Sprite* PageMap::createVillain(VVScrollView* view, int level) {
    char name[16];
    // The two low bits give 0 to 3, so the picture is one of "p9-05.png" to "p9-08.png".
    std::snprintf(name, sizeof name, "p9-0%d.png", 5 + static_cast<int>(vv_rand() & 3));
    VVSprite* toy = VVSprite::create(name);
    if (Node* button = view->getContainer()->getChildByTag(level)) {
        toy->setPosition(button->getPosition() + Vec2(0, kAvatarLift * toy->getContentSize().height));
    }
    toy->setTag(kAvatarTag);
    // A jump by a zero offset lands where it began, so the endless repeat does not creep away from
    // the button. One round takes 1 + 1.1 s.
    toy->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::JumpBy::create(kAvatarJumpSeconds, Vec2(), kAvatarJumpHeight, 1),
                                 engine::DelayTime::create(kAvatarRestSeconds))));
    return toy;
}

void PageMap::addAvatar() {
    PageData* data = PageData::getInstance();
    int level = data->currentLevel;
    // With arriveNext the record already names the next level: a current level of 8 puts the
    // avatar on 7, and arriveNextLevel then jumps it to 8. A current level of 1 gives 0 here,
    // which mapLevel turns back into 1.
    if (level == 0)
        level = 1;
    else if (data->mapArrival == data->arriveNext)
        level -= 1;
    // Past the last level (all done) the avatar stays on level 150.
    scrollView->addChild(createVillain(scrollView, mapLevel(level)), kAvatarZ, kAvatarTag);
}

// [SECTION] Menu buttons

void PageMap::addMenuButtons() {
    // A 3:4 screen (0.75) counts as wide, a 9:16 one (0.56) does not.
    const bool wide = vv_vsWidth() / vv_vsHeight() > 0.7f;
    const float shrink = wide ? 0.68f : 0.73f, rise = wide ? 290 : 278, low = wide ? 0.7f : 0.73f;
    for (int k = 0; k < kMenuButtons; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "p21-0%d.png1", k + 1);
        VVMenu* button = VVMenu::createWithImage(name);
        button->setMenuCallback([this](VVMenu* pressed) { MapMenu(pressed); });
        // The button starts 300 below its layout place and rises by 290 or 278, so it comes to
        // rest 10 or 22 below that place.
        button->setPosition(button->getPosition() - Vec2(0, kMenuDrop));
        addChild(button, kMenuZ, k);
        auto breathe = [button, low] {
            button->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.8f, low), engine::ScaleTo::create(0.8f, 0.83f))));
        };
        // The same rise takes 0.15, 0.3, 0.45 and 0.6 s, so the buttons arrive one after another.
        // The breathing is started from a callback because an endless action has no duration to
        // serve as a step of a sequence.
        button->runAction(
            engine::Sequence::create(engine::ScaleBy::create(0.01f, shrink),
                                     engine::MoveBy::create(static_cast<float>(k + 1) * 0.15f, Vec2(0, rise)),
                                     engine::CallFunc::create(breathe)));
    }
}

void PageMap::MapMenu(VVMenu* button) {
    VVPlayer::getInstance()->playEffect(kClickSound);
    switch (button->getTag()) {
        case 0:
            openMenuFromMap();
            break;
        case 1:
            shareFromMap();
            break;
        case 2:
            showMoreAppsFromMap();
            break;
        case 3:
            openHelpFromMap();
            break;
        default:
            break;
    }
}

// [SECTION] Level taps and leaving

void PageMap::tapLevel(int level) {
    PageData* data = PageData::getInstance();
    // The code stays arriveNext until openBoosterSelection resets it, after the 2.5 s jump and the
    // 0.5 s pause; taps are ignored that long.
    if (data->mapArrival == data->arriveNext) return;  // the avatar is on its way
    data->currentLevel = level;
    VVPlayer::getInstance()->playEffect(kClickSound);
    if (Node* toy = avatar()) {
        // The old avatar goes first because the new one takes the same tag, by which avatar()
        // looks it up.
        toy->removeFromParent();
        scrollView->addChild(createVillain(scrollView, level), kAvatarZ, kAvatarTag);
    }
    data->afterTips = 2;
    openLevelFromMap(this);
}

void PageMap::restoreOffset() {
    PageData* data = PageData::getInstance();
    // A NaN or infinite offset becomes 0, each axis on its own.
    const float x = std::isfinite(data->mapOffsetX) ? data->mapOffsetX : 0;
    const float y = std::isfinite(data->mapOffsetY) ? data->mapOffsetY : 0;
    scrollView->setInnerContentOffset(Vec2(x, y), false, false);
}

void PageMap::onExit() {
    PageData* data = PageData::getInstance();
    if (Node* toy = avatar()) {
        data->mapOffsetX = toy->getPosition().x;
        // This offset brings the avatar's height to mid-screen: in a view 960 high, an avatar at y
        // 2000 gives 480 - 2000 = -1520.
        data->mapOffsetY = vv_vsHeight() / 2 - toy->getPosition().y;
    } else if (scrollView) {
        data->mapOffsetX = scrollView->getInnerContentOffset().x;
        data->mapOffsetY = scrollView->getInnerContentOffset().y;
    }
    data->save();
    engine::Layer::onExit();
}
