// The end-of-turn test (PageRun.h). The level ends when every goal is met within the moves or seconds
// (won), when a move level's moves are used up first, or when the step-limit counter has run out while
// step-limit pieces are on the board (lost; those pieces light up with a blast). The victory sequence,
// the bonus phase and the defeat screen are not built yet: an ended level closes input and stays as it
// is, its outcome recorded.
#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "framework/vv.h"

namespace {

// The step-limit pieces show their blast: a particle at each one's centre and one sound.
void explodeStepPieces(PageRun& page, const PageRun::TagSet& pieces) {
    for (int tag : pieces) {
        engine::Node* piece = page.pieceLayer->getChildByTag(tag);
        const engine::Size size = piece->getContentSize();
        PageRun::burstAt(piece, "parts/step.plist", {size.width / 2, size.height / 2});
    }
    VVPlayer::getInstance()->playEffect("music/bomb_sudoku.mp3");
}

}  // namespace

void PageRun::JudgingVictoryOrDefeat() {
    if (outcome != Outcome::Playing) return;
    const PageData* data = PageData::getInstance();
    const bool complete = remainingGoals.is_CompletedGoal();
    if (StepLimitSquare::_isStepLimitMode && StepLimitSquare::_overPlusmStep < 1 && !complete) {
        const TagSet pieces = getStepLimitSquaer();
        if (!pieces.empty()) {
            explodeStepPieces(*this, pieces);
            outcome = Outcome::Lost;
        }
    }
    if (outcome == Outcome::Playing) {
        if (levelData.mode == "Move") {
            if (data->movesUsed <= levelData.moveLimit && complete) {
                outcome = Outcome::Won;
            } else if (data->movesUsed >= levelData.moveLimit && !complete) {
                outcome = Outcome::Lost;
            }
        } else if (data->secondsUsed < levelData.timeLimit && complete) {
            outcome = Outcome::Won;
        }
    }
    if (outcome == Outcome::Playing) return;
    inputOpen = false;
    if (outcome == Outcome::Won) {
        outcomeLatch = true;
        unschedule("time");
    }
}
