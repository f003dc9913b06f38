// The HUD built at level start (PageRun.h): the moves or time panel with its counter, the score panel
// and label, the clock of a time level, and the goal presentation that opens every level: a goal board
// drops in from 800 above (0.7 s), stays 2.2 s and leaves upwards (0.8 s) while its icons fly to their
// resting places in the HUD, shrinking to 0.72; then the pre-level bombs come in.
// HUD children (z, tag): background (0, 0), pause button (1, 1), moves/time panel (1, 3) with its
// counter label (tag 1), score panel (1, 4), score label (1, 5) fed by a rolling counter, goal layer
// (6), goal icons (6, 6-9), ticks (11). During play: the goal icons of codes, their numbers and ticks,
// the moves warning.
#include <algorithm>
#include <cstdio>

#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/QQNumberFix.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

// The guide code finds the moves/time panel through its own constant with the same value 3, so the
// two must change together. kCounterTag is looked up inside the panel, not in the HUD, so it does
// not clash with the pause button's tag 1.
constexpr int kPanelTag = 3, kScorePanelTag = 4, kScoreLabelTag = 5, kCounterTag = 1;
// Goal indices start at 1, so icon tags run from 6 for the first goal, just past the score label's
// tag 5.
constexpr int kGoalZ = 6, kGoalIconTagBase = 5;
constexpr float kGoalBoardLift = 800, kGoalIconScale = 0.72f;
constexpr int kLastWarningSeconds = 9;
// GBK "PageRun分数位置fnt".
constexpr const char* kScoreLabelKey =
    "PageRun\xB7\xD6\xCA\xFD\xCE\xBB\xD6\xC3"
    "fnt";

}  // namespace

// Minutes are printed without padding behind a fixed 0, seconds with two digits: 95 gives 01:35
// and 60 gives 01:00.
std::string PageRun::clockText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "0%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Must run before CreateGoal, time and setGoaMainPosition, which look the panel up by its tag and
// use it without a null check. The level's mode decides the panel picture, whether the counter
// starts as a clock or a plain move count, and whether the one-second timer is started.
void PageRun::visitionMoveAndScore() {
    const bool timeLevel = levelData.mode == "Time";
    VVSprite* panel = VVSprite::create(timeLevel ? "p6-03-01.png1" : "p6-03.png1");
    hudLayer->addChild(panel, 1, kPanelTag);
    VVLabel* counter = VVLabel::createWithINI(
        "fnt32", timeLevel ? clockText(levelData.timeLimit) : std::to_string(levelData.moveLimit));
    counter->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    panel->addChild(counter, 0, kCounterTag);
    counter->modifyByINI(kMoveLabelKey);
    if (timeLevel) {
        PageData::getInstance()->timeLimit = levelData.timeLimit;
        schedule([this](float dt) { time(dt); }, 1.0f, engine::Scheduler::REPEAT_FOREVER, 2.0f, "time");
    }

    VVSprite* scorePanel = VVSprite::create("p6-04.png1");
    hudLayer->addChild(scorePanel, 1, kScorePanelTag);
    VVLabel* score = VVLabel::createWithINI("fnt32", "0");
    score->setPosition(scorePanel->getPosition());
    hudLayer->addChild(score, 1, kScoreLabelTag);
    score->modifyByINI(kScoreLabelKey);
    auto* roller = QQ::NumberFix<int>::create();
    roller->speedDivisor = 10;
    roller->init(PageData::getInstance()->score);
    hudLayer->addChild(roller);
    // The callback holds the label as a plain pointer. Label and roller are both children of the
    // HUD, so whoever removes the label alone must also stop the roller.
    roller->onValue = [score](std::int32_t value) { score->setString(std::to_string(value)); };
}

