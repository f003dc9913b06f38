// PageBuy: the top bar of gold, lives and diamonds on the level map and the level screen. Each item is a
// button with its figure; gold counts toward the record one unit a frame, diamonds show at once, and the
// lives item shows "lives/5" with the time to the next life ("%02d:%02d") or "full". While lives are
// below five a one-second tick advances the record's life timer; every 100 ticks give a life, which is
// saved. The items open the gold shop, the lives shop (only below five lives) and the daily sign-in.
//
// The openers are one call each, for every screen that opens a shop: the booster selection (the gold shop,
// and the lives shop when a level is started with no life), the failure panel and the level screen (the
// sign-in when diamonds are short). A panel that is already open is not opened twice (null is returned).
// Depends on PageData, the three shop panels and the framework's widgets. Engine thread only.
#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

class PageDiamondShop;
class PageGoldShop;
class PageLifeShop;
class VVLabel;
class VVMenu;

class PageBuy : public engine::Layer {
public:
    static constexpr int kGoldItem = 0, kLivesItem = 1, kDiamondsItem = 2, kItems = 3;
    static constexpr int kItemZ = 99, kButtonZ = 1, kLabelZ = 2;
    static constexpr int kFigureTag = 2;     // an item's figure (the lives count on the lives item)
    static constexpr int kCountdownTag = 3;  // the lives item's countdown
    static constexpr int kShopZ = 2;         // the panels the items open, on the bar
    static constexpr int kBarZ = 99;         // the bar on the map and on the level screen
    static constexpr float kLifeTick = 1.0f;

    static PageBuy* create();
    // The bar of the level screen: its items sit below the board, above the prop bar, since the level's
    // score and moves cards fill the top of the screen. Panels it opens cover the screen as on the map.
    static PageBuy* createOnLevelScreen();
    static constexpr float kLevelScreenDrop = 1036;  // design units below the map's place
    bool init() override;
    // Every frame: the gold figure one step toward the record, diamonds at once, a changed life count.
    void update(float dt) override;
    // The items' buttons: gold shop, lives shop (below five lives), daily sign-in.
    void ShopMenu(VVMenu* button);
    // One second of the life timer (dt is not used: each call is one second).
    void time_life(float dt);

    // [SECTION] Openers (each adds the panel to parent with z and returns it, or null when one is open)
    static PageGoldShop* openGoldShop(engine::Node* parent, int z = kShopZ);
    // Writes backScene "PageMap" and opens the lives shop with its countdown running.
    static PageLifeShop* openLivesShop(engine::Node* parent, int z = kShopZ);
    static PageDiamondShop* openSignIn(engine::Node* parent, int z = kShopZ);

    engine::Node* item(int index) const { return getChildByTag(index); }

    VVLabel* goldLabel = nullptr;
    VVLabel* lifeCountdown = nullptr;
    VVLabel* diamondLabel = nullptr;
    std::int32_t diamondsShown = 0;

private:
    void showLifeCount();
    void showLifeCountdown();
    void startLifeTick();
    std::int32_t livesShown_ = 0;
};
