// Menu items: a node that a Menu selects while a finger is on it and activates when the finger lifts
// on it. MenuItem is the base with the callbacks a button overrides (selected, unselected, activate)
// and the enabled flag; MenuItemImage shows one of three nodes: normal, selected (while pressed) or
// disabled (while not enabled; the normal node when it has none).
//
// The three nodes are children of the item, anchored at their bottom-left corner at the item's
// origin; the item's content size is the normal node's. Items cascade colour and opacity.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    MenuItem() = default;
    bool init() override;

    // Called by the menu when a touch comes down on the item or moves back onto it.
    virtual void selected();
    // Called when the touch leaves the item, ends or is cancelled.
    virtual void unselected();
    // Called after unselected() when the touch ends on the item: runs the callback if enabled.
    virtual void activate();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

private:
    bool enabled_ = true;
    bool selected_ = false;
    Callback callback_;
};

class MenuItemImage : public MenuItem {
public:
    // Nodes from image files (an empty name: no node for that state); null when the normal image
    // cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage = "", Callback callback = {});
    // Any nodes; the selected and disabled ones may be null.
    static MenuItemImage* createWithNodes(Node* normal, Node* selected, Node* disabled,
                                          Callback callback = {});
    MenuItemImage() = default;
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* node);
    void setSelectedImage(Node* node);
    void setDisabledImage(Node* node);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    void replaceImage(Node*& slot, Node* node);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children of this item (retained as children)
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
