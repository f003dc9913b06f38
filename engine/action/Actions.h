// Every action the engine offers, for code that builds animations.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/ActionTween.h"
#include "engine/action/AppearanceActions.h"
#include "engine/action/CardinalSplineActions.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/JumpActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/ScaleRotateSkewActions.h"
#include "engine/action/SequenceActions.h"
