// PageDiamondShop: the seven-day sign-in. Once per local calendar day the next day of the cycle can be
// claimed for 10 x its number diamonds; claimed days carry a check mark, later days show "??". After
// the seventh claim the next opening starts a new cycle. A claim is saved at once.
//
// The calendar day comes from the game's clock (GameClock.h) and is compared as a day number with the
// day of the last claim: a later day can be claimed, the same day cannot. A clock set back behind the
// last claim gives nothing to claim (so setting it back never pays the same day again); when the last
// claim lies more than one day ahead of today (a clock that had jumped ahead, years even, and came
// back), that date cannot be real: it is moved back to today, saved, and the next day can be claimed,
// so the sign-in never stays locked. A cycle count out of its range and check marks that disagree with
// it are put right when the panel opens. One panel at a time (signInReady). Depends on PageData, the
// game's clock and the framework's widgets. Engine thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Layer.h"

class VVMenu;

class PageDiamondShop : public engine::Layer {
public:
    static constexpr int kPanelTag = 0, kCloseTag = 1;  // day d's layer and button: tag d + 1
    static constexpr int kDays = 7;
    static constexpr int kRewardPerDay = 10;
    static constexpr int kRewardZ = 2, kCheckZ = 3;
    static constexpr std::int64_t kClockSlackDays = 1;  // a last claim this far ahead still locks today

    // Null (nothing shown) while another sign-in panel is open.
    static PageDiamondShop* create();
    bool init() override;
    // Claims the day of the tapped button.
    void Signs(VVMenu* button);

    std::int32_t todayYear = 0;
    std::int32_t todayDay = 0;
    std::array<std::int32_t, kDays> rewards{};

    engine::Node* content = nullptr;  // the panel and its days; removed when it closes

private:
    // Whether today's claim is already made (or cannot be made), after setting right a clock that had
    // run ahead.
    bool claimedToday();
    void addDay(int d, bool claimable);
    static void addCheck(engine::Node* day);
};
