// The end-of-turn test (PageRun.h): the stars the score has earned, then whether the level is won (every
// goal met within the moves, or strictly within the seconds) or lost (a move level's moves used up, the
// step-limit counter run out while step-limit pieces are on the board). A win starts the victory
// sequence (PageRunVictory.cpp); a loss records its reason in the player record.
//
// A defeat sets the reason and the outcome, closes input and brings up the defeat screen with the paid
// continue armed (PageRunDefeat.cpp). The first defeat of a turn counts (when the moves and the
// step-limit pieces run out in the same turn, the moves defeat comes first, 0.5 s against 1.0 s, and the
// other is dropped), and a defeat arriving after the victory has started is dropped. A toy level whose
// moves are used up waits for the toys still flying to their goal: each one's arrival tests again.
// A time level whose goals are met only when the clock has reached its limit is lost: the clock stops
// looking once it has passed the limit, so the test itself starts the time defeat there.
// Depends on PageData, StepLimitSquare and the framework. Engine thread only.
#include <algorithm>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr int kStarTagBase = 29;  // HUD star k has tag 29 + k
constexpr int kStarZ = 2;
constexpr float kMovesDefeatAfter = 0.5f, kTimeDefeatAfter = 1.0f, kStepDefeatAfter = 1.0f;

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

int PageRun::starCount() const {
    const PageData* data = PageData::getInstance();
    if (data->currentLevel < 1 || data->currentLevel > PageData::kLevelCount) return 0;
    const float target =
        static_cast<float>(data->targetScore[static_cast<std::size_t>(data->currentLevel - 1)]);
    if (target <= 0) return 0;
    const float stars = (static_cast<float>(data->score) / target + 0.1f) * 3;
    return stars >= kMostStars ? kMostStars : std::max(0, static_cast<int>(stars));
}

void PageRun::createStar(engine::Node* layer) {
    if (!layer) return;
    const int stars = starCount();
    for (int k = 1; k <= stars; ++k) {
        if (layer->getChildByTag(kStarTagBase + k)) continue;
        VVSprite* star = VVSprite::create(pictureName("p6-0%d.png1", k + 4));
        layer->addChild(star, kStarZ, kStarTagBase + k);
        if (VVParticle* particle = VVParticle::create("parts/rtaget.plist")) {
            particle->setPosition(star->getPosition());
            layer->addChild(particle, kStarZ + 1);
        }
        VVPlayer::getInstance()->playEffect("music/star.wav");
    }
}

void PageRun::JudgingVictoryOrDefeat() {
    if (outcome == Outcome::Lost || outcome == Outcome::Left) return;
    createStar(hudLayer);
    const PageData* data = PageData::getInstance();
    const bool complete = remainingGoals.is_CompletedGoal();
    if (StepLimitSquare::_isStepLimitMode && StepLimitSquare::_overPlusmStep < 1 && !complete) {
        const TagSet pieces = getStepLimitSquaer();
        if (!pieces.empty()) {
            inputOpen = false;
            explodeStepPieces(*this, pieces);
            vv_scheduleActionOnce(this, kStepDefeatAfter, [this, pieces](float) {
                defeat("Bomb", pieces);
            })->setTag(kPendingDefeatTag);
        }
    }
    if (levelData.mode == "Move") {
        if (data->movesUsed <= levelData.moveLimit && complete) {
            startVictory();
        } else if (data->movesUsed >= levelData.moveLimit && !complete && toysFlying == 0) {
            inputOpen = false;
            vv_scheduleActionOnce(this, kMovesDefeatAfter, [this](float) {
                defeat("Move");
            })->setTag(kPendingDefeatTag);
        }
    } else if (complete) {
        if (data->secondsUsed < levelData.timeLimit) {
            startVictory();
        } else if (outcome == Outcome::Playing) {
            inputOpen = false;
            vv_scheduleActionOnce(this, kTimeDefeatAfter, [this](float) {
                defeat("Time");
            })->setTag(kPendingDefeatTag);
        }
    }
}

void PageRun::defeat(const char* reason, const TagSet& stepPieces) {
    if (outcome != Outcome::Playing) return;
    PageData::getInstance()->defeatReason = reason;
    outcome = Outcome::Lost;
    inputOpen = false;
    stopAllActionsByTag(kPendingDefeatTag);
    openDefeatScreen(stepPieces);
}

void PageRun::startVictory() {
    inputOpen = false;
    if (outcomeLatch) return;
    outcomeLatch = true;
    outcome = Outcome::Won;
    const bool timeLevel = levelData.mode == "Time";
    if (timeLevel) unschedule("time");
    for (int tag : {1, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24}) {
        if (auto* button = dynamic_cast<VVMenu*>(hudLayer->getChildByTag(tag))) button->setEnabled(false);
    }
    runAction(engine::Sequence::create(
        engine::CallFunc::create([this, timeLevel] {
            if (!timeLevel) {
                VVPlayer::getInstance()->playEffect("music/move_chang_bomb.wav");
            }
            VictoryParticle();
        }),
        engine::DelayTime::create(2.0f), engine::CallFunc::create([this] { VictoryActionOne(); })));
    PageData::getInstance()->save();
}
