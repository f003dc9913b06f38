// VVSpawn: two actions run together (the duration is the longer one's), built from any number of
// actions by pairing (ActionPairing.h): create(a, b, c, nullptr) is ((a, b), c). Reverse runs both
// reverses together, the shorter one delayed so that it ends with the spawn, as it began with it going
// forwards. Null actions: see each function. Main thread only.
#pragma once

#include <cstdarg>
#include <type_traits>
#include <vector>

#include "engine/action/CompositeActions.h"
#include "framework/scene/ActionPairing.h"

class VVSpawn : public engine::Spawn {
public:
    // Null (logged) when either action is null.
    static VVSpawn* createWithTwoActions(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second);
    // The list ends at the first null pointer (the trailing nullptr); a null first action gives null.
    template <typename... More>
    static VVSpawn* create(engine::FiniteTimeAction* first, More... more) {
        static_assert((std::is_convertible_v<More, engine::FiniteTimeAction*> && ...),
                      "VVSpawn takes actions");
        return vv_detail::pairActions<VVSpawn>(vv_detail::actionsBeforeNull({first, more...}));
    }
    // The same with a C argument list of FiniteTimeAction* ending in a null pointer.
    static VVSpawn* createWithVariableList(engine::FiniteTimeAction* first, va_list args);
    // Null entries are skipped (logged); null for no actions.
    static VVSpawn* create(const std::vector<engine::FiniteTimeAction*>& actions);

    VVSpawn* clone() const override;
    // Null when either action has no reverse.
    VVSpawn* reverse() const override;
    engine::FiniteTimeAction* getFirstAction() const { return first_.get(); }
    engine::FiniteTimeAction* getSecondAction() const { return second_.get(); }

protected:
    VVSpawn(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second)
        : engine::Spawn({first, second}), first_(first), second_(second) {}

private:
    // The two parts again: the engine's spawn does not hand its parts out.
    engine::RefPtr<engine::FiniteTimeAction> first_, second_;
};
