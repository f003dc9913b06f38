// The booster selection popup over the level map (PageSelectProp.h).
#include "Classes/PageSelectProp.h"

#include <cstdio>
#include <string>

#include "Classes/MapNavigation.h"
#include "Classes/PageBuy.h"
#include "Classes/PageData.h"
#include "Classes/QQMenu.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr const char* kPanel = "p2-02.png1";
// The panel starts 1000 above its resting place, the start button 600 below and the caption 800 to
// the left. The opening animation moves each back by the same amount, so both uses must change
// together.
constexpr float kPanelLift = 1000, kStartDrop = 600, kCaptionShift = 800;
constexpr int kIntroLevels[PageSelectProp::kBoosters] = {6, 10, 17};
// The lock of an introduction sits under its dimming layer (10 against 11), and the burst is above
// both.
constexpr int kBurstZ = 998, kIntroZ = 11, kIntroLockZ = 10;
// GBK "PageSelectProp关卡位置fnt", "PageSelectProp炸弹数量fnt", "PageSelectProp炸弹花费fnt".
constexpr const char* kLevelNumberKey =
    "PageSelectProp\xB9\xD8\xBF\xA8\xCE\xBB\xD6\xC3"
    "fnt";
// The literal is split before "fnt" because f is a hex digit and would otherwise be read as part
// of the last \x escape.
constexpr const char* kCountKey =
    "PageSelectProp\xD5\xA8\xB5\xAF\xCA\xFD\xC1\xBF"
    "fnt";
constexpr const char* kPriceKey =
    "PageSelectProp\xD5\xA8\xB5\xAF\xBB\xA8\xB7\xD1"
    "fnt";

std::string figure(int value) {
    // 16 characters are enough for the longest 32-bit value, "-2147483648", and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The pattern must take exactly one int, and a result over 31 characters is cut. "p2-0%d-03.png1"
// with 5 gives "p2-05-03.png1".
std::string picture(const char* pattern, int value) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// Returns a reference, so callers can clear the flag through it. The record is indexed by level
// minus one: booster 0, level 6, uses entry 5. k isn't checked here.
std::uint8_t& introFlag(int k) {
    return PageData::getInstance()->guidePending[static_cast<std::size_t>(kIntroLevels[k] - 1)];
}

std::size_t index(int k) {
    return static_cast<std::size_t>(k);
}

void playClick() {
    VVPlayer::getInstance()->playEffect("music/botton.wav");
}

// Scale to a, then to b, each in seconds, for ever.
engine::Action* breathe(float a, float b, float seconds) {
    // ScaleTo sets absolute scales, so any scale the node had before is lost. One full cycle lasts
    // twice the given seconds.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(seconds, a), engine::ScaleTo::create(seconds, b)));
}

// A full-screen blocker under a dimming: what lies below takes no tap.
void addBlocker(engine::Node* parent, std::uint8_t buttonOpacity) {
    // Both nodes go in at z 1, so the parent's content needs z 2 or higher to show above them and
    // be pressed.
    VVMenu* blocker = VVMenu::createWithImage("p1-01.png1");
    blocker->setOpacity(buttonOpacity);
    parent->addChild(blocker, 1);
    parent->addChild(engine::LayerColor::create({0, 0, 0, 128}), 1);
}

}  // namespace

