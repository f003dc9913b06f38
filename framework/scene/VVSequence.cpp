/*
 * Turns every accepted form of action list into nested pairs, so clone and reverse need to handle
 * just two actions and reach longer lists through the nesting.
 */
#include "framework/scene/VVSequence.h"

#include "framework/util/Log.h"

VVSequence* VVSequence::createWithTwoActions(engine::FiniteTimeAction* first,
                                             engine::FiniteTimeAction* second) {
    // Checked before construction, since the base sequence is built directly from both pointers.
    if (!first || !second) {
        __VVLOG2("VVSequence::createWithTwoActions: a null action\n");
        return nullptr;
    }
    return autoreleased(new VVSequence(first, second));
}

VVSequence* VVSequence::createWithVariableList(engine::FiniteTimeAction* first, va_list args) {
    return vv_detail::pairActions<VVSequence>(vv_detail::actionsFromList(first, args));
}

VVSequence* VVSequence::create(const std::vector<engine::FiniteTimeAction*>& actions) {
    return vv_detail::pairActions<VVSequence>(vv_detail::actionsWithoutNulls(actions, "VVSequence::create"));
}

VVSequence* VVSequence::clone() const {
    return createWithTwoActions(getFirstAction()->clone(), getSecondAction()->clone());
}

VVSequence* VVSequence::reverse() const {
    engine::FiniteTimeAction* second = getSecondAction()->reverse();
    engine::FiniteTimeAction* first = getFirstAction()->reverse();
    // Reversing ((a, b), c) gives (c', (b', a')). An action without a reverse yields null here,
    // before createWithTwoActions would log it.
    return second && first ? createWithTwoActions(second, first) : nullptr;
}
