// Finding and pressing a screen's buttons (ScreenButtons.h).
#include "Classes/ScreenButtons.h"

#include <functional>

#include "framework/vv.h"

namespace {

// Searches a node tree for buttons and presses one by driving its menu item directly. Both
// findButton overloads pass a match test to findFirst, which stops at the first hit, while
// pressableButtons gathers every hit. Both walks and pressButton rely on isPressable.
VVMenu* findFirst(engine::Node* node, const std::function<bool(const VVMenu&)>& wanted) {
    if (!node) return nullptr;
    // A match that cannot be pressed does not end the search, so a hidden button does not mask a
    // shown one of the same name further on.
    if (auto* button = dynamic_cast<VVMenu*>(node); button && wanted(*button) && isPressable(button)) {
        return button;
    }
    for (engine::Node* child : node->getChildren()) {
        if (VVMenu* found = findFirst(child, wanted)) return found;
    }
    return nullptr;
}

void collectPressable(engine::Node* node, std::vector<VVMenu*>& found) {
    if (auto* button = dynamic_cast<VVMenu*>(node); button && isPressable(button)) found.push_back(button);
    for (engine::Node* child : node->getChildren()) collectPressable(child, found);
}

}  // namespace

VVMenu* findButton(engine::Node* root, const std::string& imageName) {
    return findFirst(root, [&imageName](const VVMenu& button) { return button.getName() == imageName; });
}

VVMenu* findButton(engine::Node* root, int tag) {
    return findFirst(root, [tag](const VVMenu& button) { return button.getTag() == tag; });
}

std::vector<VVMenu*> pressableButtons(engine::Node* root) {
    std::vector<VVMenu*> found;
    if (root) collectPressable(root, found);
    return found;
}

bool isPressable(const VVMenu* button) {
    if (!button || !button->isRunning() || !button->isEnabled()) return false;
    const VVMenuItem* item = button->getItem();
    if (!item || !item->isEnabled()) return false;
    // Starts at the button itself, so one hidden node anywhere from it up to the root is enough to
    // refuse.
    for (const engine::Node* node = button; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool pressButton(VVMenu* button) {
    // Also covers null, so the result of a findButton that found nothing can be passed straight
    // in.
    if (!isPressable(button)) return false;
    engine::RefPtr<VVMenu> kept(button);  // its callback may take it off the stage
    VVMenuItem* item = button->getItem();
    item->selected();
    item->unselected();
    item->activate();
    return true;
}
