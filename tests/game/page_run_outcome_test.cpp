// The end of a level on small fixture boards, through the real touch path: the stars of the HUD, the
// bonus waves that turn the moves or seconds left into bombs, the bombs all going off together, the
// victory popup (its reward, its see-through cover that keeps taps off the board, its share button, its
// leaving buttons and what they write into the player record, also in the real store) and the three defeats
// with their delays. Boards are written as real level files from a picture (board_file.h); seeds are fixed.
#include <algorithm>
#include <filesystem>
#include <set>

#include "../engine/scoped_environment.h"
#include "board_screen.h"
#include "engine/render/NullRenderer.h"
#include "page_run_fixture.h"

namespace {

using board_file::Board;
using page_run_test::audio;
using page_run_test::codeAt;
using page_run_test::played;
using page_run_test::tagOf;

// The red pair at the bottom left wins a level whose only goal is two red pieces.
const Board kWinBoard{
    .cells = {"121", "212", "331"}, .properties = {{"Move", 5}, {"RedSquareTag", 2}}, .pieceTypes = {4}};
const int kWinningTap = tagOf(2, 0);

Board withProperties(Board board, std::map<std::string, int> properties) {
    board.properties = std::move(properties);
    return board;
}

class Outcome : public page_run_test::BoardScreen {
protected:
    static engine::Node* popup(const PageRun* page) { return page->getChildByTag(PageRun::kPopupTag); }
    // Runs until the popup has come in (its next button shown); false when it never does.
    bool untilPopupShown(const PageRun* page, unsigned maxFrames = 1500) {
        return headless_->runUntil(
            [page] {
                const engine::Node* layer = popup(page);
                const engine::Node* next = layer ? layer->getChildByTag(8) : nullptr;
                return next && next->isVisible();
            },
            maxFrames);
    }
    // A tap on a child of the popup through the real touch path.
    void press(const PageRun* page, int tag) {
        engine::Node* layer = popup(page);
        ASSERT_NE(layer, nullptr);
        engine::Node* button = layer->getChildByTag(tag);
        ASSERT_NE(button, nullptr);
        headless_->tap(layer->convertToWorldSpace(button->getPosition()));
    }
    // Runs until the popup is shown, counting the bonus bombs launched from the moves/time panel (each
    // is in flight, without a cell tag, for 0.4 s) per frame they were first seen at.
    std::vector<int> bombsPerWave(const PageRun* page) {
        std::set<const engine::Node*> seen;
        std::vector<engine::RefPtr<engine::Node>> kept;  // held, so no address is used twice
        std::vector<int> waves;
        unsigned lastFrame = 0;
        headless_->runUntil(
            [&] {
                for (engine::Node* child : page->pieceLayer->getChildren()) {
                    const int code = static_cast<int>(child->getUserData());
                    if (child->getTag() != engine::Node::INVALID_TAG || code < 22 || code > 24) continue;
                    if (!seen.insert(child).second) continue;
                    kept.emplace_back(child);
                    if (waves.empty() || framesRun() - lastFrame > 30) waves.push_back(0);
                    ++waves.back();
                    lastFrame = framesRun();
                }
                const engine::Node* layer = popup(page);
                return layer != nullptr;
            },
            1500);
        return waves;
    }
};

// [SECTION] Stars

TEST_F(Outcome, StarsFollowTheScoreAndAreOnlyEverAdded) {
    PageRun* page = start(kWinBoard);
    PageData* data = PageData::getInstance();
    data->currentLevel = 1;  // target score 11000
    const struct {
        int score, stars;
    } cases[] = {{0, 0}, {2566, 0}, {2567, 1}, {6233, 1}, {6234, 2}, {9899, 2}, {9900, 3}, {50000, 3}};
    for (const auto& c : cases) {
        data->score = c.score;
        EXPECT_EQ(page->starCount(), c.stars) << c.score;
    }
    data->score = 2567;
    page->createStar(page->hudLayer);
    page->createStar(page->hudLayer);
    const engine::Node* first = page->hudLayer->getChildByTag(30);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 2);
    EXPECT_EQ(page->hudLayer->getChildByTag(31), nullptr);
    EXPECT_EQ(played("star.wav"), 1) << "a star already shown is not added again";
    data->score = 9900;
    page->createStar(page->hudLayer);
    EXPECT_EQ(page->hudLayer->getChildByTag(30), first);
    EXPECT_NE(page->hudLayer->getChildByTag(31), nullptr);
    EXPECT_NE(page->hudLayer->getChildByTag(32), nullptr);
    EXPECT_EQ(played("star.wav"), 3);
    data->score = 0;
    page->createStar(page->hudLayer);
    EXPECT_NE(page->hudLayer->getChildByTag(32), nullptr) << "stars stay when the count falls";
    data->currentLevel = 0;  // no level of the game: no target, no stars
    data->score = 50000;
    EXPECT_EQ(page->starCount(), 0);
}