PageSelectProp* PageSelectProp::create() {
    auto* popup = new PageSelectProp;
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Booster 1 gives 10; an index outside 0 to 2 gives 0, which is no level.
int PageSelectProp::introductionLevel(int k) {
    return k >= 0 && k < kBoosters ? kIntroLevels[k] : 0;
}

bool PageSelectProp::init() {
    if (!engine::Layer::init()) return false;
    PageData* data = PageData::getInstance();
    data->bombChosen.fill(0);
    const int level = data->currentLevel;
    addBlocker(this, 0);

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 2, kPanelLayerTag);
    VVSprite* panel = VVSprite::create(kPanel);
    panelLayer->addChild(panel, 0, kPanelTag);

    VVMenu* close = VVMenu::createWithImage("p2-01.png1");
    // The close button is placed before the panel is lifted, so it gets its final position at once
    // and only has to be scaled and shown later.
    vv_gatePositionRelateTo(kPanel, panel, "p2-01.png1", close);
    close->setVisible(false);
    close->setMenuCallback([this](VVMenu*) { removeFromParent(); });
    panelLayer->addChild(close, 1);
    panel->setPositionY(panel->getPositionY() + kPanelLift);

    VVMenu* startButton = VVMenu::createWithImage("p2-08.png1");
    startButton->setPositionY(startButton->getPositionY() - kStartDrop);
    startButton->setMenuCallback([this](VVMenu*) { start(); });
    panelLayer->addChild(startButton, 1);

    VVSprite* levelGroup = VVSprite::create("p2-03.png1");
    // Placed after the lift, unlike the close button, so the group starts raised with the panel
    // and needs the same downward move.
    vv_gatePositionRelateTo(kPanel, panel, "p2-03.png1", levelGroup);
    VVLabel* number = VVLabel::createWithINI("fnt64", figure(level), engine::TextHAlignment::Center);
    // The centre is set first, because the correction below moves the label from where it stands.
    number->setPosition(levelGroup->getContentSize().width / 2, levelGroup->getContentSize().height / 2);
    levelGroup->addChild(number);
    number->modifyByINI(kLevelNumberKey);
    // Level 10 and below keep the label's scale, 11 to 99 get 0.8, and 100 upwards get 0.7, so
    // longer numbers fit.
    if (level >= 100) {
        number->setScale(0.7f);
    } else if (level >= 11) {
        number->setScale(0.8f);
    }
    panelLayer->addChild(levelGroup, 1);

    VVSprite* stars = VVSprite::create("p2-09.png1");
    stars->setVisible(false);
    panelLayer->addChild(stars, 1, kStarsTag);
    createStar(stars);

    VVSprite* caption = VVSprite::create("p2-04.png1");
    caption->setPositionX(caption->getPositionX() - kCaptionShift);
    panelLayer->addChild(caption, 1, kCaptionTag);

    // Must follow the adding of the caption: setBomb finds it by tag and derives the explanation's
    // position from its still shifted place.
    for (int k = 0; k < kBoosters; ++k) setBomb(panelLayer, k);

    // Lets one sequence, run by the popup, drive several nodes in a fixed order.
    auto at = [](engine::Node* node, engine::FiniteTimeAction* action) {
        return engine::TargetedAction::create(node, action);
    };
    auto showBooster = [this](int k) {
        return engine::CallFunc::create([this, k] {
            // The introduction's lock appears with booster 0, whichever booster is introduced. At
            // level 10, booster 1's lock shows at this step and its button two tenths of a second
            // later, underneath.
            if (k == 0) {
                if (engine::Node* lock = panelLayer->getChildByTag(kIntroLockTag)) lock->setVisible(true);
            }
            // The chosen-state button, when there is one, is already shown; its hidden button stays so.
            if (PageData::getInstance()->bombChosen[index(k)]) return;
            if (engine::Node* booster = panelLayer->getChildByTag(k)) booster->setVisible(true);
        });
    };
    // Panel and level group drop in 0.2 s, then the hidden close button shrinks to a quarter in
    // 0.1 s. The next group lasts 0.6 s, the length of its booster chain (0.1 + 0.2 + 0.3), and
    // grows the close button back: 0.25 times 4 is 1. The stars and the idle motions follow at
    // about 0.9 s.
    runAction(engine::Sequence::create(
        engine::Spawn::create(at(panel, engine::MoveBy::create(0.2f, {0, -kPanelLift})),
                              at(levelGroup, engine::MoveBy::create(0.2f, {0, -kPanelLift}))),
        at(close, engine::ScaleBy::create(0.1f, 0.25f)), at(close, engine::Show::create()),
        engine::Spawn::create(at(close, engine::ScaleBy::create(0.4f, 4)),
                              at(startButton, engine::MoveBy::create(0.4f, {0, kStartDrop})),
                              at(caption, engine::MoveBy::create(0.4f, {kCaptionShift, 0})),
                              engine::Sequence::create(engine::DelayTime::create(0.1f), showBooster(0),
                                                       engine::DelayTime::create(0.2f), showBooster(1),
                                                       engine::DelayTime::create(0.3f), showBooster(2))),
        at(stars, engine::Show::create()), engine::CallFunc::create([stars, close, startButton, levelGroup] {
            // The endless motions start from a callback because a sequence can't wait for an
            // action that never ends. They also must not begin while the close button is still
            // being scaled.
            stars->runAction(breathe(0.92f, 0.83f, 0.95f));
            close->runAction(breathe(0.85f, 0.83f, 0.8f));
            startButton->runAction(breathe(0.95f, 0.83f, 0.8f));
            levelGroup->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.15f, 1.05f, 1.03f),
                engine::EaseIn::create(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
                                       1.5f),
                engine::DelayTime::create(0.3f))));
        })));
    return true;
}

