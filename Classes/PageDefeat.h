// PageDefeat: the lost-level screen, pushed over the level screen, which waits underneath with its
// continuation armed (PageRun::defeat). First the continue offer: the reason (out of moves, out of
// time, a countdown piece went off), continue for `price` diamonds (pops the screen so the level goes
// on with its extra moves, seconds or steps), a free retry (replays the level through the tips screen,
// no life taken) and give up. Giving up shows the failure panel, whose close (back to the map) and
// replay each take one life; lives never go below 0.
//
// With fewer diamonds than the price the continue button is disabled and give up pulses instead.
// Depends on PageData, LevelExit, QQ::Menu and the framework. Engine thread only.
#pragma once

#include <cstdint>

#include "Classes/PageScene.h"

class VVMenu;

class PageDefeat : public PageLayer {
public:
    static constexpr int kContinuePrice = 8;
    static constexpr std::uint8_t kShade = 168;  // alpha of the black layers
    static constexpr int kPanelTag = 1;
    static constexpr int kOfferTag = 20, kFailureTag = 21;  // the offer's and the failure panel's layers

    // The defeat screen with the continue price set before init.
    static VVScene* createScene();
    bool init() override;
    // The failure panel (a black layer holding it), for the defeat layer to show.
    engine::Node* createDefedtFrame();

    int price = 0;  // diamonds a continue costs; set by createScene

private:
    void continueLevel();
    void giveUp();
    // Close or replay of the failure panel: one life, the map's arrival code, the level left.
    void leaveLost(std::int32_t arrival);
};