// One tick of the clock. secondsUsed is the state that counts up; the counter shows the limit
// minus it. The float argument is ignored, so a late tick still counts as one second.
void PageRun::time(float) {
    PageData* data = PageData::getInstance();
    const int limit = levelData.timeLimit;
    auto* counter = dynamic_cast<VVLabel*>(hudLayer->getChildByTag(kPanelTag)->getChildByTag(kCounterTag));
    // Counting goes one past the limit and then stops. With a limit of 60, secondsUsed equals 60
    // on a single tick and stays at 61 afterwards, which keeps the equality test below from
    // scheduling the defeat again. The counter is not rewritten at 61, so it never shows a
    // negative time.
    if (data->secondsUsed <= limit) ++data->secondsUsed;
    if (data->secondsUsed <= limit && counter) counter->setString(clockText(limit - data->secondsUsed));
    // With a limit of 60 the warning starts when secondsUsed reaches 51, nine seconds before the
    // end. The tint takes 0.3 + 0.3 + 1.2 = 1.8 seconds, longer than a tick, so successive
    // warnings overlap.
    if (limit - data->secondsUsed <= kLastWarningSeconds && counter) {
        counter->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f),
            engine::CallFunc::create([] { VVPlayer::getInstance()->playEffect("music/warning.wav"); }),
            engine::TintTo::create(0.3f, 255, 0, 0), engine::TintTo::create(1.2f, 255, 255, 255)));
    }
    // Time running out loses the level only if goals are still open and no outcome has been
    // decided. Input is closed at once, a second before the defeat itself.
    if (data->secondsUsed == limit && !remainingGoals.is_CompletedGoal() && outcome == Outcome::Playing) {
        inputOpen = false;
        vv_scheduleActionOnce(this, 1.0f, [this](float) { defeat("Time"); });
    }
}

// Maps a goal code to its picture. Two ranges are shifted to the picture numbering: 9 gives
// p9-06.png1 and 17 gives p11-03.png1. Codes outside 1 to 21 share the last picture, among them
// 37, which getSameGoalPosition uses for the whole group 15 to 20.
std::string PageRun::getGoalname(int code) {
    char name[32];
    if (code >= 1 && code <= 6) {
        std::snprintf(name, sizeof name, "p10-0%d.png1", code);
    } else if (code == 7) {
        return "p9-04.png1";
    } else if (code >= 8 && code <= 11) {
        std::snprintf(name, sizeof name, "p9-0%d.png1", code - 3);
    } else if (code == 12) {
        return "p9-03.png1";
    } else if (code == 13) {
        return "p9-10.png1";
    } else if (code == 14) {
        return "p9-11.png1";
    } else if (code >= 15 && code <= 20) {
        std::snprintf(name, sizeof name, "p11-0%d.png1", code - 14);
    } else if (code == 21) {
        return "p9-09.png1";
    } else {
        return "p11-01-02.png1";
    }
    return name;
}

