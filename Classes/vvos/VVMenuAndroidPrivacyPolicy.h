// The privacy-policy button of the main menu: one image item (the picture "vvprivacy.png" of the
// resources) whose pressed look is the same picture moved by (4, -4), as every button's press effect,
// on top of everything else of its layer; a tap opens the privacy page (vv_show_privacypolicy).
// Depends on the engine's menu and the framework's screen metrics. Engine thread only.
#pragma once

#include "engine/scene/Menu.h"

class VVMenuAndroidPrivacyPolicy : public engine::Menu {
public:
    static constexpr int kZOrder = 999999999;
    static constexpr const char* kPicture = "vvprivacy.png";

    // Puts the button on layer at the visible-area point (x, y) (fractions of the visible width and
    // height); returns it (owned by layer).
    static VVMenuAndroidPrivacyPolicy* Create(engine::Node* layer, float x, float y);
    void OnPrivacyPolicy(engine::Ref* sender);
};