void PageSelectProp::createStar(VVSprite* starsSprite) {
    const PageData* data = PageData::getInstance();
    const int level = data->currentLevel;
    // Levels count from 1 and the score tables from 0, so a level outside the range would index
    // past them.
    if (level < 1 || level > PageData::kLevelCount) return;
    const float target = static_cast<float>(data->targetScore[static_cast<std::size_t>(level - 1)]);
    // A level without a target score earns no star rather than dividing by zero.
    const float r =
        target > 0 ? static_cast<float>(data->bestScore[static_cast<std::size_t>(level - 1)]) / target : 0;
    const struct {
        const char* name;
        float above;
    } stars[] = {{"p2-10.png1", 0.33f}, {"p2-11.png1", 0.66f}, {"p2-12.png1", 0.99f}};
    // Stars are added up to the ratio reached, with strict comparisons: a best score of 700
    // against a target of 1000 gives 0.7, so two stars. They are children of the tray and share
    // its hiding and breathing.
    for (const auto& star : stars) {
        if (r <= star.above) continue;
        VVSprite* sprite = VVSprite::create(star.name);
        // Relative to the tray's centre, in the tray's own space.
        const engine::Size tray = starsSprite->getContentSize();
        sprite->setPosition(vv_gatePositionRelateTo("p2-09.png1", nullptr, star.name, nullptr) +
                            engine::Vec2(tray.width / 2, tray.height / 2));
        starsSprite->addChild(sprite);
    }
}

// Picks one of three cases from the level and the pending flag. At level 10 with all flags set,
// booster 0 gets a plain button, booster 1 its introduction and a button, and booster 2 a lock.
// Once a flag is cleared, lower levels show the button too.
void PageSelectProp::setBomb(engine::Node* layer, int k) {
    PageData* data = PageData::getInstance();
    const int level = data->currentLevel;
    const int intro = kIntroLevels[k];
    const std::string locked = picture("p2-0%d-03.png1", k + 5);
    if (introFlag(k) && level < intro) {
        VVSprite* lock = VVSprite::create(locked);
        lock->setVisible(false);
        // The lock takes the tag the button would have, so the opening animation reveals either
        // one by k.
        layer->addChild(lock, 1, k);
        return;
    }
    if (level == intro && introFlag(k)) {
        VVSprite* lock = VVSprite::create(locked);
        lock->setVisible(false);
        // A tag of its own keeps the lock apart from the button, which is still created below
        // under tag k and is needed when the introduction ends.
        layer->addChild(lock, kIntroLockZ, kIntroLockTag);
        engine::Layer* dim = engine::Layer::create();
        addBlocker(dim, 0);
        const engine::Node* caption = layer->getChildByTag(kCaptionTag);
        VVSprite* explanation = VVSprite::create(picture("p26-0%d.png1", k + 1));
        // The caption is still 800 to the left at this point; adding the shift gives its resting
        // place.
        explanation->setPosition(caption->getPosition() + engine::Vec2(kCaptionShift, 0));
        explanation->setVisible(false);
        dim->addChild(explanation, 2);
        layer->addChild(dim, kIntroZ);
        // The callback removes dim, the parent of the node running this action, so it holds
        // references to both nodes while it uses them.
        engine::RefPtr<engine::Node> keepDim(dim), keepLock(lock);
        // The explanation shrinks while hidden, appears at 0.8 s, grows for 1 s and pulses twice
        // for 1.2 s each, so the callback comes after about 4.2 s.
        explanation->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.7f), engine::ScaleTo::create(0.1f, 0.1f), engine::Show::create(),
            engine::ScaleTo::create(1.0f, 1.0f),
            engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(0.7f, 1.15f),
                                                            engine::ScaleTo::create(0.5f, 1.0f)),
                                   2),
            engine::CallFunc::create([this, k, keepDim, keepLock, layer] {
                const engine::Vec2 where = keepLock->getPosition();
                keepDim->removeFromParent();
                keepLock->removeFromParent();
                if (introFlag(k)) {
                    // Ends the introduction as if the button had been pressed: an owned booster
                    // becomes chosen, and a count of zero opens the buy popup.
                    implementBomb(k);
                    introFlag(k) = 0;
                }
                if (VVParticle* burst = VVParticle::create("parts/goal.plist")) {
                    burst->setPosition(where);
                    layer->addChild(burst, kBurstZ);
                }
            })));
    }
    VVMenu* button = boosterButton(k, false);
    button->setVisible(false);
    layer->addChild(button, 1, k);
}

VVMenu* PageSelectProp::boosterButton(int k, bool clickSound) {
    const int count = PageData::getInstance()->bombCount[index(k)];
    // The picture and the count label are fixed at creation, so a changed count needs a new
    // button. Booster 1 with two owned uses "p2-06-01.png1" and the label "2"; with none,
    // "p2-06.png1" and no label.
    VVMenu* button = VVMenu::createWithImage(picture(count > 0 ? "p2-0%d-01.png1" : "p2-0%d.png1", k + 5));
    if (count > 0) {
        QQ::Menu::getInstance()->target = button;
        QQ::Menu::getInstance()->addLabel(VVLabel::createWithINI("fnt32", figure(count)), kCountKey);
        // The shared labeller doesn't own its target, so the pointer is cleared before the button
        // can go away.
        QQ::Menu::getInstance()->target = nullptr;
    }
    button->setMenuCallback([this, k, clickSound](VVMenu*) {
        if (clickSound) playClick();
        implementBomb(k);
    });
    return button;
}

