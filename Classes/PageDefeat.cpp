// The lost-level screen (PageDefeat.h).
#include "Classes/PageDefeat.h"

#include "Classes/LevelExit.h"
#include "Classes/PageData.h"
#include "Classes/PageScene.h"
#include "Classes/QQMenu.h"
#include "Classes/ScreenHelpers.h"
#include "Classes/vvos/Snapshot.h"
#include "engine/scene/Layer.h"

namespace {

// The panel names serve twice: they load the panel sprite and are passed to placeRelativeTo as the
// picture the other pieces are measured against, so the two uses have to stay the same.
constexpr const char* kOfferPanel = "p15-02.png1";
constexpr const char* kFailurePanel = "p2-02.png1";
constexpr std::uint8_t kSnapshotOpacity = 250;
// GBK "PageDefeat购买价格fnt" and "PageRun失败关卡fnt".
constexpr const char* kPriceKey =
    "PageDefeat\xB9\xBA\xC2\xF2\xBC\xDB\xB8\xF1"
    "fnt";
constexpr const char* kLevelNumberKey =
    "PageRun\xCA\xA7\xB0\xDC\xB9\xD8\xBF\xA8"
    "fnt";

// The picture of a defeat reason, or null for an unknown one.
const char* reasonPicture(const std::string& reason) {
    // The match is exact and case-sensitive. Any other text, an empty reason included, falls
    // through to null, and init then shows the offer without a reason picture.
    if (reason == "Move") return "p15-05.png1";
    if (reason == "Time") return "p15-06.png1";
    if (reason == "Bomb") return "p15-07.png1";
    return nullptr;
}

}  // namespace

VVScene* PageDefeat::createScene() {
    // init reads price for both the affordability test and the label, so the lambda has to set it
    // before init runs. With the member's default of 0 the label would say 0 and a player without
    // diamonds could continue.
    return createPageScene<PageDefeat>("PageDefeat", &PageDefeat::createScene,
                                       [](PageDefeat& page) { page.price = kContinuePrice; });
}

bool PageDefeat::init() {
    if (!engine::Layer::init()) return false;
    playSound("fail_one.wav");
    // The snapshot is optional: when none is returned the page simply has no picture behind its
    // black layer.
    if (VVSprite* snapshot = vv_snapShootSprite(false)) {
        snapshot->setOpacity(kSnapshotOpacity);
        addChild(snapshot);
    }
    // The whole offer hangs on this one tagged layer, which lets giveUp clear it with a single
    // removal.
    auto* offer = engine::LayerColor::create({0, 0, 0, kShade});
    addChild(offer, 1, kOfferTag);
    VVSprite* panel = VVSprite::create(kOfferPanel);
    offer->addChild(panel, 0, kPanelTag);
    if (const char* picture = reasonPicture(PageData::getInstance()->defeatReason)) {
        placeRelativeTo(kOfferPanel, panel, picture, VVSprite::create(picture), offer);
    }

    VVMenu* retry = VVMenu::createWithImage("p15-01.png1");
    retry->setMenuCallback([](VVMenu*) {
        playClick();
        PageData* data = PageData::getInstance();
        // A retry from the offer sets only the arrival code and skips takeLife, unlike the replay
        // button of the failure panel, which goes through leaveLost.
        data->mapArrival = data->arriveReplay;
        leaveLevel();
    });
    offer->addChild(retry);
    retry->runAction(engine::RepeatForever::create(bounce(1.15f, 1.25f, 1.5f)));

    VVMenu* giveUpButton = VVMenu::createWithImage("p15-03.png1");
    giveUpButton->setMenuCallback([this](VVMenu*) { giveUp(); });
    offer->addChild(giveUpButton);

    // Decided once, while the page is built, and used for the picture, the enabled state and the
    // choice of pulsing button. At a price of 8, a player with 8 diamonds gets an enabled, pulsing
    // continue; with 7 it is disabled and give up pulses.
    const bool affordable = PageData::getInstance()->diamonds >= price;
    VVMenu* continueButton = VVMenu::createWithImage(affordable ? "p15-04.png1" : "p15-04-01.png1");
    continueButton->setMenuCallback([this](VVMenu*) { continueLevel(); });
    continueButton->setEnabled(affordable);
    offer->addChild(continueButton);
    (affordable ? continueButton : giveUpButton)->runAction(pulse(1.08f, 0.83f, 0.6f));
    VVLabel* priceLabel = VVLabel::createWithINI("fnt32", std::to_string(price));
    priceLabel->setColor({255, 0, 125});
    // addLabel receives only the label and its key, so the button it belongs to has to be set as
    // the target first.
    QQ::Menu::getInstance()->target = continueButton;
    QQ::Menu::getInstance()->addLabel(priceLabel, kPriceKey);
    return true;
}

void PageDefeat::continueLevel() {
    playClick();
    PageData* data = PageData::getInstance();
    // The balance is tested again at the tap, so it cannot go below 0 here: 10 diamonds at a price
    // of 8 leave 2. Popping the scene uncovers the waiting level; with too few diamonds the page
    // stays.
    if (data->diamonds >= price) {
        data->diamonds -= price;
        vv_scenePop();
    }
    data->save();
}

void PageDefeat::giveUp() {
    playClick();
    // Giving up costs nothing by itself. The life is taken only when the player leaves the failure
    // panel through leaveLost.
    removeChildByTag(kOfferTag);
    addChild(createDefedtFrame(), 1, kFailureTag);
}

// Builds the failure layer and returns it without attaching it; giveUp adds it under kFailureTag.
// Both of its buttons end in leaveLost and differ only in the arrival code they pass.
engine::Node* PageDefeat::createDefedtFrame() {
    playSound("fail_two.wav");
    auto* shade = engine::LayerColor::create({0, 0, 0, kShade});
    VVSprite* panel = VVSprite::create(kFailurePanel);
    shade->addChild(panel, 0, kPanelTag);
    const PageData* data = PageData::getInstance();
    placeRelativeTo(kFailurePanel, panel, "p2-03.png1", createLevelPlate(data->currentLevel, kLevelNumberKey),
                    shade);

    VVMenu* close = VVMenu::createWithImage("p2-01.png1");
    close->setMenuCallback([this](VVMenu*) { leaveLost(PageData::getInstance()->arriveBack); });
    placeRelativeTo(kFailurePanel, panel, "p2-01.png1", close, shade);
    for (const char* picture : {"p16-01.png1", "p16-02.png1", "p16-03.png1"}) {
        placeRelativeTo(kFailurePanel, panel, picture, VVSprite::create(picture), shade);
    }
    VVMenu* replay = VVMenu::createWithImage("p16-04.png1");
    replay->setMenuCallback([this](VVMenu*) { leaveLost(PageData::getInstance()->arriveReplay); });
    shade->addChild(replay);
    replay->runAction(engine::RepeatForever::create(bounce(1.03f, 1.05f, 1.42f)));
    return shade;
}

// Shared exit of the failure panel. The life and the arrival code are written to the record before
// leaveLevel, so they are in place when the level is left.
void PageDefeat::leaveLost(std::int32_t arrival) {
    playClick();
    PageData* data = PageData::getInstance();
    data->takeLife();  // within 0..5: a record that says 0 stays 0
    data->mapArrival = arrival;
    leaveLevel();
}
