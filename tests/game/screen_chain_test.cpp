// How the game's screens chain, walked through real presses: every button is pressed through the touch
// path (a touch down and up at its screen point, tools/play/ScreenPress.h) and every level is lost by a
// real tap. One table holds the rows: where a row starts, what the player does, the screens that follow
// (scene stacks, bottom first, in the order they come) and the record afterwards: lives, diamonds and
// the sound switch read back from the real store, afterTips and mapArrival (which the store does not
// keep) from the running record; a row that returns to the map for the same level also finds its booster
// selection open over the map.
// Also the continue for each defeat reason, and bad input: too few diamonds for the continue, a record
// with no lives left.
#include <algorithm>
#include <functional>
#include <optional>

#include "Classes/PageDefeat.h"
#include "Classes/PageHelp.h"
#include "Classes/PageMain.h"
#include "Classes/PageMap.h"
#include "Classes/PagePaused.h"
#include "Classes/PageSelectProp.h"
#include "Classes/PageTips.h"
#include "Classes/ScreenButtons.h"
#include "board_file.h"
#include "page_run_fixture.h"
#include "tools/play/ScreenPress.h"

namespace {

using board_file::Board;
using page_run_test::tagOf;

// A level lost by its first tap: one move, and a goal of nine red pieces that one tap cannot meet.
const Board kMovesLost{
    .cells = {"121", "212", "331"}, .properties = {{"Move", 1}, {"RedSquareTag", 9}}, .pieceTypes = {4}};
// A time level whose three seconds run out during the opening (the clock starts 2 s into it).
const Board kTimeLost{
    .cells = {"121", "212", "331"}, .properties = {{"Time", 3}, {"RedSquareTag", 9}}, .pieceTypes = {4}};
// Countdown pieces one step from going off.
const Board kBombLost{.cells = {"a1b", "212", "331"},
                      .properties = {{"Move", 20}, {"RedSquareTag", 9}},
                      .pieceTypes = {4},
                      .newStep = 9,
                      .overPlusmStep = 1};
const int kTap = tagOf(2, 0);  // the red pair

// What a row leaves in the record.
struct Record {
    int lives = 5, diamonds = 50, afterTips = 0, mapArrival = -1, soundOn = 1;
};

class ScreenChain : public page_run_test::LevelScreen {
public:
    void SetUp() override {
        LevelScreen::SetUp();
        vv_setNewestSceneForMenu(nullptr);
        VVPlayer::getInstance()->setSoundEnableFunc([] { return PageData::getInstance()->soundOn != 0; });
        PageData::getInstance()->currentLevel = 1;  // the fixture levels stand in for level 1 on the map
    }
    void TearDown() override {
        VVPlayer::getInstance()->setSoundEnableFunc(nullptr);
        engine::Director::getInstance()->popToRootScene();
        if (headless_) headless_->runFrames(1);
        LevelScreen::TearDown();
    }

    // [SECTION] Reaching a screen
    void show(VVScene* scene) {
        scene_ = scene;
        stage(1);
    }
    // A fixture level on stage with input open.
    PageRun* level(const Board& board) {
        PageRun* page = open(board_file::write(dir_.path().string(), "level", board));
        stage(1);
        EXPECT_TRUE(untilInputOpen(page));
        return page;
    }
    void pause() {
        level(kMovesLost);
        press("p6-02.png1");
        untilStack("PageRun,PagePaused");
    }
    // The continue offer of a level lost by its first tap (or by its clock).
    PageRun* lose(const Board& board = kMovesLost) {
        PageRun* page = open(board_file::write(dir_.path().string(), "level", board));
        stage(1);
        if (board.properties.contains("Move")) {
            EXPECT_TRUE(untilInputOpen(page));
            tapCell(page, kTap);
        }
        untilStack("PageRun,PageDefeat", 900);
        return page;
    }
    void failurePanel() {
        lose();
        press("p15-03.png1");
    }

