// VVMenuItem: press effect, callbacks and the newest-scene rule; see VVMenuItem.h.
#include "framework/scene/VVMenuItem.h"

#include <algorithm>

#include "engine/action/CompositeActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/ScaleRotateSkewActions.h"
#include "engine/scene/Scene.h"
#include "framework/scene/SceneFunctions.h"
#include "framework/scene/VVMenu.h"

using engine::Node;
using engine::Vec2;

namespace {

// Only actions with the effect's tag are stopped, so other actions on the node keep running. A
// null node is accepted.
void stopEffect(Node* node) {
    if (node) node->stopAllActionsByTag(VV_MENU_EFFECT_ACTION_TAG);
}

// Scale to `scale` and move to `position` together over `duration`, tagged as the press effect.
void runEffect(Node* node, float scale, Vec2 position, float duration) {
    engine::Action* action = engine::Spawn::create(engine::ScaleTo::create(duration, scale),
                                                   engine::MoveTo::create(duration, position));
    action->setTag(VV_MENU_EFFECT_ACTION_TAG);
    node->runAction(action);
}

}  // namespace

VVMenuItem* VVMenuItem::create(Node* normal, Node* selected, Node* disabled) {
    auto* item = new VVMenuItem;
    if (!item->initWithNodes(normal, selected, disabled, {})) {
        // The item is not autoreleased yet, so this gives up the reference that new created.
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// Null while the item has no parent or its parent is another kind of menu; the callbacks then
// receive null and no effect runs.
VVMenu* VVMenuItem::getMenu() const {
    return dynamic_cast<VVMenu*>(getParent());
}

bool VVMenuItem::effectRuns(const VVMenu* menu) const {
    return isEnabled() && menu && menu->isEffectEnable();
}

void VVMenuItem::selected() {
    engine::MenuItemImage::selected();
    VVMenu* menu = getMenu();
    // Called before the effect settings are read, so changes the callback makes to them apply to
    // this press.
    if (selectedCallback_) selectedCallback_(menu);
    Node* normal = getNormalImage();
    Node* pressed = getSelectedImage();
    if (!effectRuns(menu) || !normal || !pressed) return;
    stopEffect(normal);
    stopEffect(pressed);
    // The pressed image takes over from wherever the normal one stands, so a press during the
    // spring-back continues without a jump. In a 100 x 40 item with the default settings it then
    // heads for (54, 16) at scale 1.2.
    pressed->setPosition(normal->getPosition());
    pressed->setScale(normal->getScaleX(), normal->getScaleY());
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    runEffect(pressed, menu->getEffectScale(), centre + menu->getEffectOffset(), menu->getEffectDuration());
}

void VVMenuItem::unselected() {
    engine::MenuItemImage::unselected();
    VVMenu* menu = getMenu();
    if (unselectedCallback_) unselectedCallback_(menu);
    Node* normal = getNormalImage();
    Node* pressed = getSelectedImage();
    if (!effectRuns(menu) || !normal || !pressed) return;
    stopEffect(normal);
    stopEffect(pressed);
    // The mirror of selected(): a quick release starts from the pressed image's half-grown state.
    // The normal image ends at the item's centre at scale 1.
    normal->setPosition(pressed->getPosition());
    normal->setScale(pressed->getScaleX(), pressed->getScaleY());
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    runEffect(normal, 1.0f, centre, menu->getEffectDuration());
}

void VVMenuItem::activate() {
    engine::Scene* scene = getScene();
    engine::Scene* newest = vv_getNewestSceneForMenu();
    // An item outside the recorded newest scene ignores the activation. When none is recorded, the
    // item's own scene becomes the newest and the activation goes through.
    if (newest && newest != scene) return;
    if (!newest) vv_setNewestSceneForMenu(scene);
    engine::MenuItemImage::activate();
}

void VVMenuItem::updateMenuItemContentSize() {
    if (getChildrenCount() == 0) return;
    engine::Size size;
    for (Node* node : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
        if (!node) continue;
        // Width and height are maximised separately: images of 100 x 40 and 90 x 60 give an item
        // of 100 x 60.
        size.width = std::max(size.width, node->getContentSize().width);
        size.height = std::max(size.height, node->getContentSize().height);
    }
    setContentSize(size);
    for (Node* node : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
        if (!node) continue;
        // Centre anchors make images of different sizes share one middle and let the press effect
        // grow evenly around it.
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(size.width / 2, size.height / 2);
    }
}
