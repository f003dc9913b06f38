// TurnWatch: tells when the level screen's opening or a turn is over, looked at once before each frame,
// so that a frame-driven caller (the game replaying a recording) and one that runs frames on demand (the
// level tool's harness) agree on the very frame. The opening is over once input opens (at most
// kOpeningFrameCap frames). A turn, from the frame after its tap, is over once input opens again or the
// level has ended (at most kTurnFrameCap frames, else it is stuck); when input opens on a level with
// nothing left to play (outOfPlay) its end is waited for as well, at most kEndFrameCap frames, since the
// end-of-turn test of the last move may come just after input reopens. An ended level counts as over
// once a won level's popup has opened input (at most kTurnFrameCap frames) and the board's actions have
// run out (at most kEndFrameCap frames): the end-of-turn test of an earlier turn can end the level while
// a later turn's clearing, drop and refill are still under way.
// Depends on PageRun and PageData. Engine thread only.
#pragma once

class PageRun;

namespace play {

class TurnWatch {
public:
    static constexpr unsigned kOpeningFrameCap = 1800;
    static constexpr unsigned kTurnFrameCap = 3600;  // 60 s of game time: a turn still going is stuck
    static constexpr unsigned kEndFrameCap = 300;

    // Running: run one more frame and look again. The others are final: look() keeps answering them.
    enum class Result { Running, InputOpen, Ended, Stuck };

    // A watch of a turn; opening() watches the level's opening instead.
    TurnWatch() = default;
    static TurnWatch opening();

    Result look(const PageRun& page);

    // A move level whose moves are used up, or a time level whose clock has reached its limit.
    static bool outOfPlay(const PageRun& page);

private:
    enum class Phase { Opening, Turn, LastMove, WonPopup, Rest, Over };

    explicit TurnWatch(Phase phase) : phase_(phase) {}
    void enter(Phase phase);
    void enterEnd(const PageRun& page);
    Result finish(Result result);

    Phase phase_ = Phase::Turn;
    unsigned frames_ = 0;  // frames run since the phase began
    Result result_ = Result::Running;
};

}  // namespace play
