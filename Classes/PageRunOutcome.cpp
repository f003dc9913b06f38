// The end-of-turn test (PageRun.h). The level ends when every goal is met within the moves or seconds
// (won), or when a move level's moves are used up first (lost). The victory sequence, the bonus phase
// and the defeat screen are not built yet: an ended level closes input and stays as it is.
#include "Classes/PageData.h"
#include "Classes/PageRun.h"

void PageRun::JudgingVictoryOrDefeat() {
    if (outcome != Outcome::Playing) return;
    const PageData* data = PageData::getInstance();
    const bool complete = remainingGoals.is_CompletedGoal();
    if (levelData.mode == "Move") {
        if (data->movesUsed <= levelData.moveLimit && complete) {
            outcome = Outcome::Won;
        } else if (data->movesUsed >= levelData.moveLimit && !complete) {
            outcome = Outcome::Lost;
        }
    } else if (data->secondsUsed < levelData.timeLimit && complete) {
        outcome = Outcome::Won;
    }
    if (outcome == Outcome::Playing) return;
    inputOpen = false;
    if (outcome == Outcome::Won) {
        outcomeLatch = true;
        unschedule("time");
    }
}
