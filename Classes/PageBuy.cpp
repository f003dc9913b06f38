// The top bar (PageBuy.h).
#include "Classes/PageBuy.h"

#include <cstdio>
#include <string>

#include "Classes/PageData.h"
#include "Classes/PageDiamondShop.h"
#include "Classes/PageGoldShop.h"
#include "Classes/PageLifeShop.h"
#include "Classes/ShopPanel.h"
#include "framework/vv.h"

using engine::Vec2;

namespace {

// startLifeTick() tests for the tick under this key and time_life() stops it under the same one.
constexpr const char* kLifeTickKey = "time_life";
// GBK "Buy生命位置fnt" and "Buy生命倒计时fnt": the lives count and the countdown on the lives item.
constexpr const char* kLifeCountKey =
    "Buy\xC9\xFA\xC3\xFC\xCE\xBB\xD6\xC3"
    "fnt";
constexpr const char* kCountdownKey =
    "Buy\xC9\xFA\xC3\xFC\xB5\xB9\xBC\xC6\xCA\xB1"
    "fnt";

Vec2 centreOf(const engine::Node* node) {
    return Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// A figure label ("fnt32") at the item's centre, then moved by its correction when it has one; it
// replaces the item's label of that tag (the diamonds item's button shares tag 2 with its figure).
VVLabel* addLabel(engine::Node* item, const std::string& text, int tag, const char* correction = nullptr) {
    // The loop must end right after the removal, because removing a child changes the list being
    // walked. At most one label goes per call, which is enough as long as labels with these tags
    // are added only here.
    for (engine::Node* child : item->getChildren()) {
        if (child->getTag() == tag && dynamic_cast<VVLabel*>(child)) {
            child->removeFromParent();
            break;
        }
    }
    // The item owns the label. A pointer kept from an earlier call for the same item and tag is
    // stale after this one, which is why showLifeCountdown() stores the result again.
    VVLabel* label = VVLabel::createWithINI("fnt32", text);
    label->setPosition(centreOf(item));
    if (correction) label->modifyByINI(correction);
    item->addChild(label, PageBuy::kLabelZ, tag);
    return label;
}

}  // namespace

PageBuy* PageBuy::create() {
    return engine::createAutoreleased<PageBuy>();
}

PageBuy* PageBuy::createOnLevelScreen() {
    PageBuy* bar = create();
    if (!bar) return nullptr;
    for (int i = 0; i < kItems; ++i)
        bar->item(i)->setPositionY(bar->item(i)->getPositionY() - kLevelScreenDrop);
    return bar;
}

bool PageBuy::init() {
    if (!engine::Layer::init()) return false;
    PageData* data = PageData::getInstance();
    for (int i = 0; i < kItems; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p3-0%d.png1", i + 1);
        VVMenu* button = VVMenu::createWithImage(name);
        const engine::Size size = button->getContentSize();
        // The holder takes over the button's place: its corner goes half a size left of and below
        // the button's position, then the button is centred inside it. The button stays where it
        // was on the screen, and moving the holder moves button and figures together.
        engine::Layer* holder = engine::Layer::create();
        holder->setContentSize(size);
        holder->setPosition(button->getPosition() - Vec2(size.width / 2, size.height / 2));
        button->setPosition(centreOf(holder));
        holder->addChild(button, kButtonZ, i);
        button->setTag(i);
        button->setMenuCallback([this](VVMenu* pressed) { ShopMenu(pressed); });
        // item(i) finds the holder by this tag, so the holders have to be added before the figures
        // below are placed on them.
        addChild(holder, kItemZ, i);
    }
    goldLabel = addLabel(item(kGoldItem), shoppanel::number(data->gold), kFigureTag);
    showLifeCount();
    showLifeCountdown();
    if (data->lives < PageData::kMaxLives) startLifeTick();
    diamondLabel = addLabel(item(kDiamondsItem), shoppanel::number(data->diamonds), kFigureTag);
    diamondsShown = data->diamonds;
    // The shown gold starts level with the record; otherwise update() would redraw the label from
    // an old value and count up again.
    data->goldShown = data->gold;
    scheduleUpdate();
    return true;
}

void PageBuy::showLifeCount() {
    // Remembers the count on display, which update() compares with the record to notice a lost
    // life.
    livesShown_ = PageData::getInstance()->lives;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", livesShown_, PageData::kMaxLives);
    addLabel(item(kLivesItem), text, kFigureTag, kLifeCountKey);
}

void PageBuy::showLifeCountdown() {
    const PageData* data = PageData::getInstance();
    // lifeTimer counts up while the label counts down: at 37 the text is made from 100 - 37 = 63
    // seconds.
    const std::string text = data->lives >= PageData::kMaxLives
                                 ? "full"
                                 : shoppanel::minutesAndSeconds(PageData::kSecondsPerLife - data->lifeTimer);
    lifeCountdown = addLabel(item(kLivesItem), text, kCountdownTag, kCountdownKey);
}

void PageBuy::startLifeTick() {
    // update() can get here while the tick is already running, when a second life is lost before
    // the first is regained; the check keeps the running tick and its phase.
    if (!isScheduled(kLifeTickKey)) schedule([this](float dt) { time_life(dt); }, kLifeTick, kLifeTickKey);
}

void PageBuy::update(float) {
    PageData* data = PageData::getInstance();
    // Works in both directions: after 14 gold is spent the figure needs 14 frames to come down.
    if (data->goldShown < data->gold)
        ++data->goldShown;
    else if (data->gold < data->goldShown)
        --data->goldShown;
    goldLabel->setString(shoppanel::number(data->goldShown));
    if (data->diamonds != diamondsShown) {
        diamondsShown = data->diamonds;
        diamondLabel->setString(shoppanel::number(diamondsShown));
    }
    // A life taken while the bar is up (a lost level) shows at once and starts the timer.
    if (data->lives < livesShown_) {
        showLifeCount();
        showLifeCountdown();
        startLifeTick();
    }
}

void PageBuy::time_life(float) {
    PageData* data = PageData::getInstance();
    // A timer already at 100 is not pushed further, so the remaining time never goes below zero
    // here. From 99 this call reaches 100, shows zero seconds, gives the life and restarts at 0.
    if (data->lifeTimer < PageData::kSecondsPerLife) ++data->lifeTimer;
    lifeCountdown->setString(shoppanel::minutesAndSeconds(PageData::kSecondsPerLife - data->lifeTimer));
    // Two cases get past this line: the timer is full, or the lives were filled up elsewhere while
    // the tick ran. In the second no life is added, but the timer is cleared, the labels are
    // refreshed and the tick stops.
    if (data->lifeTimer != PageData::kSecondsPerLife && data->lives != PageData::kMaxLives) return;
    if (data->lives < PageData::kMaxLives) ++data->lives;
    data->lifeTimer = 0;
    showLifeCount();
    if (data->lives >= PageData::kMaxLives) {
        showLifeCountdown();
        unschedule(kLifeTickKey);
    }
    // Reached only when the timer is reset, not every second; the seconds in between stay in
    // memory until some save writes the whole block.
    data->save();
}

void PageBuy::ShopMenu(VVMenu* button) {
    shoppanel::playClick();
    switch (button->getTag()) {
        case kGoldItem:
            openGoldShop(this);
            break;
        case kLivesItem:
            // With all lives present the press gives only the click sound.
            if (PageData::getInstance()->lives < PageData::kMaxLives) openLivesShop(this);
            break;
        case kDiamondsItem:
            openSignIn(this);
            break;
        default:
            break;
    }
}

// [SECTION] Openers

PageGoldShop* PageBuy::openGoldShop(engine::Node* parent, int z) {
    PageGoldShop* shop = PageGoldShop::create();
    if (shop && parent) parent->addChild(shop, z);
    return shop;
}

PageLifeShop* PageBuy::openLivesShop(engine::Node* parent, int z) {
    // Written before the panel is created, so backScene changes even when create() gives null.
    PageData::getInstance()->backScene = "PageMap";
    PageLifeShop* shop = PageLifeShop::create();
    if (shop && parent) parent->addChild(shop, z);
    return shop;
}

PageDiamondShop* PageBuy::openSignIn(engine::Node* parent, int z) {
    PageDiamondShop* shop = PageDiamondShop::create();
    if (shop && parent) parent->addChild(shop, z);
    return shop;
}