    // [SECTION] Acting and looking
    void press(const std::string& image) {
        ASSERT_TRUE(play::pressButton(*headless_, image)) << image << " is not on the screen";
        run(1);
    }
    // Runs until the scene stack reads stack and its top scene is on stage.
    void untilStack(const std::string& stack, unsigned frames = 120) {
        EXPECT_TRUE(headless_->runUntil(
            [&] {
                const auto& scenes = vv_sceneGetSceneStack();
                return vv_sceneGetSceneStackString() == stack && vv_sceneGetRunning() == scenes.back() &&
                       scenes.back()->isRunning();
            },
            frames))
            << "wanted " << stack << ", have " << vv_sceneGetSceneStackString();
    }
    // The booster selection open over the running map (the map's replay arrival puts it up after 0.5 s).
    bool untilSelection() {
        return headless_->runUntil(
            [] {
                PageMap* map = page_run_test::runningPage<PageMap>();
                if (!map) return false;
                return std::ranges::any_of(map->getChildren(), [](engine::Node* child) {
                    return dynamic_cast<PageSelectProp*>(child) != nullptr;
                });
            },
            120);
    }
    // The stored fields read back from the store, with the transient ones of the running record.
    Record record() {
        run(1);  // a save asked for is written on the next tick
        std::array<std::uint8_t, PageData::kStoredBlockSize + 1> bytes{};
        EXPECT_EQ(vv_dataLoad("data", bytes.data(), PageData::kStoredBlockSize), PageData::kStoredBlockSize);
        PageData::StoredBlock block;
        std::copy_n(bytes.begin(), block.size(), block.begin());
        const PageData* data = PageData::getInstance();
        PageData stored;
        stored.fromStoredBlock(block);
        return {stored.lives, stored.diamonds, data->afterTips, data->mapArrival, stored.soundOn};
    }
    // The running record saved as it is, so a row that saves nothing reads back its start.
    void saveStart() { PageData::getInstance()->saveNow(); }

    using LevelScreen::tapCell;
    // The first node under root with that name, pressable or not.
    static engine::Node* findNode(engine::Node* root, const std::string& name) {
        if (!root || root->getName() == name) return root;
        for (engine::Node* child : root->getChildren()) {
            if (engine::Node* found = findNode(child, name)) return found;
        }
        return nullptr;
    }

