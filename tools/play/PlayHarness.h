// PlayHarness: the level screen run headless for the bot, the level tool and the soak test. It starts
// the framework once (vv_init on a resource folder, the SDL image codec for the sheets, null audio, a
// fresh player record in its own temporary folder, message boxes collected instead of shown), opens a
// level with a seed, runs it at 1/60 s a frame until input opens, taps cells through the real touch
// path, presses the props' buttons where they show on screen, and runs each turn until input opens
// again or the level has ended.
//
// Only one harness may live at a time (the framework's services are process-wide). The tutorial
// guides are not built, so every game starts with the guide flags of the player record cleared.
// Depends on PageRun, PageData, the framework, the engine and its SDL services. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/PageRun.h"
#include "Classes/replay/BoardSnapshot.h"
#include "Classes/replay/PropButtons.h"
#include "Classes/replay/TapRecording.h"
#include "Classes/replay/TurnWatch.h"
#include "engine/base/Ref.h"
#include "tools/play/FrameworkSession.h"

namespace engine {
class HeadlessApplication;
}  // namespace engine
class PageData;
class VVScene;

namespace play {

class PlayHarness {
public:
    // The caps of the opening and of a turn (TurnWatch.h), and of a press's wait for its button to stop
    // moving (PropButtons.h).
    static constexpr unsigned kTurnFrameCap = TurnWatch::kTurnFrameCap;
    static constexpr unsigned kOpeningFrameCap = TurnWatch::kOpeningFrameCap;
    static constexpr unsigned kEndFrameCap = TurnWatch::kEndFrameCap;
    static constexpr unsigned kStillFrameCap = play::kStillFrameCap;

    using Settled = TurnWatch::Result;  // InputOpen, Ended or Stuck once a turn is over

    // Starts the framework on resourceRoot (the built resource folder). Throws std::runtime_error when
    // a second harness is made or the temporary folder cannot be made. Image files are decoded only
    // when first drawn (TextureCache::setDecodingOnFirstUse). Nothing is drawn, so particles keep only
    // their lifetimes (ParticleSystem::setLooksSimulated) and nothing is prefetched, unless drawn is true.
    explicit PlayHarness(const std::string& resourceRoot, bool drawn = false);
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    // Opens the level as a fresh game seeded with seed and runs it until input opens. The player record
    // starts fresh; prepareRecord, when given, changes it before the level is made (stock, diamonds).
    // False with a reason in error() when the level is refused or input never opens.
    bool open(const LevelSource& source, std::uint32_t seed,
              const std::function<void(PageData&)>& prepareRecord = nullptr);
    // A tap on a cell through the touch path (down, one frame, up at the cell's screen point).
    void tap(int tag);
    // A press of a button (findButton) as a player makes it: once the button has stopped moving (at
    // most kStillFrameCap frames), a tap at its centre and one frame for what it starts. False, with no
    // tap, when the button is not shown.
    bool press(Button which, int value);
    // Runs frames until the turn is over as TurnWatch tells it.
    Settled settle();
    // Runs n frames.
    void runFrames(unsigned n);

    // The open level screen (null before a successful open).
    PageRun* page() const { return page_; }
    bool ended() const { return page_ && page_->outcome != PageRun::Outcome::Playing; }
    // Frames run in the current game; the frame that brings the level on is frame 1.
    unsigned frame() const;
    BoardSnapshot board() const { return BoardSnapshot::read(*page_); }
    const std::string& error() const { return error_; }
    // Moves (or seconds) the level had left when its outcome was reached, before the victory bonus
    // spends them; -1 while the level is playing.
    int leftAtOutcome() const { return leftAtOutcome_; }
    // Message boxes shown since the last open (UTF-8).
    const std::vector<std::string>& messageBoxes() const { return boxes_; }

private:
    void closeGame();
    // Runs frames until the watch's answer is final; notes the moves or seconds left as the outcome is
    // reached.
    Settled follow(TurnWatch& watch);

    std::string store_;  // the player record's temporary folder
    std::unique_ptr<FrameworkSession> session_;
    std::unique_ptr<StageScene> stage_;
    std::unique_ptr<engine::HeadlessApplication> headless_;
    engine::RefPtr<VVScene> scene_;
    PageRun* page_ = nullptr;
    std::string error_;
    std::vector<std::string> boxes_;
    int leftAtOutcome_ = -1;
};

}  // namespace play
