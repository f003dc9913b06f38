// The tap and the start of a turn (PageRun.h). The lifted finger names the cell; a pending tutorial guide
// lets only its target cells through; a special piece fires with the special pieces touching it; an
// ordinary piece clears its group (with the obstacles it hits) through the clearing routine. A group of
// two or more counts one move, ticks the step-limit counter and, with 5 moves or fewer left in a move
// level, shows the moves warning. A tap that finds nothing reopens input through the clearing routine.
// While a prop is armed the tap goes to it instead (PageRunProps.cpp) and counts no move.
#include <algorithm>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "engine/action/Actions.h"
#include "engine/input/Touch.h"
#include "framework/vv.h"

namespace {

constexpr int kGuideLevels[] = {1, 2, 3, 4, 5, 8, 12, 19, 25, 31, 33, 93};
constexpr int kBombGuideLevels[] = {31, 93};
constexpr int kPropGuideLevels[] = {8, 12, 19, 25};
constexpr int kGuidePointerTags[] = {6142, 6143};
constexpr int kWarningMovesLeft = 5;
constexpr int kStepFlashBelow = 3;
constexpr float kHammerImpact = 0.7f;  // the hammer's move and swing; its clear starts then

// The guide gate: false when a pending guide refuses the tapped cell. Otherwise the guide's own
// bookkeeping of that level is done and its pointer pictures go.
bool passGuide(PageRun& page) {
    PageData* data = PageData::getInstance();
    const int level = data->currentLevel;
    if (std::ranges::find(kGuideLevels, level) == std::end(kGuideLevels)) return true;
    std::uint8_t& pending = data->guidePending[static_cast<std::size_t>(level - 1)];
    if (!pending) return true;
    // A pending guide that shows nothing and points at nothing would refuse every tap for good.
    if (page.guideTargets.empty() && !page.pieceLayer->getChildByTag(PageRun::kGuideDimTag)) return true;
    if (std::ranges::find(page.guideTargets, page.tappedCell) == page.guideTargets.end()) return false;
    if (level == PageRun::kTutorialBombLevel) {
        pending = 0;
    } else if (std::ranges::find(kBombGuideLevels, level) != std::end(kBombGuideLevels)) {
        pending = 0;
        page.BuyBombIntoPlay();
    } else if (std::ranges::find(kPropGuideLevels, level) != std::end(kPropGuideLevels)) {
        pending = 0;
        if (engine::Node* first = page.pieceLayer->getChildByTag(page.guideTargets.front())) {
            first->setLocalZOrder(3);
        }
    }
    page.guideTargets.clear();
    for (int tag : kGuidePointerTags) page.pieceLayer->removeChildByTag(tag);
    return true;
}

}  // namespace

void PageRun::onTouchEnded(engine::Touch* touch, engine::Event*) {
    tappedCell = PointConverTag(boardLayer->convertToNodeSpace(touch->getLocation()));
    if (!passGuide(*this)) return;
    const int tag = tappedCell;
    engine::Node* piece = pieceLayer->getChildByTag(tag);
    if (!piece) return;
    const int row = tag % kTagStride, column = tag / kTagStride;
    if (levelData.hole[row][column]) return;

    if (propInUse) {
        inputOpen = false;
        applyArmedProp(tag);
        return;
    }

    const int code = cellcode::codeOf(piece);
    if (cellcode::isSpecial(code)) {
        BombCombination(tag, code);
        visitedSet.clear();
        inputOpen = false;
        BombEffect(tag, bombGroup.empty() ? code : BombStatusNumber());
        return;
    }

    clearedGroup.clear();
    CheckFourSides(tag, row, column);
    visitedSet.clear();
    JudgeNearSquare();
    if (clearedGroup.size() > 3) newSpecialCode = BombType(clearedGroup);
    clearedGroup.insert(nearObstacleSet.begin(), nearObstacleSet.end());
    if (clearedGroup.size() > 1) {
        PageData* data = PageData::getInstance();
        ++data->movesUsed;
        if (StepLimitSquare::_isStepLimitMode) countStepLimit();
        if (levelData.mode == "Move" && levelData.moveLimit - data->movesUsed <= kWarningMovesLeft) {
            showMovesWarning();
        }
    }
    DrawGameInterface(clearedGroup);
}

void PageRun::applyArmedProp(int tag) {
    PageData* data = PageData::getInstance();
    auto take = [data](int k) {
        std::int32_t& left = data->propCount[static_cast<std::size_t>(k - 1)];
        if (left > 0) --left;
    };
    switch (activeProp) {
        case 1:
            selecPropOne(tag);
            if (!clearedGroup.empty()) {
                runAction(engine::Sequence::create(engine::CallFunc::create([this] { PropOneAnimation(); }),
                                                   engine::DelayTime::create(kHammerImpact),
                                                   engine::CallFunc::create([this, take] {
                                                       take(1);
                                                       setPropVisib(1);
                                                       DrawGameInterface(clearedGroup);
                                                   })));
            } else if (propHit) {
                runAction(engine::Sequence::create(engine::CallFunc::create([this] { PropOneAnimation(); }),
                                                   engine::DelayTime::create(kHammerImpact),
                                                   engine::CallFunc::create([this, take] {
                                                       take(1);
                                                       inputOpen = outcome == Outcome::Playing;
                                                       propInUse = false;
                                                       activeProp = 0;
                                                       setPropVisib(1);
                                                       propHit = false;
                                                   })));
            } else {
                inputOpen = true;
                propInUse = false;
                activeProp = 0;
            }
            break;
        case 2:
            take(2);
            setPropVisib(2);
            selecPropTwo(tag);
            break;
        case 3:
            take(3);
            setPropVisib(3);
            selecPropThree(tag);
            break;
        case 4:
            selecPropFour(tag);
            break;
        case 5:
            selecPropFive(tag);
            break;
        default:
            // Armed with no prop (cannot happen through the bar): disarm rather than keep input shut.
            propInUse = false;
            inputOpen = true;
            break;
    }
}

PageRun::TagSet PageRun::getStepLimitSquaer() {
    TagSet tags;
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            const engine::Node* piece = pieceLayer->getChildByTag(tag);
            if (piece && cellcode::isColour(cellcode::codeOf(piece)) &&
                piece->getChildByTag(cellcode::kStepCounterTag)) {
                tags.insert(tag);
            }
        }
    }
    return tags;
}

void PageRun::countStepLimit() {
    const TagSet pieces = getStepLimitSquaer();
    if (pieces.empty()) {
        StepLimitSquare::_overPlusmStep = StepLimitSquare::_newStep;
        return;
    }
    const int left = --StepLimitSquare::_overPlusmStep;
    std::size_t k = 0;
    for (int tag : pieces) {
        ++k;
        engine::Node* counter = pieceLayer->getChildByTag(tag)->getChildByTag(cellcode::kStepCounterTag);
        if (left < kStepFlashBelow) {
            counter->runAction(
                engine::Repeat::create(engine::Sequence::create(engine::TintTo::create(0.6f, 255, 0, 0),
                                                                engine::TintTo::create(1.2f, 255, 255, 255)),
                                       2147483647u));
            if (k == pieces.size() && left != 0)
                VVPlayer::getInstance()->playEffect("music/step_warning.wav");
        } else {
            counter->stopAllActions();
            counter->runAction(engine::TintTo::create(0.2f, 255, 255, 255));
        }
    }
}
