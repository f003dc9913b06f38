// The root of a screen's scene graph. It covers the design area: content size = the director's design
// resolution, anchor in the centre, positioned by its bottom-left corner. Transition scenes (which bring
// another scene in) are subclasses that answer isTransitionScene() with true; the director then leaves
// the exit and entry calls of the scenes involved to them.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    virtual bool isTransitionScene() const { return false; }
};

}  // namespace engine
