// Runs actions on their targets, one step per frame. While a target has actions it is retained, so an
// animated node outlives its removal from the scene until its actions end or are stopped. Actions may
// start, stop or remove actions (their own included) and nodes while they step. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Adds a retained action and starts it on the target; a paused action waits for resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first with the tag
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every action of every unpaused target by dt seconds.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
