// The privacy-policy button (VVMenuAndroidPrivacyPolicy.h).
#include "Classes/vvos/VVMenuAndroidPrivacyPolicy.h"

#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "framework/vv.h"

// Builds a one-item menu whose tap goes through OnPrivacyPolicy to the privacy page.
VVMenuAndroidPrivacyPolicy* VVMenuAndroidPrivacyPolicy::Create(engine::Node* layer, float x, float y) {
    auto* menu = new VVMenuAndroidPrivacyPolicy;
    menu->autorelease();
    engine::Sprite* normal = engine::Sprite::create(kPicture);
    engine::Sprite* selected = engine::Sprite::create(kPicture);
    if (selected) selected->setPosition(selected->getPosition() + engine::Vec2(4, -4));
    // The callback holds a plain pointer to the menu, so the item must not outlive it.
    engine::MenuItemImage* item = engine::MenuItemImage::createWithNodes(
        normal, selected, nullptr, [menu](engine::Ref* sender) { menu->OnPrivacyPolicy(sender); });
    menu->initWithArray({item});
    // The layer's reference keeps the autoreleased menu alive once the pool drains.
    layer->addChild(menu, kZOrder);
    menu->setPosition(vv_vsAt(x, y));
    return menu;
}

void VVMenuAndroidPrivacyPolicy::OnPrivacyPolicy(engine::Ref*) {
    vv_show_privacypolicy();
}
