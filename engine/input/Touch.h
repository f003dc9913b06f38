// One touch (the desktop's mouse is one touch): its id and its points in world (design) space.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // Called by the dispatcher's feeders (window backend, headless injection).
    void setTouchInfo(int id, Vec2 location, bool isStart);

private:
    int id_ = 0;
    Vec2 location_, previousLocation_, startLocation_;
};

}  // namespace engine
