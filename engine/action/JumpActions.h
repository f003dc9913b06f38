// Hops: JumpTo (absolute) and JumpBy (relative: a JumpTo whose end is fixed when it starts) move along
// a straight line while bouncing `jumps` parabolic hops of `height` above it; each hop lands back on the
// line, the last one on the end point. A negative jump count counts as 0 (a plain move). They combine
// with other position actions (see PositionStacking.h).
#pragma once

#include "engine/action/Action.h"
#include "engine/action/PositionStacking.h"
#include "engine/base/Geometry.h"

namespace engine {

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    ActionInterval* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo(float duration, const Vec2& position, float height, int jumps);

    Vec2 start_, end_;
    float height_;
    int jumps_;
    PositionStacking stacking_;
};

class JumpBy : public JumpTo {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;  // by -delta, same hops
    void startWithTarget(Node* target) override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps);

private:
    Vec2 delta_;
};

}  // namespace engine
