// PagePaused: the pause screen, pushed over the level screen (which stands still underneath). A
// snapshot of the level behind a panel with resume (the corner button and CONTINUE), restart, quit,
// the sound switch (its on and off looks, one shown at a time), share and more apps. Restart and quit
// leave the level through the tips screen (restart asks the map to replay it); neither takes a life.
// The sound switch flips the record's soundOn, which silences effects and music together, and saves it.
// Depends on PageData, LevelExit and the framework. Engine thread only.
#pragma once

#include "Classes/PageScene.h"

class VVMenu;

class PagePaused : public PageLayer {
public:
    static constexpr int kResumeTag = 0, kRestartTag = 1, kQuitTag = 2, kSoundOnTag = 3, kShareTag = 4,
                         kMoreAppsTag = 5, kSoundOffTag = 6;
    static constexpr int kPanelTag = 11;
    static constexpr std::uint8_t kSnapshotOpacity = 250;

    static VVScene* createScene();
    bool init() override;
    void onMenuClick(VVMenu* button);

private:
    // Shows the sound button that matches the record's switch.
    void showSoundSwitch();

    engine::Node* panelLayer_ = nullptr;
};
