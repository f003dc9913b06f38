// Storage of the countdown state (StepLimitSquare.h).
#include "Classes/StepLimitSquare.h"

bool StepLimitSquare::_isStepLimitMode = false;
int StepLimitSquare::_newStep = 0;
int StepLimitSquare::_overPlusmStep = 0;
