// PageMap: the level map, a tall scroll view (not bounceable) over three background pictures and
// their three foreground (road) pictures, twelve animated decoration groups, the 150 level buttons
// with a star bar under each, and the avatar standing on the current level; four menu buttons slide
// in over it. Built from the player record each time its scene is created; it keeps no state of its
// own but the scroll position it writes to the record when it leaves the stage.
//
// On arrival it does what the record's mapArrival says: arriveReplay reopens the level after 0.5 s;
// arriveNext jumps the avatar from the level just won to the next one (a locked look on that button
// until it lands, then the level-reached sparkle) and then opens it; arriveEnd brings down the banner
// that all levels are done (each time, until a level result changes the code); arriveBack does
// nothing. Where the map leads (the booster selection and the screens that are not in the game yet)
// is MapNavigation.h. A record out of range (current level 0 or past 150, unknown arrival codes,
// offsets that are not numbers) gives a sane map: the avatar on the nearest level, the offset clamped.
//
// Depends on PageData, the framework's scroll view, buttons, sprites, particles and the layout gate.
// Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class VVMenu;
class VVScene;
class VVScrollView;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PageMap : public engine::Layer {
public:
    static constexpr int kDecorationGroups = 12;
    static constexpr int kDecorationParts[kDecorationGroups] = {3, 2, 3, 2, 1, 3, 3, 3, 2, 1, 2, 3};
    static constexpr int kAvatarTag = 500;
    static constexpr int kOverlayTag = 250;
    static constexpr int kMenuButtons = 4;
    static constexpr float kStarBarBelow = 30;
    static constexpr float kMenuDrop = 300;
    static constexpr float kAvatarLift = 0.3f;  // of the avatar's height, above its button
    static constexpr float kNextJumpSeconds = 2.5f;
    static constexpr float kArrivalPause = 0.5f;
    static constexpr float kBannerDropSeconds = 0.8f, kBannerStaySeconds = 2.5f;
    // z-orders in the scroll content and on the map layer
    static constexpr int kBackgroundZ = 0, kForegroundZ = 2, kLevelZ = 3, kStarBarZ = 4, kStarZ = 5,
                         kAvatarZ = 5, kMenuZ = 2, kBannerZ = 9;

    // The scene "PageMap" holding a new map layer.
    static VVScene* createScene();
    bool init() override;
    // Keeps the scroll position in the record (the avatar's height at mid-screen next time) and saves.
    void onExit() override;

    // The button of one level: open ("p21-05.png1", also level 1 always) or locked ("p21-06.png1"), at
    // the level's place on the map, its number on all three states.
    VVMenu* createLv(int level, bool open);
    // The star bar 30 below the level's button and the stars its best score earned.
    void createLvStart(VVScrollView* scrollView, int level);
    // A new avatar (one of four toys), bouncing on the level's button; unplaced when the level has no
    // button.
    engine::Sprite* createVillain(VVScrollView* scrollView, int level);
    // The four menu buttons: home, share, more games, help (tags 0..3).
    void MapMenu(VVMenu* button);

    VVScrollView* scrollView = nullptr;  // the map; a child of this layer

private:
    void addPictures();
    void addDecorations();
    void addLevelButtons();
    void addAvatar();
    void addMenuButtons();
    void arrive();
    void arriveNextLevel();
    void showEndBanner();
    void restoreOffset();
    void tapLevel(int level);
    engine::Node* levelButton(int level) const;
    engine::Node* avatar() const;
};