// [SECTION] Bonus phase

TEST_F(Outcome, MovesLeftBecomeWavesOfAtMostFourBombs) {
    const struct {
        int moves;
        std::vector<int> bombs;  // per wave that launches any
        int waves;
    } cases[] = {{1, {}, 1}, {5, {4}, 2}, {9, {4, 4}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        PageData::getInstance()->movesUsed = 0;
        PageRun* page = start(withProperties(kWinBoard, {{"Move", c.moves}, {"RedSquareTag", 2}}));
        tapCell(page, kWinningTap);
        ASSERT_TRUE(headless_->runUntil([page] { return page->outcome == PageRun::Outcome::Won; }, 120));
        const unsigned won = framesRun();
        EXPECT_FALSE(page->inputOpen);
        EXPECT_EQ(bombsPerWave(page), c.bombs);
        EXPECT_EQ(played("move_chang_bomb.wav"), 1);
        // The popup comes 2.0 s after the win, 1.4 s per further wave, 0.5 s to the last blast and 2.72 s
        // of fountain later.
        const double expected = 2.0 + 1.4 * (c.waves - 1) + 0.5 + 2.72;
        EXPECT_NEAR(static_cast<double>(framesRun() - won) / 60, expected, 0.1);
        EXPECT_TRUE(page->inputOpen) << "the popup opens input";
        EXPECT_EQ(PageData::getInstance()->movesUsed, c.moves);
    }
}

// Won on its last move: no new bombs, and the line bomb the winning group left still goes off.
TEST_F(Outcome, TheLastBlastSetsOffTheSpecialPiecesLeftOnTheBoard) {
    Board board{.cells = {"12121", "21212", "33333"},
                .properties = {{"Move", 1}, {"RedSquareTag", 5}},
                .pieceTypes = {4}};
    PageRun* page = start(board, 3);
    tapCell(page, tagOf(2, 2));
    ASSERT_TRUE(headless_->runUntil([page] { return page->outcome == PageRun::Outcome::Won; }, 120));
    const int special = codeAt(page, tagOf(2, 2));
    ASSERT_TRUE(special == 22 || special == 23) << special;
    const int before = PageData::getInstance()->score;
    ASSERT_TRUE(headless_->runUntil([page] { return popup(page) != nullptr; }, 600));
    EXPECT_EQ(PageData::getInstance()->score - before, special == 22 ? 300 : 500);
    EXPECT_NE(codeAt(page, tagOf(2, 2)), special) << "refilled";
}

TEST_F(Outcome, TwentySecondsLeftGiveTwoWavesAndTheClockEndsAtZero) {
    PageRun* page = start(withProperties(kWinBoard, {{"Time", 60}, {"RedSquareTag", 2}}));
    page->unschedule("time");  // the test holds the clock
    PageData* data = PageData::getInstance();
    data->secondsUsed = 40;
    tapCell(page, kWinningTap);
    ASSERT_TRUE(headless_->runUntil([page] { return page->outcome == PageRun::Outcome::Won; }, 120));
    EXPECT_EQ(bombsPerWave(page), (std::vector<int>{4, 1}));
    EXPECT_EQ(played("move_chang_bomb.wav"), 0);
    EXPECT_EQ(data->secondsUsed, 60);
    engine::Node* panel = page->hudLayer->getChildByTag(3);
    auto* shown = dynamic_cast<VVLabel*>(panel->getChildByTag(9));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "00:00");
    EXPECT_EQ(shown->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FALSE(panel->getChildByTag(1)->isVisible());
    int replacements = 0;
    for (engine::Node* child : panel->getChildren()) replacements += child->getTag() == 9;
    EXPECT_EQ(replacements, 1) << "the first wave's label was replaced";
}

// Every line and sudoku bomb on the board at the start goes off, also one inside another's blast, and
// a cell covered twice scores twice; a colour bomb does not go off. The board refills 0.4 s later.
TEST_F(Outcome, BombBlastsSetsOffEveryLineAndSudokuBombAtOnce) {
    Board board{.cells = {"1122", "3344", "5566"}, .pieceTypes = {4}};
    PageRun* page = start(board);
    const struct { int row, column, code; } bombs[] = {{0, 0, 22}, {2, 0, 23}, {1, 1, 24}, {0, 3, 25}};
    for (const auto& bomb : bombs)
        page->pieceLayer->getChildByTag(tagOf(bomb.row, bomb.column))->setUserData(bomb.code);
    page->BombBlasts();
    run(2);
    EXPECT_EQ(PageData::getInstance()->score, (3 + 4 + 9) * 100);
    std::set<int> left;
    for (engine::Node* child : page->pieceLayer->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child) && child->getTag() >= 0) left.insert(child->getTag());
    }
    EXPECT_EQ(left, (std::set<int>{tagOf(0, 3), tagOf(1, 3)}));
    EXPECT_EQ(codeAt(page, tagOf(0, 3)), 25);
    run(30);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NE(page->pieceLayer->getChildByTag(tagOf(row, column)), nullptr) << row << ", " << column;
        }
    }
}

