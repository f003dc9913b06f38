// A menu: a node holding menu items that it drives from touches, one touch at a time.
//
// Touch began on an enabled, visible item (topmost first) selects it and claims the touch (the
// listener swallows it and has scene-graph priority, so the menu drawn on top hears first); moving
// off the item unselects it, moving onto an item selects that one; lifting the finger on a selected
// item unselects and then activates it; a cancelled touch only unselects. A menu that is disabled,
// invisible or under an invisible parent declines touches. Like a layer it covers the design area,
// positioned by its bottom-left corner at the design centre; items are placed in its space.
#pragma once

#include <vector>

#include "engine/input/EventListener.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    Menu() = default;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under the finger while a touch is tracked, else null.
    MenuItem* getSelectedItem() const { return selectedItem_; }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

    // The topmost enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(const Touch* touch) const;

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

private:
    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr;                // a child, so kept alive by the menu
    EventListenerTouchOneByOne* listener_ = nullptr;  // owned by the event dispatcher
};

}  // namespace engine
