/*
 * Moves a node along a smooth curve that passes through a list of points. Each update turns
 * progress into a curve point, adds origin_ and hands the position to stacking_. The By variant
 * differs in taking the node's position at start as origin_, so its points are offsets, and in how
 * it builds its reverse.
 */
#include "engine/action/CardinalSplineActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The list must not be empty, since front() would then be undefined; update checks this before
// calling. A single point is returned for every t.
Vec2 cardinalSplinePoint(const std::vector<Vec2>& points, float tension, float t) {
    const int last = static_cast<int>(points.size()) - 1;
    if (last <= 0) return points.front();
    const float position = t * static_cast<float>(last);
    // Clamped as a float first: converting a huge or NaN float to int is undefined.
    const float whole = std::floor(position);
    // Every segment gets an equal share of t. With 5 points, t = 0.6 gives position 2.4: segment
    // 2, u = 0.4. At t = 1 the position is 4, but segment stays 3 so that segment + 1 is still a
    // valid index, and u becomes 1.
    const int segment = whole >= static_cast<float>(last - 1) ? last - 1
                        : whole > 0                           ? static_cast<int>(whole)
                                                              : 0;
    // Measured from the clamped segment, so an overshooting t extends the first or last piece:
    // with 5 points, t = 1.1 gives segment 3 and u = 1.4.
    const float u = position - static_cast<float>(segment);
    // The outer neighbours do not exist at the two ends of the curve, so the end point itself
    // stands in for them.
    const Vec2 p0 = points[static_cast<std::size_t>(std::max(segment - 1, 0))];
    const Vec2 p1 = points[static_cast<std::size_t>(segment)];
    const Vec2 p2 = points[static_cast<std::size_t>(segment + 1)];
    const Vec2 p3 = points[static_cast<std::size_t>(std::min(segment + 2, last))];
    // Hermite blend with tangents s * (p2 - p0) and s * (p3 - p1): u = 0 gives p1 and u = 1 gives p2.
    const float s = (1 - tension) / 2;
    const float u2 = u * u, u3 = u2 * u;
    // The four weights add up to 1, so shifting all points shifts the curve equally. With tension
    // 0 and u = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
    const float b0 = s * (-u3 + 2 * u2 - u);
    const float b1 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
    const float b2 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
    const float b3 = s * (u3 - u2);
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

CardinalSplineTo::CardinalSplineTo(float duration, const std::vector<Vec2>& points, float tension)
    : points_(points), tension_(tension) {
    initWithDuration(duration);
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension) {
    return autoreleased(new CardinalSplineTo(duration, points, tension));
}
CardinalSplineTo* CardinalSplineTo::clone() const {
    return create(duration_, points_, tension_);
}
CardinalSplineTo* CardinalSplineTo::reverse() const {
    return create(duration_, std::vector<Vec2>(points_.rbegin(), points_.rend()), tension_);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    stacking_.start(*target);
}

void CardinalSplineTo::update(float t) {
    if (target_ && !points_.empty()) {
        stacking_.place(*target_, origin_ + cardinalSplinePoint(points_, tension_, t));
    }
}

CardinalSplineBy::CardinalSplineBy(float duration, const std::vector<Vec2>& points, float tension)
    : CardinalSplineTo(duration, points, tension) {}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
    return autoreleased(new CardinalSplineBy(duration, points, tension));
}
CardinalSplineBy* CardinalSplineBy::clone() const {
    return create(duration_, points_, tension_);
}
CardinalSplineBy* CardinalSplineBy::reverse() const {
    std::vector<Vec2> back;
    back.reserve(points_.size());
    // Offsets are rebased on the last point, where the reverse begins: 0, 10, 30 becomes 0, -20,
    // -30. An empty list skips the loop, so back() is never called on it.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) back.push_back(*it - points_.back());
    return create(duration_, back, tension_);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Read anew at every start, so repeated runs continue from where the node stands.
    origin_ = target->getPosition();
}

}  // namespace engine
