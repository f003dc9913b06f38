// The victory sequence of the level screen (PageRun.h), from the bonus-time banner to the popup's
// buttons: the bonus phase turns the moves or seconds left into line and sudoku bombs that drop onto
// the board in waves of up to four (1.4 s apart) and go off together 0.5 s into each wave; after the
// last wave a fountain of 35 pieces, then, 2.72 s later, the victory popup with its stars, the score,
// the diamond reward (added to the record as the popup opens) and the buttons that write the result
// into the player record and leave.
//
// Input reopens with the popup; its full-screen see-through button swallows every touch, so only the
// popup's own buttons take taps. A leaving button sets outcome Left and replaces the level with the tips
// screen, which leads on to the map; it acts once, later presses do nothing. Share and more apps open
// the online services and leave the popup open.
// Depends on PageData, the clearing routine's plain removal, the refill and the framework. Engine
// thread only.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "Classes/PageTips.h"
#include "Classes/ScreenHelpers.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

constexpr int kPanelTag = 3, kCounterTag = 1, kBonusCounterTag = 9;
constexpr int kBombsPerWave = 4, kSecondsPerBomb = 4;
constexpr float kWaveInterval = 1.4f, kBlastAfter = 0.5f, kRefillAfterBlast = 0.4f, kBombFlight = 0.4f;
constexpr int kFountainPieces = 35;
constexpr float kFountainStep = 0.14f, kFountainJump = 1.5f, kPopupAfter = 2.72f;
constexpr int kPopupZ = 11;
constexpr int kPopupPanelTag = 0, kStarTrayTag = 2, kHeadlineTag = 3, kRewardBoardTag = 4;
constexpr int kShareTag = 5, kMoreAppsTag = 6, kReplayTag = 7, kNextTag = 8;
constexpr const char* kPanel = "p2-02.png1";
// Label spots on the score and reward board, in its own space.
constexpr float kRewardLabelX = 290, kScoreLabelY = 97, kDiamondLabelY = 35;

// GBK "PageRun胜利关卡fnt", "PageVictory得分位置fnt", "PageVictory钻石位置fnt".
constexpr const char* kLevelNumberKey =
    "PageRun\xCA\xA4\xC0\xFB\xB9\xD8\xBF\xA8"
    "fnt";
constexpr const char* kScoreKey =
    "PageVictory\xB5\xC3\xB7\xD6\xCE\xBB\xD6\xC3"
    "fnt";
constexpr const char* kDiamondKey =
    "PageVictory\xD7\xEA\xCA\xAF\xCE\xBB\xD6\xC3"
    "fnt";

struct Breath {
    float x, y, seconds;
};
constexpr Breath kLongBreath[] = {{1, 0.93f, 0.25f}, {0.95f, 1, 0.15f}, {1, 0.93f, 0.35f},
                                  {0.94f, 1, 0.25f}, {1, 0.93f, 0.35f}, {1, 1, 0.25f}};
constexpr Breath kShortBreath[] = {{1, 0.93f, 0.25f}, {0.95f, 1, 0.15f}, {1, 0.93f, 0.35f}, {1, 1, 0.25f}};

// The breathing of a popup button, for ever: a wait of pause seconds before or after the steps.
template <std::size_t N>
engine::Action* breathing(const Breath (&steps)[N], float pause, bool pauseFirst) {
    std::vector<engine::FiniteTimeAction*> sequence;
    if (pauseFirst) sequence.push_back(engine::DelayTime::create(pause));
    for (const Breath& step : steps)
        sequence.push_back(engine::ScaleTo::create(step.seconds, step.x, step.y));
    if (!pauseFirst) sequence.push_back(engine::DelayTime::create(pause));
    return engine::RepeatForever::create(engine::Sequence::create(sequence));
}

// The popup shakes once a star lands: out by 1.5, three swings of 3 and back, home again.
engine::FiniteTimeAction* shake() {
    return engine::Sequence::create(
        engine::MoveBy::create(0.025f, {-1.5f, -1.5f}),
        engine::Repeat::create(engine::Sequence::create(engine::MoveBy::create(0.05f, {3, 3}),
                                                        engine::MoveBy::create(0.05f, {-3, -3})),
                               3),
        engine::MoveBy::create(0.025f, {1.5f, 1.5f}));
}

}  // namespace