void PageSelectProp::implementBomb(int k) {
    if (k < 0 || k >= kBoosters) return;
    PageData* data = PageData::getInstance();
    if (data->bombCount[index(k)] == 0) {
        buyBomb(k);
        return;
    }
    // The cast turns away a locked picture, which carries the same tag. The chosen check stops a
    // second chosen-state button from being stacked on the first.
    auto* button = dynamic_cast<VVMenu*>(panelLayer->getChildByTag(k));
    if (!button || data->bombChosen[index(k)]) return;
    choose(k, button);
}

void PageSelectProp::choose(int k, VVMenu* button) {
    button->setVisible(false);
    VVMenu* chosen = VVMenu::createWithImage(picture("p2-0%d-02.png1", k + 5));
    // The button stays in the layer, hidden, and the callback holds a reference, so undoing the
    // choice only has to show it again.
    engine::RefPtr<VVMenu> keep(button);
    chosen->setMenuCallback([keep, k](VVMenu* self) {
        keep->setVisible(true);
        PageData::getInstance()->bombChosen[index(k)] = 0;
        // Removal comes last, since it may end the life of the button that holds this callback.
        // The count needs no refund, as only start() spends it.
        self->removeFromParent();
    });
    // Shares tag k with the hidden button, so code replacing a booster must remove every child
    // with that tag.
    panelLayer->addChild(chosen, 2, k);
    PageData::getInstance()->bombChosen[index(k)] = 1;
}

void PageSelectProp::buyBomb(int k) {
    engine::Layer* popup = engine::Layer::create();
    addBlocker(popup, 20);
    popup->addChild(VVSprite::create("p5-02.png1"), 2);
    VVMenu* close = VVMenu::createWithImage("p5-01.png1");
    close->setMenuCallback([popup](VVMenu*) {
        playClick();
        popup->removeFromParent();
    });
    popup->addChild(close, 3);
    popup->addChild(VVSprite::create(picture("p5-0%d.png1", k + 4)), 2);
    VVMenu* buy = VVMenu::createWithImage("p5-03.png1");
    VVLabel* price = VVLabel::createWithINI("fnt32", figure(PageData::getInstance()->bombPrice[index(k)]));
    QQ::Menu::getInstance()->target = buy;
    QQ::Menu::getInstance()->addLabel(price, kPriceKey);
    QQ::Menu::getInstance()->target = nullptr;
    buy->runAction(breathe(0.9f, 0.83f, 0.8f));
    buy->setMenuCallback([this, k](VVMenu*) {
        playClick();
        buyWithGold(k);
    });
    popup->addChild(buy, 3);
    panelLayer->addChild(popup, kBuyPopupZ, kBuyPopupTag);
}

void PageSelectProp::buyWithGold(int k) {
    PageData* data = PageData::getInstance();
    engine::Node* popup = panelLayer->getChildByTag(kBuyPopupTag);
    // No popup means there is nothing to buy from, so a late press costs no gold.
    if (!popup) return;
    const int price = data->bombPrice[index(k)];
    // Gold equal to the price is enough and leaves zero. Otherwise the shop opens over the popup,
    // which stays for another try.
    if (data->gold < price) {
        PageBuy::openGoldShop(popup, kBuyPopupZ);
        return;
    }
    data->gold -= price;
    // The count is set rather than added to, as implementBomb opens the popup at a count of zero.
    data->bombCount[index(k)] = 3;
    data->save();
    popup->removeFromParent();
    while (engine::Node* old = panelLayer->getChildByTag(k)) old->removeFromParent();
    // The chosen-state button was removed with the others, so its flag goes too; choose() then
    // sets it again for the new button.
    data->bombChosen[index(k)] = 0;
    VVMenu* button = boosterButton(k, true);
    panelLayer->addChild(button, 1, k);
    choose(k, button);
}

void PageSelectProp::start() {
    PageData* data = PageData::getInstance();
    if (data->lives <= 0) {
        PageBuy::openLivesShop(this, 2);
        return;
    }
    for (int k = 0; k < kBoosters; ++k) {
        // Takes one of each chosen booster: counts 3, 0, 1 with the first and third chosen become
        // 2, 0, 0.
        if (data->bombChosen[index(k)] && data->bombCount[index(k)] > 0) --data->bombCount[index(k)];
    }
    openLevelAfterSelection();
}
