// The framework demo shown until the game's screens are built: a level screen and a pause screen made
// only of framework widgets on the real built resources. The level screen has the background, the HUD
// (score card with two stars and a "fnt32" score, the moves badge with a "fnt64" count, the props
// bar) and a 7 x 7 board of pieces, all png1 images placed by the layout gate; its pause button pushes
// the pause screen, which slides in from the left; the pause screen's CONTINUE and close buttons pop
// it again, so it slides out. Every button plays the click sound and has the press effect.
//
// Needs the resource root set to the built resource folder before launch (ResourceFolder.h).
#pragma once

#include "engine/app/Application.h"

class VVScene;

namespace demo {

VVScene* createDemoLevelScene();
VVScene* createDemoPauseScene();

// Launch: the gate's loaders and resource scan, design mode 0 (720 x 1280), sound on, the level screen.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
};

}  // namespace demo
