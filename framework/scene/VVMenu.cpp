// VVMenu: creation, label text, press-effect settings and the drag hand-over; see VVMenu.h.
#include "framework/scene/VVMenu.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "framework/scene/EventOwner.h"
#include "framework/scene/VVLabel.h"
#include "framework/scene/VVMenuScrollHost.h"
#include "framework/util/Gate.h"
#include "framework/util/GateSheets.h"
#include "framework/util/ScreenMetrics.h"
#include "framework/util/TextEncoding.h"

using engine::Node;
using engine::Vec2;

namespace {

// A drag farther than this from where it began (squared, in the scroll view's space) goes to the view.
constexpr float kHandOverDistanceSquared = 60.0f * 60.0f;
const engine::Color3B kDisabledLabelColour{127, 127, 127};

// The sprite of a png1 or frame name (its sheet loaded first); an empty sprite when there is none.
Node* frameSprite(const std::string& name) {
    // The sheet must be in before the frame is asked for. The gate takes the name as given, the
    // frame lookup its UTF-8 form.
    vv_gateCompilePlistForPng1(name);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(vv_gbkToUtf8(name));
    return sprite ? sprite : engine::Sprite::create();
}

bool isPng1Name(const std::string& name) {
    return !name.empty() && name.back() == '1';
}

template <typename MakeLabel>
VVMenu* createLabelButton(MakeLabel makeLabel) {
    // makeLabel runs once per state, because the three nodes change separately: the grey here must
    // not reach the other two. The result is used without a null test, which relies on VVLabel's
    // factories never returning null.
    VVLabel* disabled = makeLabel();
    disabled->setColor(kDisabledLabelColour);
    auto* menu = new VVMenu;
    menu->autorelease();
    menu->initWithLabel(makeLabel(), makeLabel(), disabled);
    return menu;
}

}  // namespace

// [SECTION] Creation

VVMenu* VVMenu::createWithImage(const std::string& normal, const std::string& selected,
                                const std::string& disabled) {
    Node* normalNode = frameSprite(normal);
    // A state that falls back to the normal name still gets its own sprite, so the press effect
    // can move and scale the pressed image without touching the normal one.
    Node* selectedNode = frameSprite(selected.empty() ? normal : selected);
    Node* disabledNode = frameSprite(disabled.empty() ? normal : disabled);
    auto* menu = new VVMenu;
    menu->autorelease();
    menu->initWithNode(normalNode, selectedNode, disabledNode);
    menu->assignStackLevel(1);
    menu->setName(normal);
    // This has to follow initWithNode, which puts the button at the centre of the visible area and
    // would overwrite the gate's position.
    if (isPng1Name(normal)) menu->setPosition(vv_gateGetPositionOfPng1InScreen(normal));
    return menu;
}

VVMenu* VVMenu::createWithNode(Node* normal, Node* selected, Node* disabled) {
    auto* menu = new VVMenu;
    menu->autorelease();
    menu->initWithNode(normal, selected, disabled);
    menu->assignStackLevel(1);
    return menu;
}

VVMenu* VVMenu::createWithBMFont(const std::string& fontFile, const std::string& text) {
    VVMenu* menu = createLabelButton([&] { return VVLabel::createWithBMFont(fontFile, text); });
    menu->assignStackLevel(1);
    return menu;
}

VVMenu* VVMenu::createWithSystemFont(const std::string& text, float fontSize, const std::string& fontName,
                                     engine::Size dimensions, engine::TextHAlignment hAlign,
                                     engine::TextVAlignment vAlign) {
    VVMenu* menu = createLabelButton(
        [&] { return VVLabel::createWithSystemFont(text, fontSize, fontName, dimensions, hAlign, vAlign); });
    menu->assignStackLevel(1);
    return menu;
}

// Builds the button in a fixed order: the item first, then the menu around it, then size, anchor
// and position. The other methods use item_ without a null test, so this must have run before any
// of them is called.
bool VVMenu::initWithNode(Node* normal, Node* selected, Node* disabled) {
    item_ = VVMenuItem::create(normal ? normal : engine::Sprite::create(), selected, disabled);
    item_->updateMenuItemContentSize();
    item_->setAnchorPoint({0.5f, 0.5f});
    item_->setIgnoreAnchorPointForPosition(false);
    initWithArray({item_});
    updateContentSize();
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);
    // The engine's menu starts at the design centre; a button starts at the visible centre.
    setPosition(vv_vsAt(0.5f, 0.5f));
    // Cleared here and set again by initWithLabel after this call returns, so the flag tells which
    // of the two ran last.
    label_ = false;
    return true;
}

bool VVMenu::initWithLabel(Node* normal, Node* selected, Node* disabled) {
    initWithNode(normal, selected, disabled);
    label_ = true;
    return true;
}

// [SECTION] Callbacks and state

void VVMenu::setMenuCallback(std::function<void(VVMenu*)> callback) {
    // The item reports itself as the sender, and the wrapper turns that into the owning button. An
    // empty callback is accepted: the wrapper is still installed and does nothing.
    item_->setCallback([callback = std::move(callback)](engine::Ref* sender) {
        if (callback) callback(static_cast<VVMenuItem*>(sender)->getMenu());
    });
}

// Handed to the item unwrapped. The item calls it with its button, before it looks at the effect
// settings.
void VVMenu::setSelectedCallback(VVMenuItem::MenuCallback callback) {
    item_->setSelectedCallback(std::move(callback));
}

