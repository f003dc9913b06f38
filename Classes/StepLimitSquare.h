// The process-wide countdown ("step-limit") state of the level being played: whether the level has
// countdown pieces, the value their shared counter is reset to, and the counter itself.
//
// The level reader (MapArray::ReadStepLimit) sets them from the level file's "ColourStepLayer"; the board
// rules count them down and reset them. Values the file does not give keep what they held before, so
// they outlive a level until the next level file is read. Engine thread only.
#pragma once

class StepLimitSquare {
public:
    static bool _isStepLimitMode;  // false at start: the level has a "ColourStepLayer"
    static int _newStep;           // 0 at start: the counter's reset value ("NewStep")
    static int _overPlusmStep;     // 0 at start: moves left before the pieces explode ("OverPlusmStep")
};
