/*
 * Keeps the state of a menu item and shows the image that fits it. The base class stores the
 * enabled and selected flags and runs the callback; MenuItemImage extends the flag setters so that
 * each change is followed by updateImagesVisibility(). Its three image pointers refer to children
 * without retaining them, so replacing or removing a child must update them as well.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"
#include "engine/services/Log.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem;
    item->callback_ = std::move(callback);
    item->init();
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item (a scene change)
    // Runs a copy, because the callback may call setCallback() on this item and so destroy the
    // function object that is still executing.
    Callback callback = callback_;
    callback(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    Node* normal = Sprite::create(normalImage);
    if (!normal) return nullptr;
    // Only the normal image is required. If one of the others fails to load, its slot stays null
    // and the normal image is shown for that state.
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return createWithNodes(normal, selected, disabled, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithNodes(Node* normal, Node* selected, Node* disabled,
                                              Callback callback) {
    auto* item = new MenuItemImage;
    if (!item->initWithNodes(normal, selected, disabled, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) return false;
    init();
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts a node into one of the three slots, removing the old one. A node that already has a parent
// counts as null, so the slot ends up empty. One node therefore cannot fill two slots: passed as
// both normal and selected, it is kept only as normal.
void MenuItemImage::replaceImage(Node*& slot, Node* node) {
    // Must come before the parent check: the node already in the slot has this item as its parent
    // and would be rejected and removed.
    if (node == slot) return;
    if (node && node->getParent()) {
        logMessage("a menu item image already has a parent; it is not used");
        node = nullptr;
    }
    if (slot) Node::removeChild(slot, true);
    slot = node;
    if (node) {
        node->setAnchorPoint({0, 0});
        node->setPosition(0, 0);
        addChild(node);
    }
}

void MenuItemImage::setNormalImage(Node* node) {
    replaceImage(normal_, node);
    // Clearing the normal image leaves the last content size, and with it the touch area, in
    // place.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemImage::setSelectedImage(Node* node) {
    replaceImage(selected_, node);
    updateImagesVisibility();
}

void MenuItemImage::setDisabledImage(Node* node) {
    replaceImage(disabled_, node);
    updateImagesVisibility();
}

void MenuItemImage::removeChild(Node* child, bool cleanup) {
    // The slots are cleared before the base class lets go of the child, so no pointer outlives it
    // and a later visibility update cannot touch a freed node.
    for (Node** slot : {&normal_, &selected_, &disabled_}) {
        if (*slot == child) *slot = nullptr;
    }
    Node::removeChild(child, cleanup);
}

void MenuItemImage::removeAllChildrenWithCleanup(bool cleanup) {
    normal_ = selected_ = disabled_ = nullptr;
    Node::removeAllChildrenWithCleanup(cleanup);
}

void MenuItemImage::selected() {
    // The base call sets the flag that updateImagesVisibility() reads, so it has to come first;
    // unselected() and setEnabled() keep the same order.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Starts from the normal node and replaces it only if the state has a node of its own. A disabled
// item never shows the selected node, even while its selected flag is set. A pressed item without
// a selected node keeps showing the normal one.
void MenuItemImage::updateImagesVisibility() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) shown = disabled_;
    if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Node* node : {normal_, selected_, disabled_}) {
        if (node) node->setVisible(node == shown);
    }
}

}  // namespace engine
