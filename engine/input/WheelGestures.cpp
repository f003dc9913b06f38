// Mouse wheel steps as drag and pinch touches (WheelGestures.h).
#include "engine/input/WheelGestures.h"

#include <cmath>

#include "engine/input/TouchFeed.h"

namespace engine {

namespace {
constexpr float kDoneWay = 0.5f;          // a drag's owed way below this is covered at once
constexpr float kDoneFactorLog = 0.002f;  // likewise a pinch's owed factor (as a log)
}  // namespace

void WheelGestures::wheel(Vec2 point, float steps, bool pinch) {
    if (steps == 0 || !std::isfinite(steps)) return;
    const Kind kind = pinch ? Kind::Pinch : Kind::Drag;
    if (kind_ != Kind::None && kind_ != kind) cancel();
    idle_ = 0;
    if (kind_ == Kind::None) {
        kind_ = kind;
        centre_ = point;
        owed_ = 0;
        if (kind == Kind::Drag) {
            touches_.down(kDragId, centre_);
            // Same sign as the way owed below: wheel up pulls the finger towards smaller y. The
            // nudge comes on top of owed_ and is not taken from it.
            const float direction = steps > 0 ? -1.0f : 1.0f;
            centre_.y += direction * kStartNudge;
            touches_.move(kDragId, centre_);
        } else {
            radius_ = kPinchRadius;
            touches_.down(kPinchIdA, centre_ - Vec2(radius_, 0));
            touches_.down(kPinchIdB, centre_ + Vec2(radius_, 0));
        }
    }
    // Steps pile up and opposite ones cancel out. Logs make pinch steps add: two owe 2 * log(1.1),
    // a factor of 1.21.
    if (kind == Kind::Drag)
        owed_ -= steps * kDragPerStep;
    else
        owed_ += steps * std::log(kPinchPerStep);
}

void WheelGestures::update(float dt) {
    if (kind_ == Kind::None) return;
    if (kind_ == Kind::Drag) {
        if (owed_ != 0) {
            // With 120 owed, frames cover 36, then 25.2, and so on. Taking the last bit whole
            // brings owed_ to exactly 0, which the end test below needs.
            const float step = std::fabs(owed_) <= kDoneWay ? owed_ : owed_ * kGlidePerFrame;
            owed_ -= step;
            centre_.y += step;
            touches_.move(kDragId, centre_);
        }
    } else if (owed_ != 0) {
        const float step = std::fabs(owed_) <= kDoneFactorLog ? owed_ : owed_ * kGlidePerFrame;
        owed_ -= step;
        radius_ *= std::exp(step);
        touches_.move(kPinchIdA, centre_ - Vec2(radius_, 0));
        touches_.move(kPinchIdB, centre_ + Vec2(radius_, 0));
    }
    idle_ += dt;
    if (owed_ == 0 && idle_ >= kIdleSeconds) cancel();
}

void WheelGestures::cancel() {
    if (kind_ == Kind::None) return;
    // Cleared before the cancels go out, so a listener that calls back in finds no gesture
    // running. The feed ignores ids that are not down, so cancelling all three suits either kind.
    kind_ = Kind::None;
    owed_ = 0;
    touches_.cancel(kDragId);
    touches_.cancel(kPinchIdA);
    touches_.cancel(kPinchIdB);
}

}  // namespace engine
