// The lives shop (PageLifeShop.h).
#include "Classes/PageLifeShop.h"

#include "Classes/PageData.h"
#include "Classes/QQMenu.h"
#include "Classes/ShopPanel.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using engine::Vec2;

namespace {

constexpr const char* kUpTimeKey = "up_time";
// GBK "LifeShop倒计时fnt": the countdown in its window.
constexpr const char* kCountdownKey =
    "LifeShop\xB5\xB9\xBC\xC6\xCA\xB1"
    "fnt";
// Horizontal offset handed to addLabel for the price on the refill button.
constexpr float kPriceRight = 100;
const engine::Color3B kPriceColour{255, 0, 125};

// Ties an action to its own node, so one sequence run on content can move several nodes in step.
engine::FiniteTimeAction* on(engine::Node* target, engine::FiniteTimeAction* action) {
    return engine::TargetedAction::create(target, action);
}

// A scale by (x, y) in seconds and back again, run on target.
engine::FiniteTimeAction* squeeze(engine::Node* target, float seconds, float x, float y) {
    // The reciprocal scale brings the node back to where it began, so endless repeats do not add
    // up. The whole squeeze lasts twice the given seconds.
    return on(target, engine::Sequence::create(engine::ScaleBy::create(seconds, x, y),
                                               engine::ScaleBy::create(seconds, 1 / x, 1 / y)));
}

}  // namespace

PageLifeShop* PageLifeShop::create() {
    return engine::createAutoreleased<PageLifeShop>();
}

bool PageLifeShop::init() {
    PageData* data = PageData::getInstance();
    // lifeShopReady guards against a second shop: cleared on the next line, it is set again by
    // both close and Refill, the two ways out.
    if (!data->lifeShopReady || !engine::Layer::init()) return false;
    data->lifeShopReady = 0;
    engine::Layer* content = shoppanel::createCover();
    addChild(content, 0, kContentTag);

    VVSprite* panel = VVSprite::create("p15-02.png1");
    // Pieces are created at their resting place and then shifted by kSlide. enter moves each by
    // the opposite amount, so a change of sign or distance here needs the same change there.
    panel->setPosition(panel->getPosition() + Vec2(0, kSlide));
    content->addChild(panel, 0, kPanelTag);
    VVMenu* closeButton = VVMenu::createWithImage("p15-01.png1");
    closeButton->setPosition(closeButton->getPosition() + Vec2(0, kSlide));
    closeButton->setMenuCallback([this](VVMenu*) {
        shoppanel::playClick();
        close();
    });
    content->addChild(closeButton, 1, kCloseTag);
    VVSprite* picture = VVSprite::create("p18-01.png1");
    picture->setOpacity(0);
    content->addChild(picture, 1, kPictureTag);

    engine::Layer* refill = engine::Layer::create();
    VVMenu* refillButton = VVMenu::createWithImage("p18-02.png1");
    VVLabel* price = VVLabel::createWithINI("fnt32", shoppanel::number(data->refillPrice));
    price->setColor(kPriceColour);
    QQ::Menu* labels = QQ::Menu::getInstance();
    // QQ::Menu is one shared object: the target is set for this one label and cleared afterwards,
    // so it does not go on pointing at this shop's button.
    labels->target = refillButton;
    labels->addLabel(price, Vec2(kPriceRight, 0));
    labels->target = nullptr;
    // The balance and price are read at the tap, not when the shop opened. This is the only check
    // before the sale, since Refill subtracts without testing.
    refillButton->setMenuCallback([this, content](VVMenu*) {
        shoppanel::playClick();
        if (PageData::getInstance()->diamonds >= PageData::getInstance()->refillPrice) Refill(content);
    });
    refill->addChild(refillButton);
    refill->setPosition(-kSlide, 0);
    content->addChild(refill, 1, kRefillTag);

    VVSprite* timerPicture = VVSprite::create("p18-03.png1");
    timerPicture->setPosition(timerPicture->getPosition() + Vec2(kSlide, 0));
    content->addChild(timerPicture, 1, kTimerPictureTag);
    // lifeTimer counts up, so the time left is the full wait minus the timer; at 0 the label shows
    // the whole wait.
    countdown = VVLabel::createWithINI(
        "fnt64", shoppanel::minutesAndSeconds(PageData::kSecondsPerLife - data->lifeTimer));
    // Copied after the picture has been shifted, so the countdown starts off screen with it, and
    // enter slides both by the same distance.
    countdown->setPosition(timerPicture->getPosition());
    countdown->modifyByINI(kCountdownKey);
    content->addChild(countdown, 2, kCountdownTag);

    // Set before the timer is scheduled, because up_time unschedules itself on the first tick that
    // finds it 0.
    running = 1;
    schedule([this](float dt) { up_time(dt); }, 1.0f, kUpTimeKey);
    enter(content);
    return true;
}

