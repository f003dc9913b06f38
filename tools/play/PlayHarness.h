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
#include "engine/base/Ref.h"
#include "tools/play/BoardSnapshot.h"
#include "tools/play/FrameworkSession.h"

namespace engine {
class HeadlessApplication;
}  // namespace engine
class PageData;
class VVMenu;
class VVScene;

namespace play {

// Where a game's level comes from: a level number (1-150, "tiled/TiledMap<N>.tmx" of the resources) or
// a level file's path, kept absolute so that a recording replays from any folder (level then is the
// number in a "TiledMap<N>.tmx" name, else 0).
struct LevelSource {
    int level = 0;
    std::string file;

    static LevelSource number(int n) { return {n, ""}; }
    static LevelSource path(const std::string& file);
    std::string describe() const;
};

// A button of the props a player presses: a prop's use or buy button in the bar, the prop shop's sale
// button, or a colour of the paint palette. None stands for a tap on a board cell.
enum class Button { None, Use, Buy, Sale, Paint };

// The button of the level screen a press would hit, when it is shown: Use and Buy of prop value (1-5),
// Sale of the open prop shop (value: its prop), Paint of colour value (1-6) on the open palette. Null
// otherwise.
const VVMenu* findButton(const PageRun& page, Button which, int value);

class PlayHarness {
public:
    // Frames a turn may take before it counts as stuck (60 s of game time), and the opening's cap.
    static constexpr unsigned kTurnFrameCap = 3600;
    static constexpr unsigned kOpeningFrameCap = 1800;
    static constexpr unsigned kEndFrameCap = 300;   // for the board to come to rest once the level ended
    static constexpr unsigned kStillFrameCap = 60;  // for a button to stop moving before it is pressed

    enum class Settled { InputOpen, Ended, Stuck };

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
    // Runs frames until input opens again or the level has ended, at most kTurnFrameCap; once the level
    // has ended, until the turn's actions on the board have run out (at most kEndFrameCap more). When
    // input opens on a level with nothing left to play (outOfPlay), its end is waited for as well, at most
    // kEndFrameCap frames: the end-of-turn test of the last move may come just after input reopens.
    Settled settle();
    // A move level whose moves are used up, or a time level whose clock has reached its limit.
    static bool outOfPlay(const PageRun& page);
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