void VVMenu::setUnselectedCallback(VVMenuItem::MenuCallback callback) {
    item_->setUnselectedCallback(std::move(callback));
}

void VVMenu::setEnabled(bool enabled) {
    // Both levels are switched together: the menu's state and the item's, which the press effect
    // also checks.
    engine::Menu::setEnabled(enabled);
    item_->setEnabled(enabled);
}

Node* VVMenu::getNormalNode() const {
    return item_->getNormalImage();
}

Node* VVMenu::getSelectedNode() const {
    return item_->getSelectedImage();
}

Node* VVMenu::getDisabledNode() const {
    return item_->getDisabledImage();
}

// [SECTION] Label buttons

void VVMenu::setString(const std::string& text) {
    if (!label_) return;
    // Nodes that are missing or are not a VVLabel are passed over, since initWithLabel accepts
    // nodes of other kinds.
    for (Node* node : {getNormalNode(), getSelectedNode(), getDisabledNode()}) {
        if (auto* label = dynamic_cast<VVLabel*>(node)) label->setString(text);
    }
    // New text can change the labels' sizes, so the item and the button are measured again and the
    // images recentred.
    updateContentSize();
}

void VVMenu::setWString(const std::wstring& text) {
    if (!label_) return;
    for (Node* node : {getNormalNode(), getSelectedNode(), getDisabledNode()}) {
        if (auto* label = dynamic_cast<VVLabel*>(node)) label->setWString(text);
    }
    updateContentSize();
}

std::string VVMenu::getString() const {
    // The normal label stands for all three, as the setters give them the same text. A normal node
    // that is not a VVLabel also yields an empty string.
    const auto* label = label_ ? dynamic_cast<const VVLabel*>(getNormalNode()) : nullptr;
    return label ? label->getString() : std::string();
}

std::wstring VVMenu::getWString() const {
    const auto* label = label_ ? dynamic_cast<const VVLabel*>(getNormalNode()) : nullptr;
    return label ? label->getWString() : std::wstring();
}

void VVMenu::updateContentSize() {
    // The item must be measured first, because the button copies its size. With a largest image of
    // 100 x 40 the button becomes 100 x 40 and the item sits at (50, 20).
    item_->updateMenuItemContentSize();
    const engine::Size size = item_->getContentSize();
    setContentSize(size);
    item_->setPosition(size.width / 2, size.height / 2);
}

// [SECTION] Inside a scroll view

void VVMenu::onEnter() {
    engine::Menu::onEnter();
    if (scrollLookedUp_) return;
    // Set before the search, so a search that finds nothing is not repeated at later entries
    // either.
    scrollLookedUp_ = true;
    // Walks upwards from the parent and stops at the first host, so with nested scroll views the
    // innermost one is used.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (dynamic_cast<const VVMenuScrollHost*>(node)) {
            scrollNode_ = node;
            break;
        }
    }
}

const Node* VVMenu::enclosingScrollNode() const {
    if (!scrollNode_) return nullptr;
    // Climbs the current parents and compares addresses only; the node returned comes from this
    // walk, so it is an ancestor at the time of the call.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (node == scrollNode_) return node;
    }
    return nullptr;
}

bool VVMenu::clipsTouch(const Node* scrollNode, Vec2 pointInScroll) const {
    // The clipping flag belongs to the host interface, not to Node, hence the cast.
    const auto* host = dynamic_cast<const VVMenuScrollHost*>(scrollNode);
    if (!host || !host->isClippingToBounds()) return false;
    const engine::Size size = scrollNode->getContentSize();
    // Points on the border count as inside: in a 200 x 100 view, (200, 50) reaches the button and
    // (201, 50) does not.
    return pointInScroll.x < 0 || pointInScroll.x > size.width || pointInScroll.y < 0 ||
           pointInScroll.y > size.height;
}

bool VVMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const Node* scrollNode = enclosingScrollNode();
    const Vec2 pointInScroll = scrollNode ? scrollNode->convertToNodeSpace(touch->getLocation()) : Vec2();
    // Tested before the engine sees the touch, so a button scrolled out of the view's rectangle is
    // not pressed.
    if (scrollNode && clipsTouch(scrollNode, pointInScroll)) return false;
    if (!engine::Menu::onTouchBegan(touch, event)) return false;
    // Stored only for a touch the menu accepted. onTouchMoved measures the drag from this point,
    // in the same space.
    touchStart_ = pointInScroll;
    return true;
}

void VVMenu::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<VVMenu> keep(this);  // the item's callbacks may take the button off the stage
    engine::Menu::onTouchMoved(touch, event);
    // Looked up again after the engine's handling, because a callback run there may have moved the
    // button out of the scroll view.
    const Node* scrollNode = enclosingScrollNode();
    if (!scrollNode) return;
    // Comparing squares avoids a square root. A drag of (36, 48) gives 1296 + 2304 = 3600 and
    // stays with the button; (40, 48) gives 3904 and is handed over.
    const Vec2 d = scrollNode->convertToNodeSpace(touch->getLocation()) - touchStart_;
    if (d.x * d.x + d.y * d.y <= kHandOverDistanceSquared) return;
    engine::EventListenerTouchOneByOne* mine = vv_eventGetSceneGraphPriorityOneByOneListener(this);
    engine::EventListenerTouchOneByOne* theirs = vv_eventGetSceneGraphPriorityOneByOneListener(scrollNode);
    // The touch changes hands only when both nodes have a listener; otherwise the button keeps it.
    if (mine && theirs) vv_eventChangeOwner(theirs, touch, mine);
}
