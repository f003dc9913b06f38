// Lets position actions combine with each other and with outside moves: the action's own path is
// shifted by whatever else moved the target since the action last set the position, instead of
// overwriting it. Two MoveBy actions running together therefore add up, and a node dragged during a move
// keeps the drag. Used by the move, jump and spline actions.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class PositionStacking {
public:
    void start(const Node& target) {
        shift_ = Vec2();
        lastSet_ = target.getPosition();
    }
    // Places the target at `pathPoint` plus the outside moves collected so far.
    void place(Node& target, Vec2 pathPoint) {
        shift_ += target.getPosition() - lastSet_;
        target.setPosition(pathPoint + shift_);
        // Read back: a node that clamps its position must not turn the clamp into drift.
        lastSet_ = target.getPosition();
    }

private:
    Vec2 shift_, lastSet_;
};

}  // namespace engine