// [SECTION] Banner

void PageRun::VictoryParticle() {
    VVSprite* banner = VVSprite::create("p21-11.png1");
    banner->setPosition(vv_vsAt(0.5f, 0.5f));
    addChild(banner, 15, 15);
    banner->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f),
                                                        engine::ScaleTo::create(0.3f, 1.0f)),
                               5),
        engine::RemoveSelf::create()));

    const engine::Vec2 start(vv_dsWidth() / 2, 0);
    const engine::Vec2 targets[] = {vv_vsAt(0.3f, 0.6f), vv_vsAt(0.6f, 0.6f), vv_vsAt(0.8f, 0.6f)};
    for (int k = 1; k <= 3; ++k) {
        VVParticle* spark = VVParticle::create("parts/prop_move_action.plist");
        if (!spark) continue;
        spark->setPosition(start);
        addChild(spark, 14);
        const engine::Vec2 to = targets[k - 1];
        // Run by the level screen, so a spark that has burnt out before landing still leaves its mark.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f * static_cast<float>(k)),
                                     engine::TargetedAction::create(spark, engine::MoveTo::create(0.4f, to)),
                                     engine::TargetedAction::create(spark, engine::RemoveSelf::create()),
                                     engine::CallFunc::create([this, to] {
                                         if (VVParticle* mark = VVParticle::create("parts/signgets.plist")) {
                                             mark->setPosition(to);
                                             addChild(mark, 14);
                                         }
                                     })));
    }
    if (VVParticle* bonus = VVParticle::create("parts/bonustime.plist")) {
        bonus->setPosition(vv_dsWidth(), vv_dsHeight());
        addChild(bonus, 14, 14);
    }
}

// [SECTION] Bonus phase

void PageRun::VictoryActionOne() {
    std::vector<int> cells;
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            if (cellLayer->getChildByTag(tag)) cells.push_back(tag);
        }
    }
    PageData* data = PageData::getInstance();
    const bool timeLevel = levelData.mode == "Time";
    // Wave values: moves 0.25 x m down to 0 (at least one wave), seconds s / 16 while above 0.
    std::vector<float> waves;
    if (timeLevel) {
        for (float x = static_cast<float>(levelData.timeLimit - data->secondsUsed) / 16; x > 0; x -= 1) {
            waves.push_back(x);
        }
    } else {
        for (float x = 0.25f * static_cast<float>(levelData.moveLimit - data->movesUsed); x >= 0; x -= 1) {
            waves.push_back(x);
        }
    }
    // A time level always has a second left here, so it has a wave too; the guard keeps the sequence
    // going to the popup whatever the record says.
    if (waves.empty()) waves.push_back(0);
    for (std::size_t k = 0; k < waves.size(); ++k) {
        const bool last = timeLevel ? waves[k] <= 1 : waves[k] < 1;
        vv_scheduleActionOnce(
            this, kWaveInterval * static_cast<float>(k), [this, cells, timeLevel, last](float) {
                PageData* record = PageData::getInstance();
                for (int n = 0; n < kBombsPerWave; ++n) {
                    if (timeLevel ? record->secondsUsed >= levelData.timeLimit
                                  : record->movesUsed >= levelData.moveLimit) {
                        break;
                    }
                    TimeOrMoveChangeBomb(cells);
                    if (timeLevel) {
                        record->secondsUsed += kSecondsPerBomb;
                    } else {
                        ++record->movesUsed;
                    }
                }
                if (timeLevel) {
                    engine::Node* panel = hudLayer->getChildByTag(kPanelTag);
                    if (panel) {
                        if (engine::Node* counter = panel->getChildByTag(kCounterTag))
                            counter->setVisible(false);
                        panel->removeChildByTag(kBonusCounterTag);
                        const int left = levelData.timeLimit - record->secondsUsed;
                        VVLabel* shown =
                            VVLabel::createWithINI("fnt32", left > 0 ? clockText(left) : "00:00");
                        shown->setPosition(panel->getContentSize().width / 2,
                                           panel->getContentSize().height / 2);
                        panel->addChild(shown, 0, kBonusCounterTag);
                        shown->modifyByINI(kMoveLabelKey);
                        shown->setColor({255, 0, 0});  // after the correction, which sets a colour too
                    }
                }
                vv_scheduleActionOnce(this, kBlastAfter, [this, last](float) {
                    BombBlasts();
                    if (last) VictoryActionTwo();
                });
            });
    }
}

