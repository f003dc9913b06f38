// WheelGestures: the desktop's mouse wheel as touches, so that a scroll view hears it as it hears
// fingers. A plain wheel step is a one-finger drag at the mouse point (wheel up drags the content
// down, showing what lies above); with the zoom modifier (Ctrl) it is a two-finger pinch centred on
// the mouse point (wheel up spreads the fingers). The fingers glide: each frame they cover a part of
// the way the steps still owe, so the content moves smoothly and a drag lets go slowly (little
// inertia). A gesture ends kIdleSeconds after its last step, and ends by cancelling its fingers, so a
// button under the mouse never fires from the wheel; a scroll view takes a cancel like an end.
//
// A drag's finger first moves by kStartNudge beyond its way, past a scroll view's start threshold
// (whose first step moves nothing), so the content follows the whole way of the steps. Finger ids
// kDragId, kPinchIdA and kPinchIdB stay clear of the mouse's finger 0. Feeds a TouchFeed; main thread only.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class TouchFeed;

class WheelGestures {
public:
    static constexpr int kDragId = 101, kPinchIdA = 102, kPinchIdB = 103;
    static constexpr float kDragPerStep = 120;     // design points of finger way per wheel step
    static constexpr float kPinchPerStep = 1.1f;   // finger distance factor per wheel step
    static constexpr float kPinchRadius = 120;     // half the finger distance when a pinch begins
    static constexpr float kGlidePerFrame = 0.3f;  // part of the owed way covered each frame
    static constexpr float kStartNudge = 16;       // design points
    static constexpr float kIdleSeconds = 0.15f;

    explicit WheelGestures(TouchFeed& touches) : touches_(touches) {}

    // One wheel event at a design point: steps > 0 is the wheel turned away from the user. A step of
    // the other kind than the gesture running ends that gesture first.
    void wheel(Vec2 point, float steps, bool pinch);
    // Once a frame, before the frame runs: glides the fingers and ends an idle gesture.
    void update(float dt);
    // Ends the gesture in progress at once (cancelling its fingers).
    void cancel();
    bool isActive() const { return kind_ != Kind::None; }

private:
    enum class Kind { None, Drag, Pinch };

    TouchFeed& touches_;
    Kind kind_ = Kind::None;
    Vec2 centre_;       // drag: the finger; pinch: the midpoint of the fingers
    float owed_ = 0;    // drag: y way still to go; pinch: log of the distance factor still to go
    float radius_ = 0;  // pinch: half the current finger distance
    float idle_ = 0;    // seconds since the last step
};

}  // namespace engine
