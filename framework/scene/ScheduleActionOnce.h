// vv_scheduleActionOnce: a one-shot delayed call run as an action on a node, so it stops with the
// node's actions (stopAllActions, cleanup) and pauses with the node.
#pragma once

#include <functional>

#include "engine/action/SequenceActions.h"
#include "engine/scene/Node.h"

// Runs on the node a sequence of a `delay`-second wait and a call of callback(delay), and returns it.
// A null node or an empty callback is logged and gives null (nothing is run).
engine::Sequence* vv_scheduleActionOnce(engine::Node* node, float delay, std::function<void(float)> callback);
