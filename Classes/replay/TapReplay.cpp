// A recorded game played again by the running game (TapReplay.h).
#include "Classes/replay/TapReplay.h"

#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/replay/PropButtons.h"
#include "Classes/replay/RecordedLevel.h"
#include "framework/scene/VVScene.h"

namespace play {

namespace {

// Plays a recording's steps through a state machine that is advanced once before each frame.
// Opening leads to NextTap; a step then passes WaitTap, Still if it is a button, Lifting, Pressed
// if it is a button, and Turn, which returns to NextTap. nextTap_ names the step under way and
// moves on at the lift. The phases read page_, so createScene must have succeeded first; failures
// go through fail, which ends the replay and keeps the reason.
constexpr int kFinger = 0;

}  // namespace

TapReplay::TapReplay(RecordedGame game) : game_(std::move(game)) {}

TapReplay::~TapReplay() = default;

VVScene* TapReplay::createScene() {
    const Strategy strategy = game_.spec.strategy;
    // The lambda holds its own copy of the strategy and changes the fresh record before the level
    // is made from it.
    VVScene* scene = createRecordedLevelScene(game_.spec.source, game_.spec.seed,
                                              [strategy](PageData& data) { prepareRecord(strategy, data); });
    PageRun* page = levelScreenOf(scene);
    if (!page) {
        fail(game_.spec.source.describe() + ": the level screen could not be made");
        return nullptr;
    }
    if (page->levelRefused) {
        fail(game_.spec.source.describe() + ": the game refuses this level file");
        return nullptr;
    }
    // Set only once the level is accepted: after a failure page_ stays null, so beforeFrame
    // answers false and result gives a default LevelResult.
    scene_ = scene;
    page_ = page;
    return scene;
}

bool TapReplay::failNotShown() {
    return fail("step " + std::to_string(nextTap_ + 1) + ": " + describeStep(game_.taps[nextTap_]) +
                " is not shown");
}

// Returns false so that beforeFrame can end the replay and report the problem in one statement.
bool TapReplay::fail(const std::string& problem) {
    problem_ = problem;
    phase_ = Phase::Over;
    return false;
}

bool TapReplay::beforeFrame(unsigned framesRun) {
    if (!page_ || phase_ == Phase::Over) return false;
    if (framesRun == 0) return true;  // the level goes on stage in frame 1
    // Each phase either waits for the next frame or hands over to the next phase before this one.
    for (;;) {
        switch (phase_) {
            case Phase::Opening:
                switch (watch_.look(*page_)) {
                    case TurnWatch::Result::Running:
                        return true;
                    case TurnWatch::Result::InputOpen:
                        // The continue inside this inner switch restarts the outer loop, so a
                        // first step due at this very frame can still go down in the same call.
                        phase_ = Phase::NextTap;
                        continue;
                    default:
                        return fail("input did not open within " +
                                    std::to_string(TurnWatch::kOpeningFrameCap) +
                                    " frames of the level start");
                }
            case Phase::NextTap: {
                // Decided once per turn, as the turn ends: a level that ends while the next tap waits for
                // its frame still gets it, as in the level tool.
                if (page_->outcome != PageRun::Outcome::Playing || turns_ >= game_.spec.turnCap ||
                    nextTap_ == game_.taps.size()) {
                    // Ends without a problem text, so failed() stays false: this is the normal
                    // end.
                    phase_ = Phase::Over;
                    return false;
                }
                const unsigned due = game_.taps[nextTap_].frame;
                // Only a step already overdue when the previous turn ends fails. With framesRun at
                // 246, a step due at 246 still goes down now, while one due at 245 has been
                // missed.
                if (due < framesRun) {
                    return fail("tap " + std::to_string(nextTap_ + 1) + " was due at frame " +
                                std::to_string(due) + " but the game is at frame " +
                                std::to_string(framesRun));
                }
                phase_ = Phase::WaitTap;
                continue;
            }
            case Phase::WaitTap: {
                const TapRecord& step = game_.taps[nextTap_];
                if (step.frame > framesRun) return true;
                if (step.button == Button::None) {
                    touchPoint_ = cellTouchPoint(*page_, step.tag);
                    touches_.down(kFinger, touchPoint_);
                    phase_ = Phase::Lifting;
                    return true;
                }
                // Looked up before the wait, so that a missing button fails at once instead of
                // after the still-frame cap.
                if (!findButton(*page_, step.button, step.tag)) return failNotShown();
                stillFrames_ = 0;
                phase_ = Phase::Still;
                continue;
            }
            case Phase::Still: {
                // A player presses a button once it stands still (PlayHarness::press).
                const TapRecord& step = game_.taps[nextTap_];
                // A button that is already still is pressed in its recorded frame; otherwise the
                // press slips by one frame per wait. At the cap it is pressed even if it still
                // moves.
                if (!buttonStill(*page_, step.button, step.tag) && stillFrames_ < kStillFrameCap) {
                    ++stillFrames_;
                    return true;
                }
                // Looked up again because the button may have gone during the wait.
                const VVMenu* button = findButton(*page_, step.button, step.tag);
                if (!button) return failNotShown();
                touchPoint_ = buttonTouchPoint(*button);
                touches_.down(kFinger, touchPoint_);
                phase_ = Phase::Lifting;
                return true;
            }
            case Phase::Lifting: {
                // Lifts at the point saved when the finger went down, even if the button has moved
                // since. A tap put down at framesRun 245 is lifted at 246.
                touches_.up(kFinger, touchPoint_);
                // Must be read before nextTap_ moves on to the following step.
                const bool pressed = game_.taps[nextTap_].button != Button::None;
                ++nextTap_;
                // A finished watch keeps giving its old answer, so each turn needs a new one.
                watch_ = TurnWatch();
                // What a press starts gets one frame before the turn is watched.
                phase_ = pressed ? Phase::Pressed : Phase::Turn;
                if (pressed) return true;
                continue;
            }
            case Phase::Pressed:
                phase_ = Phase::Turn;
                continue;
            case Phase::Turn: {
                const TurnWatch::Result settled = watch_.look(*page_);
                if (settled == TurnWatch::Result::Running) return true;
                // Presses count as turns as well as taps, and so count towards the turn cap.
                // Counting before the stuck test makes the message number turns from 1.
                ++turns_;
                if (settled == TurnWatch::Result::Stuck) {
                    return fail("turn " + std::to_string(turns_) + " did not end within " +
                                std::to_string(TurnWatch::kTurnFrameCap) + " frames");
                }
                phase_ = Phase::NextTap;
                continue;
            }
            case Phase::Over:
                return false;
        }
    }
}

LevelResult TapReplay::result() const {
    return page_ ? LevelResult::read(*page_) : LevelResult{};
}

}  // namespace play
