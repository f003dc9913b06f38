// Curved paths: a cardinal spline through a list of points (Catmull-Rom when tension is 0; tension 1
// gives straight segments). Progress is split evenly between the segments, so each segment takes the
// same time whatever its length. CardinalSplineTo follows absolute points; CardinalSplineBy follows
// points taken relative to where the target starts. Without points nothing moves; with one point the
// target jumps there. Both combine with other position actions (see PositionStacking.h).
#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/action/PositionStacking.h"
#include "engine/base/Geometry.h"

namespace engine {

// The spline's point at progress t (0 = first point, 1 = last, both exact); t outside [0, 1]
// extrapolates the end segments. Needs at least one point.
Vec2 cardinalSplinePoint(const std::vector<Vec2>& points, float tension, float t);

class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;  // the same points backwards
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return points_; }

protected:
    CardinalSplineTo(float duration, const std::vector<Vec2>& points, float tension);

    std::vector<Vec2> points_;
    float tension_;
    Vec2 origin_;  // added to every point: zero here, the start position for CardinalSplineBy
    PositionStacking stacking_;
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    CardinalSplineBy* clone() const override;
    // Back along the same path from its end: the points reversed, relative to the last one.
    CardinalSplineBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    CardinalSplineBy(float duration, const std::vector<Vec2>& points, float tension);
};

}  // namespace engine
