// AppDelegate: the game as an application. Its launch is the game's start-up: the framework
// (vv_init), the audio player's two switches bound to the player record's sound byte (so one setting
// silences effects and music together), 60 frames a second, then the first scene: the main menu, or
// the one the caller names (a level, a screen for designers). Going to the background stops the frame
// loop and the framework's hooks pause the director and the music; coming back starts it again; no
// game state changes either way. On the desktop, Escape and Enter press the running screen's buttons
// (DesktopKeys.h), and closing the window writes the player record at once.
// Depends on PageData, PageMain and the framework. Engine thread only.
#pragma once

#include <functional>

#include "engine/app/Application.h"

class VVScene;

class AppDelegate : public engine::Application {
public:
    using SceneFactory = std::function<VVScene*()>;

    // firstScene makes the first scene; empty: the main menu.
    explicit AppDelegate(SceneFactory firstScene = {});

    // The start-up every launch of the game shares, up to (not including) the first scene.
    static void startGame();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationKeyPressed(engine::Key key) override;
    void applicationWillTerminate() override;

private:
    SceneFactory firstScene_;
};
