/*
 * Builds spawns of two actions: the list and vector forms hand their actions to the pairing
 * helper, while clone and reverse make their new pair through createWithTwoActions.
 */
#include "framework/scene/VVSpawn.h"

#include "engine/action/SequenceActions.h"
#include "framework/util/Log.h"

namespace {

// A reversed part shorter than its spawn waits first, so that it ends with the spawn.
engine::FiniteTimeAction* endingAt(engine::FiniteTimeAction* reversed, float spawnDuration) {
    // For a spawn of 5 seconds, a reversed part of 2 waits 3 and then runs; a part as long as the
    // spawn has a wait of 0 and is returned without a sequence.
    const float wait = spawnDuration - reversed->getDuration();
    return wait > 0 ? engine::Sequence::createWithTwoActions(engine::DelayTime::create(wait), reversed)
                    : reversed;
}

}  // namespace

VVSpawn* VVSpawn::createWithTwoActions(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second) {
    if (!first || !second) {
        __VVLOG2("VVSpawn::createWithTwoActions: a null action\n");
        return nullptr;
    }
    return autoreleased(new VVSpawn(first, second));
}

VVSpawn* VVSpawn::createWithVariableList(engine::FiniteTimeAction* first, va_list args) {
    return vv_detail::pairActions<VVSpawn>(vv_detail::actionsFromList(first, args));
}

VVSpawn* VVSpawn::create(const std::vector<engine::FiniteTimeAction*>& actions) {
    return vv_detail::pairActions<VVSpawn>(vv_detail::actionsWithoutNulls(actions, "VVSpawn::create"));
}

VVSpawn* VVSpawn::clone() const {
    return createWithTwoActions(first_->clone(), second_->clone());
}

VVSpawn* VVSpawn::reverse() const {
    engine::FiniteTimeAction* first = first_->reverse();
    engine::FiniteTimeAction* second = second_->reverse();
    // Tested before endingAt, which reads the duration of the action it is given.
    if (!first || !second) return nullptr;
    return createWithTwoActions(endingAt(first, duration_), endingAt(second, duration_));
}
