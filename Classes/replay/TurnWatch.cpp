// When the opening or a turn of the level screen is over (TurnWatch.h).
#include "Classes/replay/TurnWatch.h"

#include "Classes/PageData.h"
#include "Classes/PageRun.h"

namespace play {

namespace {

// Decides, from one look per frame, when the opening or a turn has finished. look runs a small
// state machine: a turn leads to LastMove when input reopens with nothing left to play, and an
// ended level passes through WonPopup, if won, to Rest. enter restarts the frame count for each
// phase, so every cap applies to its own phase, and finish fixes the answer that later looks
// repeat.
bool playing(const PageRun& page) {
    return page.outcome == PageRun::Outcome::Playing;
}

bool boardAtRest(const PageRun& page) {
    return page.pendingDrops == 0 && page.getNumberOfRunningActions() == 0 &&
           page.pieceLayer->getNumberOfRunningActions() == 0;
}

}  // namespace

TurnWatch TurnWatch::opening() {
    return TurnWatch(Phase::Opening);
}

bool TurnWatch::outOfPlay(const PageRun& page) {
    const PageData* data = PageData::getInstance();
    // Reaching the limit is enough: with a limit of 30, the 30th move used gives true. Any mode
    // other than these two gives false.
    if (page.levelData.mode == "Move") return data->movesUsed >= page.levelData.moveLimit;
    return page.levelData.mode == "Time" && data->secondsUsed >= page.levelData.timeLimit;
}

void TurnWatch::enter(Phase phase) {
    phase_ = phase;
    frames_ = 0;
}

void TurnWatch::enterEnd(const PageRun& page) {
    enter(page.outcome == PageRun::Outcome::Won ? Phase::WonPopup : Phase::Rest);
}

TurnWatch::Result TurnWatch::finish(Result result) {
    phase_ = Phase::Over;
    result_ = result;
    return result;
}

TurnWatch::Result TurnWatch::look(const PageRun& page) {
    // Each phase either waits for one more frame or hands over to the next one within the same look.
    for (;;) {
        switch (phase_) {
            case Phase::Opening:
                // Tested before the cap, so input that opens at the last permitted look still
                // counts as open.
                if (page.inputOpen) return finish(Result::InputOpen);
                // frames_ is the number of looks already answered with Running, so with a cap of
                // 1800 the 1801st look gives Stuck.
                if (frames_ == kOpeningFrameCap) return finish(Result::Stuck);
                break;
            case Phase::Turn:
                if (!playing(page)) {
                    enterEnd(page);
                    continue;
                }
                if (page.inputOpen) {
                    if (!outOfPlay(page)) return finish(Result::InputOpen);
                    enter(Phase::LastMove);
                    continue;
                }
                if (frames_ == kTurnFrameCap) return finish(Result::Stuck);
                break;
            case Phase::LastMove:
                if (!playing(page)) {
                    enterEnd(page);
                    continue;
                }
                // The level did not end within the cap although its limit is reached; input is
                // open, so the turn ends normally and not as stuck.
                if (frames_ == kEndFrameCap) return finish(Result::InputOpen);
                break;
            case Phase::WonPopup:
                // Reaching the cap here moves on to Rest instead of reporting Stuck, since the
                // level has already been won.
                if (page.inputOpen || frames_ == kTurnFrameCap) {
                    enter(Phase::Rest);
                    continue;
                }
                break;
            case Phase::Rest:
                if (boardAtRest(page) || frames_ == kEndFrameCap) return finish(Result::Ended);
                break;
            case Phase::Over:
                return result_;
        }
        // Reached only by a break, that is when the phase must wait; a change of phase uses
        // continue and is judged in the same look.
        ++frames_;
        return Result::Running;
    }
}

}  // namespace play
