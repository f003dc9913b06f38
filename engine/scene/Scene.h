// The root of a screen's scene graph. It covers the design area: content size = the director's design
// resolution, anchor in the centre, positioned by its bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
