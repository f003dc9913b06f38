// QQ::Menu: puts a text label on a button so that it shows in all three of the button's states
// (normal, pressed, disabled): the label itself goes on the normal image and a copy of it on each of the
// other two, at the centre of the button plus an offset. The offset can come from a correction entry of
// "vvfont.ini" (how far that entry moves the label). Used for prices and counts on buttons.
//
// One instance for the process (getInstance); callers set `target` to the button, then call addLabel.
// Labels must be bitmap-font labels (the copies are made from the label's font file). Depends on the
// framework's labels and buttons. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class VVLabel;
class VVMenu;

namespace QQ {

class Menu : public engine::Ref {
public:
    static Menu* getInstance();

    // The label (moved out of its parent) on the target's normal image, copies on its pressed and
    // disabled images, each at the button's half content size plus offset. Nothing without a target.
    void addLabel(VVLabel* label, engine::Vec2 offset);
    // The correction styleKey applied to the label first; the offset is how far it moved the label.
    void addLabel(VVLabel* label, const std::string& styleKey);

    VVMenu* target = nullptr;  // the button to label; not owned, set by the caller before addLabel

    bool init() { return true; }
};

}  // namespace QQ