// [SECTION] Popup and leaving

TEST_F(Outcome, ThePopupRewardsDiamondsByLevel) {
    const struct { int level, reward; } cases[] = {{9, 5}, {10, 6}, {150, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PageData* data = PageData::getInstance();
        data->movesUsed = data->score = data->currentLevel = 0;
        PageRun* page = start(kWinBoard);
        data->currentLevel = c.level;
        const int diamonds = data->diamonds;
        tapCell(page, kWinningTap);
        ASSERT_TRUE(headless_->runUntil([page] { return popup(page) != nullptr; }, 900));
        EXPECT_EQ(data->diamonds, diamonds + c.reward) << "added as the popup opens";
        engine::Node* board = popup(page)->getChildByTag(4);
        ASSERT_NE(board, nullptr);
        std::vector<std::string> texts;
        for (engine::Node* child : board->getChildren()) {
            if (auto* label = dynamic_cast<VVLabel*>(child)) texts.push_back(label->getString());
        }
        EXPECT_EQ(texts, (std::vector<std::string>{std::to_string(data->score), std::to_string(c.reward)}));
        EXPECT_EQ(played("victory.wav"), 1);
        ASSERT_TRUE(untilPopupShown(page));
        EXPECT_EQ(data->diamonds, diamonds + c.reward) << "once";
    }
}

TEST_F(Outcome, EachLeavingButtonWritesTheResultOnce) {
    const struct {
        const char* name;
        int level, button;
        std::int32_t best;  // before
        int levelAfter;
        bool nextOpened;
        const std::int32_t PageData::*arrival;
    } cases[] = {
        {"map", 7, 0, 0, 7, true, &PageData::arriveBack},
        {"replay", 7, 7, 1000000, 7, true, &PageData::arriveReplay},
        {"next", 7, 8, 0, 8, true, &PageData::arriveNext},
        {"next after the last level", 150, 8, 0, 151, false, &PageData::arriveEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageData* data = PageData::getInstance();
        data->reset();
        data->movesUsed = data->score = data->afterTips = 0;
        data->guidePending.fill(0);
        PageRun* page = start(kWinBoard);
        data->currentLevel = c.level;
        data->bestScore[static_cast<std::size_t>(c.level - 1)] = c.best;
        tapCell(page, kWinningTap);
        ASSERT_TRUE(untilPopupShown(page));
        const int score = data->score;
        ASSERT_GT(score, 0);
        if (c.button == 0) {
            // The round close button has no tag: it is the popup's first button after the cover.
            engine::Node* layer = popup(page);
            engine::Node* close = layer->getChildren()[3];
            ASSERT_NE(dynamic_cast<VVMenu*>(close), nullptr);
            headless_->tap(layer->convertToWorldSpace(close->getPosition()));
        } else {
            press(page, c.button);
        }
        run(2);
        ASSERT_EQ(page->outcome, PageRun::Outcome::Left);
        EXPECT_EQ(data->bestScore[static_cast<std::size_t>(c.level - 1)], std::max(c.best, score));
        EXPECT_EQ(data->movesUsed, 0);
        EXPECT_EQ(data->secondsUsed, 0);
        EXPECT_EQ(data->score, 0);
        EXPECT_EQ(data->currentLevel, c.levelAfter);
        EXPECT_EQ(data->afterTips, 1);
        EXPECT_EQ(data->mapArrival, data->*c.arrival);
        if (c.level < PageData::kLevelCount) {
            EXPECT_EQ(data->levelOpen[static_cast<std::size_t>(c.level)], c.nextOpened ? 1 : 0);
        }
        EXPECT_EQ(played("botton.wav"), 1);
        // A second press changes nothing more.
        press(page, 8);
        run(2);
        EXPECT_EQ(data->currentLevel, c.levelAfter);
        EXPECT_EQ(played("botton.wav"), 1);
        // What was saved is in the store: read back over changed values.
        const auto best = data->bestScore;
        const auto open = data->levelOpen;
        data->bestScore.fill(-1);
        data->levelOpen.fill(0);
        data->currentLevel = 99;
        data->load();
        EXPECT_EQ(data->bestScore, best);
        EXPECT_EQ(data->levelOpen, open);
        EXPECT_EQ(data->currentLevel, c.levelAfter);
    }
}

// The popup opens input, but its see-through cover swallows every touch: the board takes no tap while
// it is up (a time level, whose board takes taps whatever the clock says).
TEST_F(Outcome, ThePopupKeepsTapsOffTheBoard) {
    PageRun* page = start(withProperties(kWinBoard, {{"Time", 90}, {"RedSquareTag", 2}}));
    tapCell(page, kWinningTap);
    ASSERT_TRUE(untilPopupShown(page));
    ASSERT_TRUE(page->inputOpen);
    // A cell of a group: same colour as a neighbour.
    int groupCell = -1;
    for (int tag : {tagOf(0, 0), tagOf(0, 1), tagOf(0, 2), tagOf(1, 0), tagOf(1, 1), tagOf(1, 2), tagOf(2, 0),
                    tagOf(2, 1), tagOf(2, 2)}) {
        const int code = codeAt(page, tag);
        for (int next : {tag + 1, tag - 1, tag + 20, tag - 20}) {
            if (code >= 1 && code <= 6 && tag % 20 < 3 && next % 20 < 3 && next >= 0 && next < 60 &&
                codeAt(page, next) == code && groupCell < 0) {
                groupCell = tag;
            }
        }
    }
    ASSERT_GE(groupCell, 0) << "the seed gives a group after the bonus";
    const int score = PageData::getInstance()->score;
    tapCell(page, groupCell);
    run(60);
    EXPECT_EQ(PageData::getInstance()->score, score);
    EXPECT_EQ(page->outcome, PageRun::Outcome::Won);
    // The same tap without the popup reaches the board.
    page->removeChildByTag(PageRun::kPopupTag);
    tapCell(page, groupCell);
    run(60);
    EXPECT_GT(PageData::getInstance()->score, score);
}

// The share button sounds and shares a snapshot: on the desktop a JPEG in the pictures folder and a box
// that says where; the popup stays up and the level stays won.
TEST_F(Outcome, TheShareButtonSavesAScreenshotAndThePopupStays) {
    TempDirectory pictures;
    const ScopedEnvironment folder("XDG_PICTURES_DIR", pictures.path().string());
    engine::NullRenderer renderer({72, 128});
    engine::Director::getInstance()->setRenderer(&renderer);
    PageRun* page = start(kWinBoard);
    tapCell(page, kWinningTap);
    ASSERT_TRUE(untilPopupShown(page));
    page_run_test::boxes().clear();
    press(page, 5);
    run(2);
    engine::Director::getInstance()->setRenderer(nullptr);
    EXPECT_EQ(played("botton.wav"), 1);
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.path())) {
        saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".jpg");
    ASSERT_EQ(page_run_test::boxes().size(), 1u);
    const std::string& box = page_run_test::boxes()[0];
    EXPECT_EQ(box.substr(box.size() - saved[0].string().size()), saved[0].string()) << box;
    EXPECT_EQ(page->outcome, PageRun::Outcome::Won);
    EXPECT_NE(popup(page), nullptr);
}