// Builds the goal board and runs the opening as one sequence on the HUD. The level's goals must
// already be in remainingGoals, and there may be no more than four of them, since their number
// picks the row of offsets.
void PageRun::CreateGoal() {
    engine::Layer* goalLayer = engine::Layer::create();
    hudLayer->addChild(goalLayer, kGoalZ);
    // A see-through button over the whole screen keeps taps off the board while the goals show.
    VVMenu* cover = VVMenu::createWithImage("p1-01.png1", "", "");
    cover->setOpacity(1);
    goalLayer->addChild(cover, 0);
    VVSprite* board = VVSprite::create("p6-01.png1");
    board->setPosition(board->getPosition() + engine::Vec2(0, kGoalBoardLift));
    goalLayer->addChild(board, 1);

    const int goals = static_cast<int>(remainingGoals.goals.size());
    // Row goals - 1 holds the horizontal offsets from the board's centre in goal order. Three
    // goals use {0, 80, -80}: the first in the middle, the second to its right, the third to its
    // left.
    static constexpr float kOffsets[kMaxGoalSlots][kMaxGoalSlots] = {
        {0}, {40, -40}, {0, 80, -80}, {40, -40, 120, -120}};
    const engine::Vec2 centre(board->getContentSize().width / 2, board->getContentSize().height / 2);
    for (int i = 1; i <= goals; ++i) {
        GoalImage(board, remainingGoals.getGoalType(i - 1), remainingGoals.getGoalQuantity(i - 1),
                  centre + engine::Vec2(kOffsets[goals - 1][i - 1], 0), i);
    }
    // The resting places must be set before flyIcons runs, as the flight reads its targets from
    // goalIconPositions.
    setGoaMainPosition();

    // The flight takes 0.8 seconds, as long as the board's way out, so the icons land about when
    // finish runs. setGoalAction has moved them to the HUD by then, so they outlive the goal layer
    // and its board.
    auto flyIcons = [this, board, goals] {
        for (int i = 1; i <= goals; ++i) {
            engine::Node* icon = setGoalAction(board, i);
            icon->runAction(engine::Spawn::create(engine::MoveTo::create(0.8f, goalIconPositions[i - 1]),
                                                  engine::ScaleTo::create(0.8f, kGoalIconScale)));
        }
    };
    // The guide comes before the test because a board guide with a missing target clears its
    // pending flag. The bombs then come from here; otherwise nothing would bring them in.
    auto finish = [this, goalLayer] {
        goalLayer->removeFromParent();
        guideAfterGoals();
        // Levels whose guide is still showing get their bombs from it.
        static constexpr int kExplainedLevels[] = {7, 9, 15, 16, 23, 31, 52, 75, 93};
        const PageData* data = PageData::getInstance();
        const int level = data->currentLevel;
        // The search comes first in the condition, so the flag is read only for a listed level and
        // level - 1 is a valid index.
        const bool waitsForGuide = std::find(std::begin(kExplainedLevels), std::end(kExplainedLevels),
                                             level) != std::end(kExplainedLevels) &&
                                   data->guidePending[static_cast<std::size_t>(level - 1)] != 0;
        if (!waitsForGuide) BuyBombIntoPlay();
    };
    hudLayer->runAction(engine::Sequence::create(
        engine::TargetedAction::create(board, engine::MoveBy::create(0.7f, {0, -kGoalBoardLift})),
        engine::DelayTime::create(2.2f), engine::CallFunc::create(flyIcons),
        engine::TargetedAction::create(board, engine::MoveBy::create(0.8f, {0, kGoalBoardLift})),
        engine::CallFunc::create(finish)));
}

// The index becomes the icon's tag on the board, by which setGoalAction fetches it. The type is
// kept as user data for getSameGoalPosition, and the quantity label gets tag 1 for
// UpdateGoalNumber. Being a child of the icon, the label flies and shrinks with it.
void PageRun::GoalImage(engine::Node* board, int type, int quantity, engine::Vec2 position, int index) {
    VVSprite* icon = VVSprite::create(getGoalname(type));
    icon->setPosition(position);
    icon->setUserData(type);
    board->addChild(icon, 0, index);
    VVLabel* number = VVLabel::createWithINI("fnt32", std::to_string(quantity));
    number->setPosition(icon->getContentSize().width / 2, -15);
    icon->addChild(number, 0, 1);
}

// Places are measured leftwards from the moves/time panel in shares of the screen width. One goal
// shares the branch for three and simply leaves the two side places unused.
void PageRun::setGoaMainPosition() {
    const int goals = static_cast<int>(remainingGoals.goals.size());
    const engine::Vec2 panel = hudLayer->getChildByTag(kPanelTag)->getPosition();
    const float width = vv_dsWidth();
    engine::Vec2* icons = goalIconPositions;
    if (goals == 1 || goals == 3) {
        icons[0] = panel - engine::Vec2(0.31f * width, 0);
        icons[1] = icons[0] - engine::Vec2(80, 0);
        icons[2] = icons[0] + engine::Vec2(80, 0);
    } else if (goals == 2) {
        icons[0] = panel - engine::Vec2(0.26f * width, 0);
        icons[1] = icons[0] - engine::Vec2(100, 0);
    } else if (goals == 4) {
        icons[0] = panel - engine::Vec2(0.44f * width, 0);
        for (int i = 1; i < kMaxGoalSlots; ++i) icons[i] = icons[i - 1] + engine::Vec2(60, 0);
    }
}

