// VVExtraAction: an action that takes no time and does nothing: the filler that lets a one-action list
// form a pair in VVSequence and VVSpawn.
#pragma once

#include "engine/action/Action.h"

class VVExtraAction : public engine::FiniteTimeAction {
public:
    static VVExtraAction* create();
    VVExtraAction* clone() const override { return create(); }
    VVExtraAction* reverse() const override { return create(); }
    void step(float) override {}
    void update(float) override {}

protected:
    VVExtraAction() = default;
};
