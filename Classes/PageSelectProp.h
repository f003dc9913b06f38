// PageSelectProp: the popup over the level map before a level. It shows the level number and the stars
// earned so far, offers the three pre-level boosters (line bomb, big bomb, colour bomb) to be chosen for
// the coming level, sells three more of one for gold, introduces each booster once at its level (6, 10,
// 17; before that level it shows locked), and starts the level when the player has a life.
//
// All state is in the player record (currentLevel, bombCount, bombChosen, bombPrice, gold, lives,
// bestScore, targetScore, guidePending). The chosen flags are cleared when the popup opens, so a popup
// always opens with every booster unchosen and a closed popup carries no choice into a later level;
// the start button leaves them set for the level screen, which reads and clears them.
// Nodes of the panel layer (tag 0 in the popup): panel (4), stars (7), caption (18), booster k's button,
// chosen-state button or locked picture (k), the locked picture of an introduction (100).
// Depends on PageData, the layout gate's pictures, QQ::Menu, MapNavigation and the top bar's shops (PageBuy).
// Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class VVMenu;
class VVSprite;

class PageSelectProp : public engine::Layer {
public:
    static constexpr int kBoosters = 3;
    static constexpr int kPanelLayerTag = 0;
    static constexpr int kPanelTag = 4, kStarsTag = 7, kCaptionTag = 18, kIntroLockTag = 100;
    static constexpr int kBuyPopupZ = 11, kBuyPopupTag = 50;

    static PageSelectProp* create();
    bool init() override;

    // Booster k's button (or locked picture) in the panel layer and, when due, its introduction.
    void setBomb(engine::Node* panelLayer, int k);
    // Booster k's button pressed: chosen, or the buy popup when none is owned.
    void implementBomb(int k);
    // The buy popup of booster k: three for its gold price.
    void buyBomb(int k);
    // The stars earned on the current level, on the stars picture.
    void createStar(VVSprite* starsSprite);
    // The start button: with a life, the chosen boosters are taken from their counts and the level
    // opens; with none, the lives shop.
    void start();
    // The buy popup's buy button for booster k.
    void buyWithGold(int k);
    // The introduction level of booster k (6, 10, 17).
    static int introductionLevel(int k);

    engine::Node* panelLayer = nullptr;

private:
    // The button of booster k by its count ("p2-0%d-01.png1" with the count, or "p2-0%d.png1").
    VVMenu* boosterButton(int k, bool clickSound);
    // Hides button and puts the chosen-state button in its place; pressing that one undoes it.
    void choose(int k, VVMenu* button);
};
