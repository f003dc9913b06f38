/*
 * Connects one touch listener to the menu's children. initWithArray() adds the items and registers
 * the listener; the touch handlers then share tracking_ and selectedItem_ as the state of the
 * current touch. tracking_ stays true from an accepted press until its end or cancel, while
 * selectedItem_ may become null in between.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    // A null item gives an empty menu, not a vector holding a null.
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu;
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Size design = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(design);
    // With the anchor ignored, this places the bottom-left corner at the centre: in an 800 by 600
    // design the menu's origin is (400, 300), so an item at (0, 0) appears mid-screen.
    setPosition(design.width / 2, design.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listener_ = listener;
    return true;
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // Walks the children from last to first, so of two overlapping items the later one in the list
    // wins. Children that are not menu items are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        if (Rect(Vec2(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one touch is tracked a second finger is refused, since there is only one
    // selectedItem_.
    if (tracking_ || !enabled_ || !isVisible()) return false;
    // The hit test looks only at an item's own flags, so hidden ancestors have to be ruled out
    // here.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    MenuItem* under = getItemForTouch(touch);
    // Moves within the same item stop here, so selected() and unselected() run only on a change.
    // Off all items the selection is null but tracking goes on, so sliding back selects again.
    if (under == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = under;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!tracking_) return;
    // The touch state is cleared before the callback runs, so code called from it finds the menu
    // idle and ready for a new touch.
    tracking_ = false;
    RefPtr<Menu> keepMenu(this);  // activation may take the menu off the stage
    RefPtr<MenuItem> item(selectedItem_);
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // selectedItem_ does not retain the item, so it is cleared before the child may be freed.
    // Tracking ends too, and the rest of that touch is ignored.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Node::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Leaving the stage in mid-touch would leave an item selected and tracking_ set, and the menu
    // would then refuse later touches. Overrides of onTouchCancelled() must accept the null
    // arguments passed here.
    if (tracking_) onTouchCancelled(nullptr, nullptr);
    Node::onExit();
}

}  // namespace engine
