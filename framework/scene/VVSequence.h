// VVSequence: a sequence of exactly two actions (the second starts when the first ends; the duration
// is the sum), built from any number of actions by pairing (ActionPairing.h): create(a, b, c, nullptr)
// is ((a, b), c). Reverse plays the second's reverse, then the first's, so the whole list plays
// backwards. Null actions: see each function. Main thread only.
#pragma once

#include <cstdarg>
#include <type_traits>
#include <vector>

#include "engine/action/SequenceActions.h"
#include "framework/scene/ActionPairing.h"

class VVSequence : public engine::Sequence {
public:
    // Null (logged) when either action is null.
    static VVSequence* createWithTwoActions(engine::FiniteTimeAction* first,
                                            engine::FiniteTimeAction* second);
    // The list ends at the first null pointer (the trailing nullptr); a null first action gives null.
    template <typename... More>
    static VVSequence* create(engine::FiniteTimeAction* first, More... more) {
        static_assert((std::is_convertible_v<More, engine::FiniteTimeAction*> && ...),
                      "VVSequence takes actions");
        return vv_detail::pairActions<VVSequence>(vv_detail::actionsBeforeNull({first, more...}));
    }
    // The same with a C argument list of FiniteTimeAction* ending in a null pointer.
    static VVSequence* createWithVariableList(engine::FiniteTimeAction* first, va_list args);
    // Null entries are skipped (logged); null for no actions.
    static VVSequence* create(const std::vector<engine::FiniteTimeAction*>& actions);

    VVSequence* clone() const override;
    // Null when either action has no reverse.
    VVSequence* reverse() const override;
    engine::FiniteTimeAction* getFirstAction() const { return getActions()[0].get(); }
    engine::FiniteTimeAction* getSecondAction() const { return getActions()[1].get(); }

protected:
    VVSequence(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second)
        : engine::Sequence({first, second}) {}
};
