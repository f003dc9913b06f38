// The daily sign-in (PageDiamondShop.h).
#include "Classes/PageDiamondShop.h"

#include <algorithm>
#include <cstdio>

#include "Classes/GameClock.h"
#include "Classes/PageData.h"
#include "Classes/ShopPanel.h"
#include "framework/vv.h"

using engine::Vec2;

namespace {
// GBK "PageDiamondShop签到奖励fnt": the reward on a day.
constexpr const char* kRewardKey =
    "PageDiamondShop\xC7\xA9\xB5\xBD\xBD\xB1\xC0\xF8"
    "fnt";
constexpr const char* kCheck = "p4-09.png1";

// Day d uses picture number d + 1: an open day 1 gives "p4-02.png1", a closed day 7 gives
// "p4-08-01.png1". The fixed 0 in the format allows for one digit only, which seven days respect.
std::string dayPicture(int d, bool open) {
    char name[24];
    std::snprintf(name, sizeof name, open ? "p4-0%d.png1" : "p4-0%d-01.png1", d + 1);
    return name;
}
}  // namespace

PageDiamondShop* PageDiamondShop::create() {
    return engine::createAutoreleased<PageDiamondShop>();
}

// Besides answering, this stores today's date in todayYear and todayDay, which Signs later writes
// as the claim date. A panel left open past midnight therefore still dates its claim by the day it
// was opened.
bool PageDiamondShop::claimedToday() {
    PageData* data = PageData::getInstance();
    const gameclock::LocalDay today = gameclock::today();
    todayYear = today.year;
    todayDay = today.dayOfYear;
    const std::int64_t now = gameclock::dayNumber(today);
    const std::int64_t last = gameclock::dayNumber({data->signYear, data->signDay});
    // A last claim one day ahead passes this test and counts as claimed below. Two days ahead is
    // rewritten to today; the answer is still true, so today stays locked, and tomorrow's number
    // is then one above the last claim.
    if (last - now > kClockSlackDays) {
        data->signYear = todayYear;
        data->signDay = todayDay;
        data->saveNow();
        return true;
    }
    return last >= now;
}

bool PageDiamondShop::init() {
    PageData* data = PageData::getInstance();
    // signInReady is the lock for one panel at a time: cleared on the next line, set again by the
    // close button. Claiming a day does not release it.
    if (!data->signInReady || !engine::Layer::init()) return false;
    data->signInReady = 0;
    const bool claimed = claimedToday();
    // A count of 9 becomes 7 and then 0; -2 becomes 0. After the seventh claim, reopening on the
    // same day already shows an unchecked new cycle, but with claimed true no day can be tapped.
    data->signCount = std::clamp(data->signCount, 0, kDays);
    if (data->signCount == kDays) data->signCount = 0;
    // The count is the authority and the flags are rebuilt from it: a count of 3 gives 1, 1, 1, 0,
    // 0, 0, 0.
    for (int i = 0; i < kDays; ++i)
        data->signClaimed[static_cast<std::size_t>(i)] = i < data->signCount ? 1 : 0;

    content = shoppanel::createCover();
    addChild(content);
    content->addChild(VVSprite::create("p4-01.png1"), 0, kPanelTag);
    VVMenu* closeButton = VVMenu::createWithImage("p2-01.png1");
    closeButton->setMenuCallback([this](VVMenu*) {
        shoppanel::playClick();
        PageData::getInstance()->signInReady = 1;
        content->removeFromParent();
        content = nullptr;
    });
    content->addChild(closeButton, 2, kCloseTag);
    // Only the day right after the count can be claimable: with a count of 3 that is day 4, and
    // none if today is already claimed.
    for (int d = 1; d <= kDays; ++d) addDay(d, !claimed && data->signCount == d - 1);
    return true;
}

void PageDiamondShop::addDay(int d, bool claimable) {
    const int i = d - 1;
    const bool dayClaimed = PageData::getInstance()->signClaimed[static_cast<std::size_t>(i)] != 0;
    const std::string picture = dayPicture(d, claimable || dayClaimed);
    VVMenu* button = VVMenu::createWithImage(picture);
    engine::Layer* day = engine::Layer::create();
    day->setContentSize(button->getContentSize());
    day->setPosition(vv_gateGetPositionOfPng1InScreen(picture));
    button->setPosition(0, 0);
    day->addChild(button, 0, d + 1);
    std::string reward = "??";
    if (claimable || dayClaimed) {
        rewards[static_cast<std::size_t>(i)] = kRewardPerDay * d;
        reward = shoppanel::number(kRewardPerDay * d);
    }
    VVLabel* label = VVLabel::createWithINI("fnt64", reward);
    label->setPosition(0, 0);
    label->modifyByINI(kRewardKey);
    day->addChild(label, kRewardZ);
    if (dayClaimed) addCheck(day);
    button->setEnabled(claimable);
    button->setMenuCallback([this](VVMenu* pressed) {
        shoppanel::playClick();
        Signs(pressed);
    });
    content->addChild(day, 1, d + 1);
}

void PageDiamondShop::addCheck(engine::Node* day) {
    VVSprite* check = VVSprite::create(kCheck);
    check->setPosition(check->getContentSize().width, -check->getContentSize().height);
    day->addChild(check, kCheckZ);
}

// Undoes the tag rule of addDay: tag 5 means day 4, index 3, which must equal signCount. The claim
// raises the count to 4, so a second tap on the same button is turned away even apart from the
// button being disabled.
void PageDiamondShop::Signs(VVMenu* button) {
    const int d = button->getTag() - 1;
    const int i = d - 1;
    PageData* data = PageData::getInstance();
    if (d < 1 || d > kDays || data->signCount != i) return;
    button->setEnabled(false);
    addCheck(button->getParent());
    data->signClaimed[static_cast<std::size_t>(i)] = 1;
    data->signDay = todayDay;
    data->signYear = todayYear;
    data->diamonds += rewards[static_cast<std::size_t>(i)];
    data->signCount += 1;
    // Saved at once: a claim must survive the game being killed right after it.
    data->saveNow();
}