void PageLifeShop::enter(engine::Node* content) {
    engine::Node* panel = content->getChildByTag(kPanelTag);
    engine::Node* closeButton = content->getChildByTag(kCloseTag);
    engine::Node* picture = content->getChildByTag(kPictureTag);
    engine::Node* refill = content->getChildByTag(kRefillTag);
    engine::Node* timerPicture = content->getChildByTag(kTimerPictureTag);
    // One round of breathing: four squeezes of 0.4 seconds, then the refill shrinks to 0.8 and
    // springs back to exactly 1 because ScaleTo is absolute, then a pause. That makes 1.6 + 0.15 +
    // 0.5 + 0.3 = 2.55 seconds.
    auto* breathe = engine::Sequence::create(
        squeeze(closeButton, 0.2f, 0.9f, 1), squeeze(refill, 0.2f, 0.9f, 1), squeeze(picture, 0.2f, 0.9f, 1),
        squeeze(closeButton, 0.2f, 1, 0.9f), on(refill, engine::ScaleTo::create(0.15f, 0.8f, 1.0f)),
        on(refill,
           engine::EaseIn::create(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f)), 1.5f)),
        engine::DelayTime::create(0.3f));
    // The panel falls first, then the rest move together. The spawn lasts as long as its longest
    // part, the 1.5 second fade, so breathing starts 2.5 seconds after opening. The RefPtr keeps
    // the prepared sequence alive until then.
    content->runAction(engine::Sequence::create(
        on(panel, engine::MoveBy::create(1.0f, Vec2(0, -kSlide))),
        engine::Spawn::create(
            on(closeButton, engine::EaseIn::create(engine::MoveBy::create(0.8f, Vec2(0, -kSlide)), 1.5f)),
            on(picture, engine::FadeIn::create(1.5f)),
            on(refill, engine::MoveBy::create(0.8f, Vec2(kSlide, 0))),
            on(timerPicture, engine::MoveBy::create(0.8f, Vec2(-kSlide, 0))),
            on(countdown, engine::MoveBy::create(0.8f, Vec2(-kSlide, 0)))),
        engine::CallFunc::create([content, breathe = engine::RefPtr<engine::Sequence>(breathe)] {
            content->runAction(engine::RepeatForever::create(breathe.get()));
        })));
}

void PageLifeShop::up_time(float) {
    // Must come before countdown is used: both ways of closing set running to 0 and countdown to
    // null, and the timer, which sits on this layer and not on content, can still tick once more.
    if (!running) {
        unschedule(kUpTimeKey);
        return;
    }
    countdown->setString(
        shoppanel::minutesAndSeconds(PageData::kSecondsPerLife - PageData::getInstance()->lifeTimer));
}

// The caller must have checked that the diamonds cover the price. Lives are set to the maximum,
// not added to: 3 and 0 both become 5 at the same price. The label pointer is cleared because the
// label goes away with contentLayer.
void PageLifeShop::Refill(engine::Node* contentLayer) {
    PageData* data = PageData::getInstance();
    data->lives = PageData::kMaxLives;
    data->diamonds -= data->refillPrice;
    data->lifeShopReady = 1;
    // Saved at once: a purchase must survive the game being killed right after it.
    data->saveNow();
    running = 0;
    countdown = nullptr;
    contentLayer->removeFromParent();
}

// The same teardown as in Refill but without a sale, so nothing is charged or saved.
void PageLifeShop::close() {
    PageData::getInstance()->lifeShopReady = 1;
    running = 0;
    countdown = nullptr;
    removeChildByTag(kContentTag);
}