void PageRun::TimeOrMoveChangeBomb(const std::vector<int>& cells) {
    const std::uint32_t r = vv_rand();
    const int kind = static_cast<int>(r % 3);
    VVSprite* bomb = VVSprite::create(pictureName("p9-%d.png", kind + 12));
    bomb->setUserData(kind + kVerticalBomb);
    engine::Vec2 start;
    if (engine::Node* panel = hudLayer->getChildByTag(kPanelTag)) {
        start = pieceLayer->convertToNodeSpace(panel->getParent()->convertToWorldSpace(panel->getPosition()));
    }
    bomb->setPosition(start);
    pieceLayer->addChild(bomb);
    if (cells.empty()) return;
    const int cell = cells[vv_rand() % cells.size()];
    bomb->runAction(engine::Sequence::create(engine::MoveTo::create(kBombFlight, TagConverPoint(cell)),
                                             engine::CallFunc::create([this, bomb, cell] {
                                                 engine::Node* old = pieceLayer->getChildByTag(cell);
                                                 if (old && old != bomb) old->removeFromParent();
                                                 bomb->setTag(cell);
                                             })));
}

void PageRun::BombBlasts() {
    // The whole board is read before anything leaves: every bomb goes off, also one another covers.
    std::vector<CellSet> blasts;
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            const engine::Node* piece = pieceLayer->getChildByTag(tag);
            const int code = piece ? codeOf(piece) : 0;
            if (code == kVerticalBomb) {
                blasts.push_back(VerticalDelete(tag));
                VerticalAnimation(tag);
            } else if (code == kHorizontalBomb) {
                blasts.push_back(HorizontalDelete(tag));
                HorizontaAnimation(tag);
            } else if (code == kSudokuBomb) {
                blasts.push_back(SudokuDelete(tag, 3));
                SudokuAnimation(tag);
            }
        }
    }
    for (const CellSet& cells : blasts) PieceDelete(cells);
    vv_scheduleActionOnce(this, kRefillAfterBlast, [this](float) {
        createStar(hudLayer);
        CreateSquare();
    });
}

// [SECTION] Fountain

void PageRun::VictoryActionTwo() {
    const float width = vv_dsWidth(), height = vv_dsHeight();
    for (int i = 0; i < kFountainPieces; ++i) {
        VVSprite* piece = VVSprite::create(pictureName("p10-0%d.png1", static_cast<int>(vv_rand() % 6 + 1)));
        piece->setPosition(width / 2, -80);
        addChild(piece);
        const engine::Vec2 edge = (vv_rand() & 1u) == 0 ? engine::Vec2(width, 0) : engine::Vec2(0, 0);
        piece->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFountainStep * static_cast<float>(i / 2 + 1)),
            engine::CallFunc::create([] { playSound("fly_square.wav"); }),
            engine::JumpTo::create(kFountainJump, edge, height / 2, 1), engine::RemoveSelf::create()));
    }
    vv_scheduleActionOnce(this, kPopupAfter, [this](float) {
        Victory();
        inputOpen = true;
    });
}

// [SECTION] Popup

