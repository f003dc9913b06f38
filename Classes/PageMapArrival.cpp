// PageMap: what the map does when it is built after a level, by the record's mapArrival (PageMap.h).
#include <string>

#include "Classes/MapNavigation.h"
#include "Classes/PageData.h"
#include "Classes/PageMap.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kNextJumpHeight = 50;
constexpr int kNextJumps = 2;
constexpr int kWonScore = 99;  // a best score above this means the level was won before

// The end of an arrival: the booster selection of the current level opens over the map.
void openBoosterSelection(PageMap* map) {
    PageData* data = PageData::getInstance();
    data->afterTips = 2;
    data->mapArrival = data->arriveBack;
    openLevelFromMap(map);
}

}  // namespace

void PageMap::arrive() {
    PageData* data = PageData::getInstance();
    const bool replay = data->mapArrival == data->arriveReplay, next = data->mapArrival == data->arriveNext;
    if ((replay || next) && !levelButton(data->currentLevel)) {
        // A record whose current level has no button: the map opens as after a plain return.
        data->mapArrival = data->arriveBack;
        return;
    }
    if (replay) {
        vv_scheduleActionOnce(this, kArrivalPause, [this](float) { openBoosterSelection(this); });
    } else if (next) {
        arriveNextLevel();
    } else if (data->mapArrival == data->arriveEnd) {
        showEndBanner();
    }
}

void PageMap::arriveNextLevel() {
    PageData* data = PageData::getInstance();
    Node* toy = avatar();
    Node* target = levelButton(data->currentLevel);
    toy->stopAllActions();
    const int level = data->currentLevel;
    const bool locked = data->bestScore[static_cast<std::size_t>(level - 1)] <= kWonScore;
    if (locked) {
        VVSprite* overlay = VVSprite::create("p21-06.png1");
        overlay->setPosition(target->getPosition());
        VVLabel* number = VVLabel::createWithINI("fnt32", std::to_string(level));
        number->setPosition(overlay->getContentSize().width / 2, overlay->getContentSize().height / 2);
        overlay->addChild(number);
        scrollView->addChild(overlay, kLevelZ, kOverlayTag);
    }
    const Vec2 landing = target->getPosition() + Vec2(0, kAvatarLift * toy->getContentSize().height);
    auto landed = [this, target] {
        Node* overlay = scrollView->getContainer()->getChildByTag(kOverlayTag);
        if (!overlay) return;
        overlay->setVisible(false);
        overlay->removeFromParent();
        if (VVParticle* sparkle = VVParticle::create("parts/g_start.plist")) {
            sparkle->setPosition(target->getPosition());
            scrollView->addChild(sparkle, kStarZ);
        }
    };
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(
            toy, engine::JumpTo::create(kNextJumpSeconds, landing, kNextJumpHeight, kNextJumps)),
        engine::CallFunc::create(landed), engine::DelayTime::create(kArrivalPause),
        engine::CallFunc::create([this] { openBoosterSelection(this); })));
}

void PageMap::showEndBanner() {
    VVSprite* banner = VVSprite::create("p21-12.png1");
    banner->setPosition(vv_vsAt(0.5f, 1.0f));
    addChild(banner, kBannerZ);
    banner->runAction(engine::Sequence::create(
        engine::MoveTo::create(kBannerDropSeconds, vv_vsAt(0.5f, 0.5f)),
        engine::DelayTime::create(kBannerStaySeconds), engine::RemoveSelf::create()));
}
