// VVMenu: the framework's button, a menu holding exactly one VVMenuItem. Made from three images (png1
// names place the button where the designer drew it), three ready nodes, or three labels (a label
// button, whose text can be changed). It starts at the centre of the visible area, anchored at its own
// centre, as large as its item.
//
// Press effect (VVMenuItem.h): by default the pressed image grows to 120 % and shifts by (4, -4) in
// 0.15 s, and springs back the same way. Callbacks take the button that fired.
//
// Inside a scroll view (any ancestor node implementing VVMenuScrollHost, looked up when the button
// first enters the stage): a touch outside a clipping scroll view's rectangle misses the button, and
// a drag farther than 60 units from where it began is handed to the scroll view's touch listener
// (vv_eventChangeOwner), which cancels the press and lets the view scroll. The scroll view is used
// only while it is still an ancestor, so a button moved elsewhere never reaches a scroll view that is
// gone. Depends on the engine's menu, the layout gate and the screen metrics. Engine thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/scene/Menu.h"
#include "framework/scene/VVMenuItem.h"
#include "framework/scene/VVRectHintSlot.h"

class VVMenuScrollHost;

class VVMenu : public engine::Menu {
public:
    // [SECTION] Creation (autoreleased, never null)
    // Sprites of the sprite frames (GBK names, their sheets loaded on demand); an empty selected or
    // disabled name takes another sprite of the normal frame. A name ending in '1' places the button by
    // the gate. A frame that does not exist gives an empty sprite in its place (the engine logs it).
    // The button's node name is the normal image's name, so tools and tests can find it.
    static VVMenu* createWithImage(const std::string& normal, const std::string& selected = "",
                                   const std::string& disabled = "");
    // Selected and disabled may be null; a null normal node gives an empty sprite in its place.
    static VVMenu* createWithNode(engine::Node* normal, engine::Node* selected, engine::Node* disabled);
    // Label buttons: three left-aligned labels, the disabled one grey (127, 127, 127).
    static VVMenu* createWithBMFont(const std::string& fontFile, const std::string& text);
    static VVMenu* createWithSystemFont(const std::string& text, float fontSize, const std::string& fontName,
                                        engine::Size dimensions = {},
                                        engine::TextHAlignment hAlign = engine::TextHAlignment::Left,
                                        engine::TextVAlignment vAlign = engine::TextVAlignment::Top);

    VVMenu() = default;
    // The one item made of the nodes, the button sized to it and centred in the visible area. True.
    bool initWithNode(engine::Node* normal, engine::Node* selected, engine::Node* disabled);
    // initWithNode with three labels; the button is then a label button.
    bool initWithLabel(engine::Node* normal, engine::Node* selected, engine::Node* disabled);

    // [SECTION] Callbacks and state
    void setMenuCallback(std::function<void(VVMenu*)> callback);
    void setSelectedCallback(VVMenuItem::MenuCallback callback);
    void setUnselectedCallback(VVMenuItem::MenuCallback callback);
    // The button's and its item's enabled state (a disabled item shows its disabled node).
    void setEnabled(bool enabled);
    VVMenuItem* getItem() const { return item_; }
    engine::Node* getNormalNode() const;
    engine::Node* getSelectedNode() const;
    engine::Node* getDisabledNode() const;

    // [SECTION] Press effect
    void setEffectEnable(bool enabled) { effectEnabled_ = enabled; }
    bool isEffectEnable() const { return effectEnabled_; }
    void setEffectScale(float scale) { effectScale_ = scale; }
    float getEffectScale() const { return effectScale_; }
    void setEffectOffset(engine::Vec2 offset) { effectOffset_ = offset; }
    engine::Vec2 getEffectOffset() const { return effectOffset_; }
    void setEffectDuration(float seconds) { effectDuration_ = seconds; }
    float getEffectDuration() const { return effectDuration_; }

    // [SECTION] Label buttons
    bool isLabel() const { return label_; }
    // Label buttons: the text (GBK or wide) of all three labels, then updateContentSize. Image buttons
    // ignore them.
    void setString(const std::string& text);
    void setWString(const std::wstring& text);
    // Label buttons: the normal label's text; image buttons: empty.
    std::string getString() const;
    std::wstring getWString() const;
    // The item sized to its nodes, the button to its item, the item at the button's centre.
    void updateContentSize();

    // Debug hints naming the creator's source line (none on this platform); level < 0 removes it.
    void assignStackLevel(int level) { rectHint_.assignStackLevel("VVMenu", this, level + 1); }
    void assignFileLine(const std::string& file, int line) {
        rectHint_.assignFileLine("VVMenu", this, file, line);
    }

    void onEnter() override;

protected:
    ~VVMenu() override = default;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

private:
    // The remembered scroll view's node while it is still an ancestor, else null.
    const engine::Node* enclosingScrollNode() const;
    bool clipsTouch(const engine::Node* scrollNode, engine::Vec2 pointInScroll) const;

    VVMenuItem* item_ = nullptr;  // the only child
    bool label_ = false;
    engine::Vec2 effectOffset_{4, -4};
    float effectScale_ = 1.2f;
    bool effectEnabled_ = true;
    float effectDuration_ = 0.15f;
    // The nearest scroll view ancestor found at the first entry (not owned; compared, never followed
    // until found again among the ancestors).
    const engine::Node* scrollNode_ = nullptr;
    bool scrollLookedUp_ = false;
    engine::Vec2 touchStart_;  // where the touch began, in the scroll view's space
    VVRectHintSlot rectHint_;
};
