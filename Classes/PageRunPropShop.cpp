// The prop shop (PageRun.h): a buy button of the bar opens a panel that sells three of that prop for
// diamonds, with the player's diamonds shown above it. A sale sets the stock to 3, saves the record and
// hands the prop over armed; too few diamonds leads to the diamond shop and changes nothing.
//
// The diamond counter is the top bar's diamonds item on its own (the bar's gold and lives items are not
// shown here): its picture with the figure, kept current every frame.
// Depends on PageData, the layout gate's pictures and the shops of the top bar. Engine thread only.
#include <cstdio>

#include "Classes/PageBuy.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr int kShopZ = 6, kCounterZ = 9, kDiamondShopZ = 2;
constexpr int kPriceTag = 2;
constexpr const char* kPanel = "p8-02.png1";
// GBK "PageRun道具价格位置fnt".
constexpr const char* kPriceLabelKey =
    "PageRun\xB5\xC0\xBE\xDF\xBC\xDB\xB8\xF1\xCE\xBB\xD6\xC3"
    "fnt";

void playClick() {
    VVPlayer::getInstance()->playEffect("music/botton.wav");
}

std::string figure(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

void PageRun::pressBuyButton(int tag) {
    const int k = tag - kBuyButtonTag;
    const engine::Node* button = hudLayer->getChildByTag(tag);
    if (k < 1 || k > kPropCount || !button || !button->isVisible() || !inputOpen || propInUse ||
        outcome != Outcome::Playing || hudLayer->getChildByTag(kPropCoverTag)) {
        return;
    }
    playClick();
    createDiamondOnPlay();
    buyPropDisplay(tag);
}

void PageRun::createDiamondOnPlay() {
    hudLayer->removeChildByTag(kDiamondCounterTag);
    engine::Layer* counter = engine::Layer::create();
    VVSprite* item = VVSprite::create("p3-03.png1");
    counter->addChild(item, 1);
    VVLabel* label = VVLabel::createWithINI("fnt32", figure(PageData::getInstance()->diamonds),
                                            engine::TextHAlignment::Center);
    label->setPosition(item->getPosition());
    counter->addChild(label, 2, kPriceTag);
    counter->schedule(
        [label, shown = PageData::getInstance()->diamonds](float) mutable {
            const int now = PageData::getInstance()->diamonds;
            if (now == shown) return;
            shown = now;
            label->setString(figure(now));
        },
        "diamonds");
    hudLayer->addChild(counter, kCounterZ, kDiamondCounterTag);
}

void PageRun::buyPropDisplay(int tag) {
    const int k = tag - kBuyButtonTag;
    hudLayer->removeChildByTag(kPropCoverTag);
    engine::LayerColor* shop = engine::LayerColor::create({0, 0, 0, 128});
    VVMenu* blocker = VVMenu::createWithImage("p1-01.png1");
    blocker->setOpacity(1);
    shop->addChild(blocker, 0);
    VVSprite* panel = VVSprite::create(kPanel);
    shop->addChild(panel, 1);

    VVMenu* close = VVMenu::createWithImage("p8-01.png1");
    vv_gatePositionRelateTo(kPanel, panel, "p8-01.png1", close);
    close->setMenuCallback([this](VVMenu*) {
        playClick();
        closePropShop();
    });
    close->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleBy::create(0.8f, 1.3f, 1.2f), engine::ScaleBy::create(0.8f, 1 / 1.3f, 1 / 1.2f))));
    shop->addChild(close, 3);

    const std::string picture = pictureName("p8-0%d.png1", tag - 6);
    VVSprite* shown = VVSprite::create(picture);
    vv_gatePositionRelateTo(kPanel, panel, picture, shown);
    shop->addChild(shown, 2);

    VVMenu* buy = VVMenu::createWithImage("p8-03.png1");
    engine::Layer* holder = engine::Layer::create();
    holder->setContentSize(buy->getContentSize());
    holder->setIgnoreAnchorPointForPosition(false);
    holder->setAnchorPoint({0.5f, 0.5f});
    vv_gatePositionRelateTo(kPanel, panel, "p8-03.png1", holder);
    buy->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    buy->setMenuCallback([this, tag](VVMenu*) {
        playClick();
        buyPropWithDiamonds(tag);
    });
    holder->addChild(buy, 1);
    VVLabel* price = VVLabel::createWithINI(
        "fnt32", figure(PageData::getInstance()->propPrice[static_cast<std::size_t>(k - 1)]),
        engine::TextHAlignment::Center);
    price->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
    holder->addChild(price, 2, kPriceTag);
    price->modifyByINI(kPriceLabelKey);
    shop->addChild(holder, 2);

    hudLayer->addChild(shop, kShopZ, kPropCoverTag);
}

void PageRun::closePropShop() {
    hudLayer->removeChildByTag(kDiamondCounterTag);
    hudLayer->removeChildByTag(kPropCoverTag);
}

void PageRun::buyPropWithDiamonds(int tag) {
    const int k = tag - kBuyButtonTag;
    if (k < 1 || k > kPropCount) return;
    PageData* data = PageData::getInstance();
    const int price = data->propPrice[static_cast<std::size_t>(k - 1)];
    if (data->diamonds < price) {
        PageBuy::openSignIn(this, kDiamondShopZ);  // the daily diamonds
        return;
    }
    hudLayer->removeChildByTag(kDiamondCounterTag);
    data->diamonds -= price;
    data->propCount[static_cast<std::size_t>(k - 1)] = 3;
    hudLayer->removeChildByTag(kPropCoverTag);
    setPropVisib(k);
    // Armed at once, unless the board has closed input meanwhile (the level ended): then only stocked.
    if (inputOpen && outcome == Outcome::Playing) {
        setPropCoverLayer(tag + 10);
        propInUse = true;
        activeProp = k;
    }
    data->save();
}
