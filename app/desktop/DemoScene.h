// The engine demo shown until the game is built: generated sprites (a small board with a rotating,
// skewed tile), TrueType labels (Latin and Chinese), a button that counts taps, a clipped layer with
// tiles scrolling through it, and a progress bar. All images are made at run time from RGBA pixels.
#pragma once

#include "engine/app/Application.h"

namespace engine {
class Scene;
}

namespace demo {

// Builds the demo scene in the current design resolution.
engine::Scene* createDemoScene();

// An application whose launch runs the demo scene.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
};

}  // namespace demo
