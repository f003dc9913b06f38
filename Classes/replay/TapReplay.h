// TapReplay: a recorded game played again by the running game, frame for frame as the level tool
// replays it (tools/play/GameRun.h). The level screen starts as RecordedLevel.h makes it; each tap goes
// down on its cell just before the frame after the one it was recorded in and comes up one frame later;
// a press of a prop's button first waits for the button to stand still (PropButtons.h) and gives what it
// starts one more frame; each turn is followed by TurnWatch. Looked at before every frame with the frames
// run since the launch (the frame that brings the level on is frame 1), it says when the game is over:
// the level has ended and come to rest, or the steps or the recording's turn cap have run out. A game
// that does not follow the recording (a refused level, an opening or a turn that never ends, a step due
// while an earlier turn is still under way, a button that is not shown) stops the replay with the reason
// in problem().
// Its touches go to the director's event dispatcher like a finger's; nothing else may touch the game
// while it plays (the window's mouse, the keys, going to the background would all change the game).
// Depends on RecordedLevel, PropButtons, TurnWatch, LevelResult and the engine's touch feed. Engine thread
// only.
#pragma once

#include <cstddef>
#include <string>

#include "Classes/replay/LevelResult.h"
#include "Classes/replay/TapRecording.h"
#include "Classes/replay/TurnWatch.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchFeed.h"

class PageRun;
class VVScene;

namespace play {

class TapReplay {
public:
    explicit TapReplay(RecordedGame game);
    ~TapReplay();
    TapReplay(const TapReplay&) = delete;
    TapReplay& operator=(const TapReplay&) = delete;

    // Makes the level screen's scene for the launch (after the game's start-up, which seeds vv_rand
    // itself); null, with problem() set, when the screen cannot be made or refuses the level.
    VVScene* createScene();
    // Before each frame. False once the replay is over: run no more frames.
    bool beforeFrame(unsigned framesRun);

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    bool over() const { return phase_ == Phase::Over; }
    int turns() const { return turns_; }
    const RecordedGame& game() const { return game_; }
    // Where the game stands now; needs the screen made by createScene.
    LevelResult result() const;

private:
    enum class Phase { Opening, NextTap, WaitTap, Still, Lifting, Pressed, Turn, Over };

    bool fail(const std::string& problem);
    bool failNotShown();  // the next step's button

    RecordedGame game_;
    engine::RefPtr<VVScene> scene_;  // kept until the replay goes, so that its result can be read
    PageRun* page_ = nullptr;
    engine::TouchFeed touches_;
    Phase phase_ = Phase::Opening;
    TurnWatch watch_ = TurnWatch::opening();
    std::size_t nextTap_ = 0;
    unsigned stillFrames_ = 0;  // frames a press has waited for its button to stand still
    int turns_ = 0;
    engine::Vec2 touchPoint_;
    std::string problem_;
};

}  // namespace play
