// Running the level screen headless (PlayHarness.h).
#include "tools/play/PlayHarness.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Classes/PageData.h"
#include "Classes/replay/PropButtons.h"
#include "Classes/replay/RecordedLevel.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "framework/vv.h"

namespace play {

namespace {

// True from the constructor's last throw check to the end of the destructor; a plain flag with no
// lock, so harnesses must be made and destroyed on one thread.
bool harnessAlive = false;

}  // namespace

PlayHarness::PlayHarness(const std::string& resourceRoot, bool drawn) {
    if (harnessAlive) throw std::runtime_error("only one play harness may run at a time");
    std::string pattern = (std::filesystem::temp_directory_path() / "tilepop-play-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so pattern is the template
    // before the call and the path after it.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for the player record");
    // Set only after both throws above: a constructor that throws never gets its destructor run,
    // so a flag set earlier would refuse every later harness.
    harnessAlive = true;
    engine::ParticleSystem::setLooksSimulated(drawn);
    engine::TextureCache::getInstance().setDecodingOnFirstUse(true);
    engine::TextureCache::getInstance().setPrefetching(drawn);
    store_ = pattern;
    session_ = std::make_unique<FrameworkSession>(
        resourceRoot, store_, [this](const std::wstring& text) { boxes_.push_back(vv_wcharToUtf8(text)); });
}

PlayHarness::~PlayHarness() {
    closeGame();
    // The session goes before the folder it was given as its store. The error_code form of
    // remove_all keeps a failed removal from throwing out of the destructor.
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(store_, ignored);
    // These process-wide switches are set to fixed values, not to whatever the constructor found.
    engine::ParticleSystem::setLooksSimulated(true);
    engine::TextureCache::getInstance().setDecodingOnFirstUse(false);
    engine::TextureCache::getInstance().setPrefetching(true);
    harnessAlive = false;
}

// Does nothing harmful when no game is open, so both open and the destructor start with it. page_
// is a raw pointer into the scene and is cleared with it; headless_ was run on *stage_, so it goes
// first. The pool is drained last, to release what was only waiting for it.
void PlayHarness::closeGame() {
    vv_setNewestSceneForMenu(nullptr);
    page_ = nullptr;
    scene_ = nullptr;
    headless_.reset();
    stage_.reset();
    engine::AutoreleasePool::current().drain();
}

bool PlayHarness::open(const LevelSource& source, std::uint32_t seed,
                       const std::function<void(PageData&)>& prepareRecord) {
    // The director keeps the old scene on stage until the new one replaces it at the first frame.
    closeGame();
    boxes_.clear();
    error_.clear();
    // A negative value is what lets follow note the count for the new game.
    leftAtOutcome_ = -1;
    session_->audio().calls.clear();

    VVScene* scene = createRecordedLevelScene(source, seed, prepareRecord);
    if (!scene) {
        error_ = source.describe() + ": the level screen could not be made";
        return false;
    }
    scene_ = scene;
    page_ = levelScreenOf(scene);
    if (!page_ || page_->levelRefused) {
        error_ = source.describe() + ": the game refuses this level file";
        // boxes_ was emptied at the start of open, so these texts belong to this attempt.
        for (const std::string& box : boxes_) error_ += "; " + box;
        page_ = nullptr;
        return false;
    }
    stage_ = std::make_unique<StageScene>(scene);
    headless_ = std::make_unique<engine::HeadlessApplication>();
    headless_->run(*stage_, 1);
    // The buttons that answer are those of the scene put on stage last: this game's.
    vv_setNewestSceneForMenu(scene);
    TurnWatch opening = TurnWatch::opening();
    // A level that ends during its opening fails here too, as only open input counts.
    if (follow(opening) != Settled::InputOpen) {
        error_ = source.describe() + ": input did not open within " + std::to_string(kOpeningFrameCap) +
                 " frames of the level start";
        return false;
    }
    return true;
}

// Needs an open game, since page_ and headless_ are used unchecked. The turn it starts is run by
// settle.
void PlayHarness::tap(int tag) {
    headless_->tap(cellTouchPoint(*page_, tag));
}

bool PlayHarness::press(Button which, int value) {
    if (!findButton(*page_, which, value)) return false;
    // The wait's result is not used: a button still moving at the cap is tapped where it then is.
    headless_->runUntil([&] { return buttonStill(*page_, which, value); }, kStillFrameCap);
    // Looked up again because the frames just run may have removed or replaced the menu.
    const VVMenu* menu = findButton(*page_, which, value);
    if (!menu) return false;
    headless_->tap(buttonTouchPoint(*menu));
    headless_->runFrames(1);
    return true;
}

PlayHarness::Settled PlayHarness::settle() {
    TurnWatch turn;
    return follow(turn);
}

// Looks before it runs a frame, so a turn already over costs no frame, and an outcome is noted
// even when the same look ends the loop.
PlayHarness::Settled PlayHarness::follow(TurnWatch& watch) {
    for (;;) {
        const Settled state = watch.look(*page_);
        // Counted as the outcome is reached: the victory bonus spends what is left 2 s later.
        if (page_->outcome != PageRun::Outcome::Playing && leftAtOutcome_ < 0) {
            const PageData* data = PageData::getInstance();
            // A limit of 20 with 17 moves used gives 3. A clock of 61 seconds on a limit of 60
            // gives 0, not -1, which would read as not yet noted.
            leftAtOutcome_ =
                std::max(0, page_->levelData.mode == "Move" ? page_->levelData.moveLimit - data->movesUsed
                                                            : page_->levelData.timeLimit - data->secondsUsed);
        }
        if (state != Settled::Running) return state;
        if (headless_->runFrames(1) == 0) return Settled::Stuck;  // the director has ended
    }
}

void PlayHarness::runFrames(unsigned n) {
    headless_->runFrames(n);
}

unsigned PlayHarness::frame() const {
    return headless_ ? headless_->getFramesRun() : 0;
}

}  // namespace play