    TempDirectory dir_;
};

TEST_F(ScreenChain, EveryRowLeadsToItsScreensAndWritesTheRecord) {
    struct Row {
        const char* from;
        const char* action;
        std::function<void(ScreenChain&)> reach;
        std::vector<std::string> act;  // the buttons pressed, in order
        std::vector<std::string> screens;
        Record after;
        bool selection = false;  // the booster selection opens over the map
    };
    const Row rows[] = {
        {"main menu",
         "play",
         [](ScreenChain& t) { t.show(PageMain::createScene()); },
         {"p1-03.png1"},
         {"PageTips", "PageMap"},
         {.afterTips = 1}},
        {"tips (booster selection's start)",
         "after 0.8 s",
         [](ScreenChain& t) {
             PageData::getInstance()->afterTips = 2;  // as the map sets it for a level it starts
             PageData::getInstance()->currentLevel = 1;
             t.show(PageTips::createScene());
         },
         {},
         {"PageTips", "PageRun"},
         {.afterTips = 2}},
        {"level",
         "pause button",
         [](ScreenChain& t) { t.level(kMovesLost); },
         {"p6-02.png1"},
         {"PageRun,PagePaused"},
         {}},
        {"pause", "resume (continue)", [](ScreenChain& t) { t.pause(); }, {"p12-03.png1"}, {"PageRun"}, {}},
        {"pause", "resume (corner)", [](ScreenChain& t) { t.pause(); }, {"p12-01.png1"}, {"PageRun"}, {}},
        {"pause",
         "restart",
         [](ScreenChain& t) { t.pause(); },
         {"p12-04.png1"},
         {"PageTips", "PageMap"},
         {.afterTips = 2, .mapArrival = -1},
         true},
        {"pause",
         "quit",
         [](ScreenChain& t) { t.pause(); },
         {"p12-05.png1"},
         {"PageTips", "PageMap"},
         {.afterTips = 1}},
        {"pause",
         "sound off",
         [](ScreenChain& t) { t.pause(); },
         {"p12-06.png1"},
         {"PageRun,PagePaused"},
         {.soundOn = 0}},
        {"pause",
         "sound off and on",
         [](ScreenChain& t) { t.pause(); },
         {"p12-06.png1", "p12-06-01.png1"},
         {"PageRun,PagePaused"},
         {}},
        {"level",
         "moves run out",
         [](ScreenChain& t) { t.tapCell(t.level(kMovesLost), kTap); },
         {},
         {"PageRun,PageDefeat"},
         {}},
        {"defeat",
         "continue (8 diamonds)",
         [](ScreenChain& t) { t.lose(); },
         {"p15-04.png1"},
         {"PageRun"},
         {.diamonds = 42}},
        {"defeat",
         "free retry",
         [](ScreenChain& t) { t.lose(); },
         {"p15-01.png1"},
         {"PageTips", "PageMap"},
         {.afterTips = 2, .mapArrival = -1},
         true},
        {"defeat", "give up", [](ScreenChain& t) { t.lose(); }, {"p15-03.png1"}, {"PageRun,PageDefeat"}, {}},
        {"failure panel",
         "close",
         [](ScreenChain& t) { t.failurePanel(); },
         {"p2-01.png1"},
         {"PageTips", "PageMap"},
         {.lives = 4, .afterTips = 1, .mapArrival = -1}},
        {"failure panel",
         "replay",
         [](ScreenChain& t) { t.failurePanel(); },
         {"p16-04.png1"},
         {"PageTips", "PageMap"},
         {.lives = 4, .afterTips = 2, .mapArrival = -1},
         true},
        {"help",
         "back",
         [](ScreenChain& t) { t.show(PageHelp::createScene()); },
         {"p19-02.png1"},
         {"PageMap"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + ": " + row.action);
        SetUp();
        saveStart();
        row.reach(*this);
        for (const std::string& image : row.act) press(image);
        for (const std::string& stack : row.screens) untilStack(stack, 900);
        if (row.selection) EXPECT_TRUE(untilSelection()) << "the booster selection over the map";
        const Record got = record();
        EXPECT_EQ(got.lives, row.after.lives);
        EXPECT_EQ(got.diamonds, row.after.diamonds);
        EXPECT_EQ(got.afterTips, row.after.afterTips);
        EXPECT_EQ(got.mapArrival, row.after.mapArrival);
        EXPECT_EQ(got.soundOn, row.after.soundOn);
        TearDown();
    }
}

// The continue for each reason: the level comes back and, once the label has flown, has its extra
// moves, seconds or countdown steps, input open again. With exactly the price the diamonds go to 0.
TEST_F(ScreenChain, ContinueGivesEachDefeatItsExtra) {
    struct Case {
        const char* reason;
        const Board* board;
        std::function<bool(const PageRun&)> extra;
    } cases[] = {
        {"Move", &kMovesLost, [](const PageRun&) { return PageData::getInstance()->movesUsed == 1 - 5; }},
        {"Time", &kTimeLost,
         [](const PageRun&) {
             const PageData* data = PageData::getInstance();
             return data->timeLimit == 3 && data->secondsUsed <= 3 - 15 + 1;  // the clock may tick once
         }},
        {"Bomb", &kBombLost, [](const PageRun&) { return StepLimitSquare::_overPlusmStep == 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        SetUp();
        PageData::getInstance()->diamonds = PageDefeat::kContinuePrice;
        PageRun* page = lose(*c.board);
        EXPECT_EQ(PageData::getInstance()->defeatReason, c.reason);
        EXPECT_EQ(page->outcome, PageRun::Outcome::Lost);
        press("p15-04.png1");
        untilStack("PageRun");
        EXPECT_FALSE(page->inputOpen) << "the extra comes with the label";
        ASSERT_TRUE(untilInputOpen(page, 90));
        EXPECT_TRUE(c.extra(*page));
        EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
        EXPECT_EQ(record().diamonds, 0);
        TearDown();
    }
}

// Bad input: with fewer diamonds than the price the continue button is shown disabled, a tap on it
// does nothing (the offer stays, nothing is taken) and give up pulses instead.
TEST_F(ScreenChain, TooFewDiamondsRefuseTheContinue) {
    PageData::getInstance()->diamonds = PageDefeat::kContinuePrice - 1;
    lose();
    engine::Node* screen = vv_sceneGetRunning();
    EXPECT_EQ(findButton(screen, "p15-04.png1"), nullptr);
    auto* disabled = dynamic_cast<VVMenu*>(findNode(screen, "p15-04-01.png1"));
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_EQ(disabled->getNumberOfRunningActions(), 0u);
    EXPECT_GT(findButton(screen, "p15-03.png1")->getNumberOfRunningActions(), 0u) << "give up pulses";
    const engine::Size size = disabled->getContentSize();
    headless_->tap(disabled->convertToWorldSpace({size.width / 2, size.height / 2}));
    run(30);
    EXPECT_EQ(vv_sceneGetSceneStackString(), "PageRun,PageDefeat");
    EXPECT_EQ(PageData::getInstance()->diamonds, PageDefeat::kContinuePrice - 1);
    EXPECT_NE(findButton(vv_sceneGetRunning(), "p15-03.png1"), nullptr) << "the offer stays";
}

// Bad input: a record without lives (a level cannot start so, but a record can say it): the failure
// panel's close and replay leave the level and lives stay at 0.
TEST_F(ScreenChain, NoLivesLeftStayAtZero) {
    for (const char* button : {"p2-01.png1", "p16-04.png1"}) {
        SCOPED_TRACE(button);
        SetUp();
        PageData::getInstance()->lives = 0;
        failurePanel();
        press(button);
        untilStack("PageTips");
        EXPECT_EQ(record().lives, 0);
        TearDown();
    }
}

}  // namespace
