// Shared parts of the shop panels (ShopPanel.h).
#include "Classes/ShopPanel.h"

#include <cstdio>

#include "engine/scene/Layer.h"
#include "framework/vv.h"

namespace shoppanel {

// Builds the layer a shop panel stands on and formats the figures shown there.
engine::Layer* createCover() {
    engine::Layer* content = engine::Layer::create();
    VVMenu* blocker = VVMenu::createWithImage("p1-01.png1");
    // Opacity 0 hides the picture but leaves the node visible, so the button still takes touches.
    blocker->setOpacity(0);
    content->addChild(blocker, 0, 99);
    content->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha)), 0);
    return content;
}

void playClick() {
    VVPlayer::getInstance()->playEffect(kClickSound);
}

std::string number(int value) {
    return std::to_string(value);
}

std::string minutesAndSeconds(int seconds) {
    char text[32];
    // Minutes are not carried into hours: 3725 seconds give "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace shoppanel