// [SECTION] Defeats

TEST_F(Outcome, DefeatsComeAfterTheirDelayWithTheirReason) {
    const struct {
        const char* name;
        Board board;
        const char* reason;
        double delay;
    } cases[] = {
        {"moves", withProperties(kWinBoard, {{"Move", 1}, {"RedSquareTag", 9}}), "Move", 0.5},
        {"step-limit pieces",
         Board{.cells = {"a1b", "212", "331"},
               .properties = {{"Move", 20}, {"RedSquareTag", 9}},
               .pieceTypes = {4},
               .newStep = 9,
               .overPlusmStep = 1},
         "Bomb", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageData* data = PageData::getInstance();
        data->movesUsed = 0;
        data->defeatReason.clear();
        PageRun* page = start(c.board);
        tapCell(page, kWinningTap);
        // The turn reopens input at 0.6 s; the end-of-turn test closes it once the flights are over.
        ASSERT_TRUE(headless_->runUntil([page] { return page->inputOpen; }, 120));
        ASSERT_TRUE(headless_->runUntil([page] { return !page->inputOpen; }, 60));
        const unsigned judged = framesRun();
        EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
        ASSERT_TRUE(headless_->runUntil([page] { return page->outcome != PageRun::Outcome::Playing; }, 120));
        EXPECT_EQ(page->outcome, PageRun::Outcome::Lost);
        EXPECT_NEAR(static_cast<double>(framesRun() - judged) / 60, c.delay, 0.05);
        EXPECT_EQ(data->defeatReason, c.reason);
        EXPECT_FALSE(page->inputOpen);
        run(120);
        EXPECT_EQ(page->outcome, PageRun::Outcome::Lost) << "one defeat";
        EXPECT_EQ(popup(page), nullptr);
    }
}

// A time level needs its goals met before the clock reaches the limit.
TEST_F(Outcome, ATimeLevelCompletedAtItsLimitIsLost) {
    const struct {
        int secondsUsed;
        PageRun::Outcome outcome;
    } cases[] = {{59, PageRun::Outcome::Won}, {60, PageRun::Outcome::Lost}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsUsed);
        PageData* data = PageData::getInstance();
        data->defeatReason.clear();
        data->secondsUsed = 0;  // the clock of the opening must not run into the limit of the case before
        PageRun* page = start(withProperties(kWinBoard, {{"Time", 60}, {"RedSquareTag", 2}}));
        page->unschedule("time");
        data->secondsUsed = c.secondsUsed;
        tapCell(page, kWinningTap);
        ASSERT_TRUE(headless_->runUntil([page] { return page->outcome != PageRun::Outcome::Playing; }, 240));
        EXPECT_EQ(page->outcome, c.outcome);
        EXPECT_EQ(data->defeatReason, c.outcome == PageRun::Outcome::Lost ? "Time" : "");
        EXPECT_FALSE(page->inputOpen);
    }
}

}  // namespace