void PageRun::Victory() {
    playSound("victory.wav");
    PageData* data = PageData::getInstance();
    engine::Layer* popup = engine::Layer::create();
    addChild(popup, kPopupZ, kPopupTag);
    popup->addChild(engine::LayerColor::create({0, 0, 0, 128}));
    VVMenu* cover = VVMenu::createWithImage("p1-01.png1");
    cover->setOpacity(0);
    popup->addChild(cover);
    VVSprite* panel = VVSprite::create(kPanel);
    panel->setVisible(false);
    popup->addChild(panel, 0, kPopupPanelTag);
    auto place = [popup, panel](engine::Node* node, const char* name, int z, int tag) {
        vv_gatePositionRelateTo(kPanel, panel, name, node);
        node->setVisible(false);
        popup->addChild(node, z, tag);
    };

    VVMenu* toMap = VVMenu::createWithImage("p2-01.png1");
    toMap->setMenuCallback([this](VVMenu*) { leaveVictory(Leave::Map); });
    place(toMap, "p2-01.png1", 0, engine::Node::INVALID_TAG);

    const int level = data->currentLevel;
    place(createLevelPlate(level, kLevelNumberKey), "p2-03.png1", 0, engine::Node::INVALID_TAG);
    place(VVSprite::create("p2-09.png1"), "p2-09.png1", 0, kStarTrayTag);

    const int stars = starCount();
    for (int k = 0; k < stars; ++k) {
        const std::string name = pictureName("p2-%02d.png1", k + 10);
        VVSprite* star = VVSprite::create(name);
        star->setScale(0);
        place(star, name.c_str(), 1, engine::Node::INVALID_TAG);
        const float wait = 0.5f * static_cast<float>(k);
        star->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.0f + wait),
                                     engine::EaseElasticOut::create(engine::ScaleTo::create(0.7f, 1))));
        popup->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.3f + wait), engine::CallFunc::create([popup, star] {
                if (VVParticle* burst = VVParticle::create("parts/g_start.plist")) {
                    burst->setPosition(star->getPosition());
                    popup->addChild(burst, 1);
                }
                playSound("star.wav");
            }),
            shake()));
    }

    place(VVSprite::create("p14-01.png1"), "p14-01.png1", 0, kHeadlineTag);
    VVSprite* board = VVSprite::create("p14-02.png1");
    const int reward = level / 10 + 5;
    data->diamonds += reward;
    const struct {
        int value;
        float y;
        const char* key;
    } labels[] = {{data->score, kScoreLabelY, kScoreKey}, {reward, kDiamondLabelY, kDiamondKey}};
    for (const auto& text : labels) {
        VVLabel* label = VVLabel::createWithINI("fnt32", std::to_string(text.value));
        label->setPosition(kRewardLabelX, text.y);
        board->addChild(label, 3);
        label->modifyByINI(text.key);
    }
    place(board, "p14-02.png1", 0, kRewardBoardTag);

    const struct {
        const char* name;
        int tag;
        engine::Action* animation;
        std::function<void(VVMenu*)> press;
    } buttons[] = {
        {"p14-03.png1", kShareTag, breathing(kLongBreath, 2, true),
         [](VVMenu*) {
             playClick();
             vv_shareScreen();
         }},
        {"p14-04.png1", kMoreAppsTag, breathing(kLongBreath, 2, false),
         [](VVMenu*) {
             playClick();
             vv_adShowMoreApps();
         }},
        {"p14-05.png1", kReplayTag, breathing(kShortBreath, 1, true),
         [this](VVMenu*) { leaveVictory(Leave::Replay); }},
        {"p14-06.png1", kNextTag, breathing(kShortBreath, 1, false),
         [this](VVMenu*) { leaveVictory(Leave::Next); }},
    };
    for (const auto& button : buttons) {
        VVMenu* menu = VVMenu::createWithImage(button.name);
        menu->setMenuCallback(button.press);
        place(menu, button.name, 0, button.tag);
        menu->runAction(button.animation);
    }

    panel->setScale(0.1f);
    panel->setVisible(true);
    panel->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.8f, 1), engine::CallFunc::create([popup] {
                                     for (engine::Node* child : popup->getChildren()) child->setVisible(true);
                                 })));
}

// [SECTION] Leaving

void PageRun::leaveVictory(Leave how) {
    if (outcome != Outcome::Won) return;
    playClick();
    PageData* data = PageData::getInstance();
    const int level = data->currentLevel;
    if (level >= 1 && level <= PageData::kLevelCount) {
        auto& best = data->bestScore[static_cast<std::size_t>(level - 1)];
        best = std::max(best, data->score);
    }
    data->movesUsed = data->secondsUsed = data->score = 0;
    // Winning the last level opens nothing.
    if (level >= 1 && level < PageData::kLevelCount) data->levelOpen[static_cast<std::size_t>(level)] = 1;
    if (how == Leave::Next) ++data->currentLevel;
    data->save();
    data->afterTips = 1;
    if (how == Leave::Map) {
        data->mapArrival = data->arriveBack;
    } else if (how == Leave::Replay) {
        data->mapArrival = data->arriveReplay;
    } else {
        data->mapArrival =
            data->currentLevel == PageData::kLevelCount + 1 ? data->arriveEnd : data->arriveNext;
    }
    inputOpen = false;
    outcome = Outcome::Left;
    vv_sceneReplace(PageTips::createScene(), true);
}
