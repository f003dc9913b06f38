// Straight moves: MoveTo (absolute) and MoveBy (relative: a MoveTo whose end is fixed when it starts).
// Both combine with other position actions and outside moves (see PositionStacking.h); without those,
// they end exactly on the end point.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/PositionStacking.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    ActionInterval* reverse() const override;  // null: the way back depends on where it started
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Vec2& position);

    Vec2 start_, end_;
    PositionStacking stacking_;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;  // by -delta
    void startWithTarget(Node* target) override;

protected:
    MoveBy(float duration, const Vec2& delta);

private:
    Vec2 delta_;
};

}  // namespace engine
