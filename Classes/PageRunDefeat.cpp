// The defeat screen over a lost level and its paid continue (PageRun.h). The screen comes up once the
// board is at rest, so the snapshot behind it and the level a continue returns to are still. The
// continue is what the level screen does once the defeat screen is popped after the player bought one.
// Everything is armed when the defeat screen is pushed; the covered level stands still, so the labels stay
// hidden and nothing moves until it runs again. A level left from the defeat screen never runs again, and
// none of this happens.
//   Move: a green "+5" shrinks from 3.5 to 1.1 in 0.4 s (then 5 moves come back and input opens) while
//         it flies to the moves panel in 0.7 s;
//   Time: a green "+15" shrinks from 3.5 to 1 in 0.5 s while it flies to the time panel in 0.7 s (then
//         the clock shows 15 seconds left and input opens);
//   Bomb: a red "+5" flies from the piece layer's origin to each countdown piece that went off in
//         0.5 s; when the last one lands the countdown gains 5 steps and input opens.
// Depends on PageData, StepLimitSquare and the framework. Engine thread only.
#include "Classes/PageData.h"
#include "Classes/PageDefeat.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr const char* kDefeatScreenKey = "defeat_screen";
constexpr int kLabelZ = 9;
constexpr int kPanelTag = 3;
constexpr int kExtraMoves = 5, kExtraSeconds = 15, kExtraSteps = 5;
constexpr float kStartScale = 3.5f, kFlight = 0.7f, kStepFlight = 0.5f;

// A hidden "+n" label: it shows only when its animation starts, on the level's return.
VVLabel* bonusLabel(int amount, const engine::Color3B& colour) {
    VVLabel* label = VVLabel::createWithINI("fnt64", "+" + std::to_string(amount));
    label->setColor(colour);
    label->setVisible(false);
    return label;
}

}  // namespace

bool PageRun::boardAtRest() const {
    return pendingDrops == 0 && getNumberOfRunningActions() == 0 &&
           pieceLayer->getNumberOfRunningActions() == 0;
}

void PageRun::openDefeatScreen(const TagSet& stepPieces) {
    schedule(
        [this, stepPieces, waited = 0.0f](float dt) mutable {
            waited += dt;
            if (!boardAtRest() && waited < kDefeatScreenWait) return;
            unschedule(kDefeatScreenKey);
            // The snapshot of the screen is taken before the continuation's labels join the level.
            VVScene* screen = PageDefeat::createScene();
            armContinuation(stepPieces);
            vv_scenePush(screen);
        },
        kDefeatScreenKey);
}

void PageRun::armContinuation(const TagSet& stepPieces) {
    const std::string& reason = PageData::getInstance()->defeatReason;
    const auto resume = [this] {
        outcome = Outcome::Playing;
        inputOpen = true;
    };
    engine::Node* panel = hudLayer->getChildByTag(kPanelTag);
    const engine::Vec2 panelPoint = panel ? panel->getPosition() : vv_vsAt(0.5f, 0.5f);
    if (reason == "Move" || reason == "Time") {
        const bool moves = reason == "Move";
        VVLabel* label = bonusLabel(moves ? kExtraMoves : kExtraSeconds, {34, 139, 34});
        label->setScale(kStartScale);
        hudLayer->addChild(label, kLabelZ);
        engine::FiniteTimeAction* grant = engine::CallFunc::create([moves, resume] {
            PageData* data = PageData::getInstance();
            if (moves) {
                data->movesUsed -= kExtraMoves;
            } else {
                data->secondsUsed = data->timeLimit - kExtraSeconds;
            }
            resume();
        });
        engine::FiniteTimeAction* fly = engine::MoveTo::create(kFlight, panelPoint);
        // Moves come back as the label has shrunk, seconds once it has reached the panel.
        engine::FiniteTimeAction* both =
            moves
                ? engine::Spawn::create(engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.1f), grant),
                                        engine::Sequence::create(fly, engine::RemoveSelf::create()))
                : engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.0f),
                                        engine::Sequence::create(fly, grant, engine::RemoveSelf::create()));
        label->runAction(engine::Sequence::create(engine::Show::create(), both));
        return;
    }
    if (reason != "Bomb") return;
    const std::size_t count = stepPieces.size();
    if (count == 0) {
        vv_scheduleActionOnce(this, 0, [resume](float) { resume(); });
        return;
    }
    std::size_t k = 0;
    for (int tag : stepPieces) {
        ++k;
        VVLabel* label = bonusLabel(kExtraSteps, {255, 0, 0});
        label->setPosition(0, 0);
        pieceLayer->addChild(label, kLabelZ);
        const bool last = k == count;
        label->runAction(engine::Sequence::create(engine::Show::create(),
                                                  engine::MoveTo::create(kStepFlight, TagConverPoint(tag)),
                                                  engine::CallFunc::create([last, resume] {
                                                      if (!last) return;
                                                      StepLimitSquare::_overPlusmStep += kExtraSteps;
                                                      resume();
                                                  }),
                                                  engine::RemoveSelf::create()));
    }
}
