// VVMenuItem: the one item of a VVMenu button. It adds the press effect (the pressed image grows and
// shifts while the finger is down, and the normal image springs back when it lifts), selected and
// unselected callbacks, and the newest-scene rule: a button fires only in the scene the framework put
// on stage last (vv_getNewestSceneForMenu), so buttons of a scene that is leaving or covered are dead.
//
// Its three nodes (normal, selected, disabled) sit at the item's centre, anchored at theirs; the item
// is as large as the largest of them. The effect settings are the parent VVMenu's. Depends on the
// engine's image menu item and actions, and the scene functions. Engine thread only.
#pragma once

#include <functional>

#include "engine/scene/MenuItem.h"

class VVMenu;

// The tag of the press effect's actions on the item's nodes.
inline constexpr int VV_MENU_EFFECT_ACTION_TAG = static_cast<int>(0xC0C05002u);

class VVMenuItem : public engine::MenuItemImage {
public:
    using MenuCallback = std::function<void(VVMenu*)>;

    // The three nodes (selected and disabled may be null), no activation callback; null without a
    // normal node. Autoreleased.
    static VVMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled);

    // The engine's selection, the selected callback, then the press effect on the selected node.
    void selected() override;
    // The engine's unselection, the unselected callback, then the spring back of the normal node.
    void unselected() override;
    // Fires (the engine's activation: the callback of VVMenu::setMenuCallback) only when the newest
    // scene is this item's scene; a null newest scene becomes this item's scene first.
    void activate() override;

    // Content size = the largest width and height of the three nodes, each placed at the centre.
    void updateMenuItemContentSize();

    void setSelectedCallback(MenuCallback callback) { selectedCallback_ = std::move(callback); }
    void setUnselectedCallback(MenuCallback callback) { unselectedCallback_ = std::move(callback); }
    // The button this item belongs to (its parent), or null.
    VVMenu* getMenu() const;

protected:
    ~VVMenuItem() override = default;

private:
    // Whether the press effect runs: the item is enabled and its button has the effect on.
    bool effectRuns(const VVMenu* menu) const;

    MenuCallback selectedCallback_;
    MenuCallback unselectedCallback_;
};
