// QQ::Menu: puts a text label on a button so that it shows in all three states of the button (normal,
// pressed, disabled): the label itself goes on the normal image, copies of it on the other two. The
// screens use it for level numbers on map buttons, booster counts and prices. One process-wide
// instance; callers set `target` before calling addLabel. Depends on VVMenu and VVLabel. Engine thread
// only.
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

    // The label on the normal image and copies on the pressed and disabled ones, each at the button's
    // half content size plus offset. Nothing without a target or a label; a missing state image gets no
    // copy.
    void addLabel(VVLabel* label, engine::Vec2 offset);
    // The named correction of "vvfont.ini" applied to the label first; the offset is how far it moved
    // the label.
    void addLabel(VVLabel* label, const std::string& styleKey);

    VVMenu* target = nullptr;  // the button the next addLabel decorates (not owned)

    bool init() { return true; }
};

}  // namespace QQ
