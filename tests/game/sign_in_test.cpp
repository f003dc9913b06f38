// The daily sign-in through real presses on the map's diamonds item, on a clock the test sets: day 1 of
// a fresh game, the same day again, the next day, after a gap, after the seventh day, the new year, a
// clock set back (a day, a month) and a clock that jumped years ahead and came back; the check marks,
// reward labels, diamonds, what is saved and the bar's diamonds after each.
#include <ctime>

#include "Classes/PageDiamondShop.h"
#include "economy_fixture.h"

namespace {

using namespace economy_test;

// Local noon of a calendar date.
std::time_t noon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class SignIn : public EconomyScreen {
protected:
    void SetUp() override {
        EconomyScreen::SetUp();
        top_ = openMap();
    }
    // The panel opened on that date (the bar's diamonds item pressed), or null.
    PageDiamondShop* openOn(std::time_t when) {
        gameclock::setNow(when);
        pressItem(top_, PageBuy::kDiamondsItem);
        return panelOn<PageDiamondShop>(top_);
    }
    static Node* day(PageDiamondShop* shop, int d) { return shop->content->getChildByTag(d + 1); }
    static VVMenu* dayButton(PageDiamondShop* shop, int d) {
        return dynamic_cast<VVMenu*>(day(shop, d)->getChildByTag(d + 1));
    }
    // What the panel shows, one letter a day: C claimed (check mark), N claimable now, - neither; and
    // the reward labels.
    static std::string look(PageDiamondShop* shop, std::string* rewards = nullptr) {
        std::string shown;
        for (int d = 1; d <= PageDiamondShop::kDays; ++d) {
            Node* layer = day(shop, d);
            bool check = false;
            for (Node* child : layer->getChildren()) {
                if (child->getLocalZOrder() == PageDiamondShop::kCheckZ) check = true;
                if (rewards && child->getLocalZOrder() == PageDiamondShop::kRewardZ)
                    *rewards += text(child) + " ";
            }
            shown += check ? 'C' : dayButton(shop, d)->getItem()->isEnabled() ? 'N' : '-';
        }
        return shown;
    }
    void closePanel(PageDiamondShop* shop) {
        press(shop->content->getChildByTag(PageDiamondShop::kCloseTag));
        shop->removeFromParent();
    }
    // Opens on the date, claims what is claimable, closes; returns what the panel showed when it opened.
    std::string claimOn(std::time_t when) {
        PageDiamondShop* shop = openOn(when);
        if (!shop) return "(no panel)";
        const std::string shown = look(shop);
        for (int d = 1; d <= PageDiamondShop::kDays; ++d) {
            if (dayButton(shop, d)->getItem()->isEnabled()) press(dayButton(shop, d));
        }
        closePanel(shop);
        return shown;
    }

    PageBuy* top_ = nullptr;
};

TEST_F(SignIn, AFreshGameClaimsDayOneOnceThatDay) {
    PageDiamondShop* shop = openOn(noon(2025, 3, 10));
    ASSERT_NE(shop, nullptr);
    std::string rewards;
    EXPECT_EQ(look(shop, &rewards), "N------");
    EXPECT_EQ(rewards, "10 ?? ?? ?? ?? ?? ?? ");
    EXPECT_EQ(PageBuy::openSignIn(top_), nullptr) << "one panel at a time";
    press(dayButton(shop, 1));
    EXPECT_EQ(look(shop), "C------");
    EXPECT_EQ(PageData::getInstance()->diamonds, 60);
    const StoredRecord stored = storedRecord();
    EXPECT_EQ(stored.diamonds(), 60) << "the claim is saved at once";
    EXPECT_EQ(stored.signCount(), 1);
    EXPECT_EQ(figure(top_, PageBuy::kDiamondsItem), "60");
    press(dayButton(shop, 1));
    EXPECT_EQ(PageData::getInstance()->diamonds, 60) << "a claimed day is disabled";
    closePanel(shop);

    shop = openOn(noon(2025, 3, 10) + 6 * 3600);  // later the same day
    rewards.clear();
    EXPECT_EQ(look(shop, &rewards), "C------");
    EXPECT_EQ(rewards, "10 ?? ?? ?? ?? ?? ?? ");
}

TEST_F(SignIn, ACycleOfSevenDaysWithGapsThenANewCycle) {
    // Any later day is the next day of the cycle; a claim on 31 December is followed by 1 January.
    const std::time_t days[] = {noon(2025, 12, 25), noon(2025, 12, 26), noon(2025, 12, 31), noon(2026, 1, 1),
                                noon(2026, 1, 9),   noon(2026, 2, 1),   noon(2027, 6, 1)};
    const char* shown[] = {"N------", "CN-----", "CCN----", "CCCN---", "CCCCN--", "CCCCCN-", "CCCCCCN"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(claimOn(days[i]), shown[i]) << "claim " << i + 1;
    EXPECT_EQ(PageData::getInstance()->diamonds, 50 + 280);
    EXPECT_EQ(storedRecord().signCount(), 7);
    // Reopened the day of the seventh claim: a new cycle, nothing to claim until tomorrow.
    EXPECT_EQ(claimOn(noon(2027, 6, 1)), "-------");
    EXPECT_EQ(claimOn(noon(2027, 6, 2)), "N------");
    EXPECT_EQ(PageData::getInstance()->diamonds, 50 + 280 + 10);
    run(1);
    EXPECT_EQ(figure(top_, PageBuy::kDiamondsItem), "340");
}

TEST_F(SignIn, AClockSetBackNeverPaysTheSameDayTwiceAndNeverLocksForEver) {
    struct Case {
        const char* what;
        std::time_t when;
        std::string shown;
        int diamonds;
    } cases[] = {
        {"day 1", noon(2025, 5, 10), "N------", 60},
        {"a day back", noon(2025, 5, 9), "C------", 60},
        {"the day of the claim again", noon(2025, 5, 10), "C------", 60},
        {"the next day", noon(2025, 5, 11), "CN-----", 80},
        {"a month back: the claim's date cannot be real", noon(2025, 4, 11), "CC-----", 80},
        {"the day after the month back", noon(2025, 4, 12), "CCN----", 110},
        {"years ahead", noon(2031, 1, 1), "CCCN---", 150},
        {"back from the years ahead", noon(2025, 4, 13), "CCCC---", 150},
        {"the day after that", noon(2025, 4, 14), "CCCCN--", 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(claimOn(c.when), c.shown) << c.what;
        EXPECT_EQ(PageData::getInstance()->diamonds, c.diamonds) << c.what;
        EXPECT_EQ(storedRecord().diamonds(), c.diamonds) << c.what;
    }
}

TEST_F(SignIn, ADamagedCycleInTheRecordIsPutRight) {
    PageData* data = PageData::getInstance();
    data->signCount = 2;
    data->signClaimed = {1, 0, 1, 1, 0, 0, 1};  // disagrees with the count
    data->signYear = 2000000000;                // a claim date no clock reaches
    data->signDay = 9999;
    PageDiamondShop* shop = openOn(noon(2025, 1, 1));
    EXPECT_EQ(look(shop), "CC-----");
    closePanel(shop);
    EXPECT_EQ(claimOn(noon(2025, 1, 2)), "CCN----");
    EXPECT_EQ(data->diamonds, 80);
}

}  // namespace