// Moves an icon from the board to the HUD without a visible jump, by converting its position
// through world space.
engine::Node* PageRun::setGoalAction(engine::Node* board, int index) {
    // The reference keeps the icon alive between leaving the board and joining the HUD, when no
    // parent owns it.
    engine::RefPtr<engine::Node> icon(board->getChildByTag(index));
    const engine::Vec2 onScreen = board->convertToWorldSpace(icon->getPosition());
    icon->removeFromParentAndCleanup(false);
    icon->setPosition(hudLayer->convertToNodeSpace(onScreen));
    hudLayer->addChild(icon.get(), kGoalZ, index + kGoalIconTagBase);
    return icon.get();
}

// Codes 15 to 20 are all counted by one goal of type 37, so 17 finds the icon whose user data is
// 37. Returns null if no such icon is in the HUD, which is also the case before the icons have
// flown.
engine::Node* PageRun::getSameGoalPosition(int code) {
    const int wanted = code >= 15 && code <= 20 ? 37 : code;
    for (int i = 1; i <= kMaxGoalSlots; ++i) {
        engine::Node* icon = hudLayer->getChildByTag(i + kGoalIconTagBase);
        if (icon && static_cast<int>(icon->getUserData()) == wanted) return icon;
    }
    return nullptr;
}

// Each call brings a shown number at most one step closer to the real one: shown 12 with 9
// remaining needs three calls. Slots without an icon are skipped and keep their shown quantity.
void PageRun::UpdateGoalNumber() {
    for (int i = 0; i < kMaxGoalSlots; ++i) {
        engine::Node* icon = hudLayer->getChildByTag(i + 1 + kGoalIconTagBase);
        auto* number = icon ? dynamic_cast<VVLabel*>(icon->getChildByTag(1)) : nullptr;
        if (!number) continue;
        if (remainingGoals.getGoalQuantity(i) < shownGoalQuantities[i]) --shownGoalQuantities[i];
        number->setString(std::to_string(shownGoalQuantities[i]));
    }
}

// The sound plays even if the code has no icon. Nothing here looks for an earlier tick, so call it
// once per finished goal.
void PageRun::createTick(int code) {
    VVPlayer::getInstance()->playEffect("music/goal.wav");
    engine::Node* icon = getSameGoalPosition(code);
    if (!icon) return;
    VVSprite* tick = VVSprite::create("p6-08.png1");
    tick->setPosition(icon->getPositionX(),
                      icon->getPositionY() - tick->getContentSize().height / 2 - 10);
    hudLayer->addChild(tick, 11);
}

void PageRun::showMovesWarning() {
    auto* panel = hudLayer->getChildByTag(kPanelTag);
    auto* counter = panel ? dynamic_cast<VVLabel*>(panel->getChildByTag(kCounterTag)) : nullptr;
    if (!counter) return;
    // Taken from the move count itself, not from the counter's text.
    const int left = levelData.moveLimit - PageData::getInstance()->movesUsed;
    VVLabel* copy = VVLabel::createWithINI("fnt32", std::to_string(left));
    copy->setColor({255, 0, 0});
    copy->setPosition(counter->getPosition());
    panel->addChild(copy);
    // The counter turns red and stays so, while the copy grows over it, fades and is removed, so
    // that repeated warnings leave no invisible labels in the panel.
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(counter, engine::TintTo::create(0.1f, 255, 0, 0)),
        engine::CallFunc::create([] { VVPlayer::getInstance()->playEffect("music/warning_move.wav"); }),
        engine::TargetedAction::create(
            copy, engine::Spawn::create(engine::ScaleTo::create(0.6f, 3.3f), engine::FadeOut::create(0.6f))),
        engine::TargetedAction::create(copy, engine::RemoveSelf::create())));
}
