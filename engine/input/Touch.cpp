/*
 * Shifts a touch's current point into its previous one as each phase arrives.
 */
#include "engine/input/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, Vec2 location, bool isStart) {
    id_ = id;
    previousLocation_ = isStart ? location : location_;
    location_ = location;
    if (isStart) startLocation_ = location;
}

}  // namespace engine
