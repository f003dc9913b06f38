// The props bot and the prop rules of the invariant checker, on small boards written as level files.
// The props strategy plays each prop on a board made for it (and buys one when out of stock) through
// the buttons and cells a player taps, keeps every invariant and replays to the same game. The checker
// finds each fault planted in a prop's step (a stock taken twice, or while disarming, or not at all; a
// stock below 0; diamonds changed with no purchase; an armed prop without its cover or with input
// closed; the bar out of step with the stock), and finds nothing in the same steps left alone. A replayed
// press of a button that is not shown is a violation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "../game/board_file.h"
#include "Classes/PageData.h"
#include "Classes/replay/RecordedLevel.h"
#include "play_harness_environment.h"
#include "tools/play/GameRun.h"
#include "tools/play/InvariantChecker.h"
#include "tools/play/PropPlan.h"

namespace {

using board_file::Board;
using play::Button;
using play::PlayHarness;
using play::TapRecord;
using play_test::harness;

std::int32_t& stock(int k) {
    return PageData::getInstance()->propCount[static_cast<std::size_t>(k - 1)];
}

// What a step looks like without its frame.
struct Step {
    Button button;
    int tag;
    bool operator==(const Step&) const = default;
};

std::string text(const std::vector<Step>& steps) {
    static const char* const kNames[] = {"tap", "use", "buy", "sale", "paint"};
    std::string out;
    for (const Step& step : steps)
        out += std::string(kNames[static_cast<int>(step.button)]) + " " + std::to_string(step.tag) + "; ";
    return out;
}

constexpr int tagOf(int row, int column) {
    return row + 20 * column;
}

struct BotCase {
    const char* name;
    Board board;
    std::vector<Step> opening;  // the game's first steps
    int prop;                   // the prop those steps play
    int purchases;
};

const BotCase kBotCases[] = {
    {"the magnet on the most numerous goal colour: five lone yellows",
     {.cells = {"13131", "35353", "16261", "53535", "62626"},
      .properties = {{"Move", 5}, {"YellowSquareTag", 10}, {"FuchsiaSquareTag", 10}},
      .pieceTypes = {4}},
     {{Button::Use, 4}, {Button::None, tagOf(0, 0)}},
     4,
     0},
    {"the row sweep through a row of wood",
     {.cells = {"12356", "35612", "WWWWW", "23165", "56233"},
      .properties = {{"Move", 5}, {"WoodTag", 5}},
      .pieceTypes = {4}},
     {{Button::Use, 2}, {Button::None, tagOf(2, 0)}},
     2,
     0},
    {"the column sweep down a column of ice",
     {.cells = {"12356", "35I12", "26I65", "51I31", "63I55"},
      .properties = {{"Move", 5}, {"IcedTag", 4}},
      .pieceTypes = {4}},
     {{Button::Use, 3}, {Button::None, tagOf(0, 2)}},
     3,
     0},
    {"the hammer on the last red, a lone piece",
     {.cells = {"1212", "2321", "1212", "5566"},
      .properties = {{"Move", 5}, {"RedSquareTag", 1}},
      .pieceTypes = {4}},
     {{Button::Use, 1}, {Button::None, tagOf(1, 1)}},
     1,
     0},
    {"the hammer on a lock no group reaches",
     {.cells = {"1212", "2321", "1212", "5566"},
      .covers = {"    ", " L  ", "    ", "    "},
      .properties = {{"Move", 5}, {"LockTag", 1}},
      .pieceTypes = {4}},
     {{Button::Use, 1}, {Button::None, tagOf(1, 1)}},
     1,
     0},
    {"the hammer bought for diamonds once its stock is used",
     {.cells = {"1212", "2321", "1212", "2135", "6655"},
      .properties = {{"Move", 5}, {"RedSquareTag", 2}},
      .pieceTypes = {6}},
     {{Button::Use, 1},
      {Button::None, tagOf(1, 1)},
      {Button::Buy, 1},
      {Button::Sale, 1},
      {Button::None, tagOf(3, 2)}},
     1,
     1},
    {"the paint joins two fuchsia groups through a yellow",
     {.cells = {"23456", "22122", "34563", "56345", "45634"},
      .properties = {{"Move", 5}, {"FuchsiaSquareTag", 20}},
      .pieceTypes = {4}},
     {{Button::Use, 5}, {Button::None, tagOf(1, 2)}, {Button::Paint, 2}},
     5,
     0},
};

TEST(PropsBot, PlaysEachPropOnTheBoardMadeForItAndReplaysExactly) {
    TempDirectory dir;
    for (const BotCase& c : kBotCases) {
        SCOPED_TRACE(c.name);
        const play::GameSpec spec{
            play::LevelSource::path(board_file::write(dir.path().string(), "board", c.board)), 3,
            play::Strategy::Props};
        const play::GameResult played = play::playGame(*harness, spec);
        EXPECT_TRUE(played.violations.empty()) << played.jsonLine();
        std::vector<Step> opening;
        for (std::size_t i = 0; i < played.taps.size() && i < c.opening.size(); ++i)
            opening.push_back({played.taps[i].button, played.taps[i].tag});
        EXPECT_EQ(opening, c.opening) << text(opening);
        EXPECT_GE(played.propsUsed[static_cast<std::size_t>(c.prop - 1)], c.purchases + 1)
            << played.jsonLine();
        EXPECT_EQ(played.purchases, c.purchases) << played.jsonLine();

        const play::GameResult again = play::replayGame(*harness, {spec, played.taps});
        EXPECT_EQ(again.jsonLine(), played.jsonLine());
        EXPECT_EQ(again.finalBoard, played.finalBoard);
    }
}

// A recorded press of a button the screen does not show ends the replay with a violation: here the use
// button of a game whose record has no prop unlocked.
TEST(PropsBot, AReplayedPressOfAButtonNotShownIsAViolation) {
    const play::GameSpec spec{play::LevelSource::path(play_test::kFixed), 3, play::Strategy::Greedy, 5};
    const play::GameResult replayed = play::replayGame(*harness, {spec, {{1000, 3, Button::Use}}});
    EXPECT_EQ(replayed.violations, std::vector<std::string>{"turn 1: the use button of prop 3 is not shown"});
    EXPECT_EQ(replayed.turns, 0);
}

// The other strategies never see the bar: their record has no prop unlocked.
TEST(PropsBot, OnlyThePropsStrategyGetsStockAndDiamonds) {
    PageData data;
    play::prepareRecord(play::Strategy::Greedy, data);
    EXPECT_EQ(data.propUnlocked, (std::array<std::uint8_t, 5>{}));
    play::prepareRecord(play::Strategy::Props, data);
    EXPECT_EQ(data.propUnlocked, (std::array<std::uint8_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(data.propCount[0], play::kStartingStock);
    EXPECT_EQ(data.diamonds, play::kStartingDiamonds);
}

// One step played and checked: planted during the step (just after its touch) or once it has settled.
struct PropFault {
    const char* name;
    std::vector<Step> first;  // played first, and clean
    Step step;
    std::function<void(PageRun&)> during, after;
    const char* expected;  // a part of a violation expected, "" for none
    int rowStock = 3;
};

const Board kBoard{.cells = {"123", "456", "144"}, .pieceTypes = {4}};
constexpr int kGroup = tagOf(2, 1);

TEST(PropInvariants, FindEachFaultPlantedInAPropsStep) {
    const PropFault cases[] = {
        {"a row sweep left alone", {{Button::Use, 2}}, {Button::None, 0}, nullptr, nullptr, ""},
        {"a paint left alone",
         {{Button::Use, 5}, {Button::None, 0}},
         {Button::Paint, 3},
         nullptr,
         nullptr,
         ""},
        {"a sale left alone", {{Button::Buy, 2}}, {Button::Sale, 2}, nullptr, nullptr, "", 0},
        {"the row sweep's stock taken twice",
         {{Button::Use, 2}},
         {Button::None, 0},
         [](PageRun&) { --stock(2); },
         nullptr,
         "the row sweep's stock fell by 2 in one use (3 to 1)"},
        {"the hammer's stock taken as it is put away",
         {{Button::Use, 1}},
         {Button::Use, 1},
         [](PageRun&) { --stock(1); },
         nullptr,
         "the hammer's stock fell by 1 in a step that did not use it (3 to 2)"},
        {"the magnet used and its stock given back",
         {{Button::Use, 4}},
         {Button::None, 0},
         nullptr,
         [](PageRun&) { ++stock(4); },
         "the magnet was used and its stock was not taken (3 to 3)"},
        {"a stock below 0",
         {},
         {Button::None, kGroup},
         nullptr,
         [](PageRun&) { stock(3) = -1; },
         "the column sweep's stock is -1"},
        {"diamonds spent with no purchase",
         {},
         {Button::None, kGroup},
         [](PageRun&) { PageData::getInstance()->diamonds -= 5; },
         nullptr,
         "the diamonds changed with no purchase (100 to 95)"},
        {"a sale that takes no diamonds",
         {{Button::Buy, 2}},
         {Button::Sale, 2},
         nullptr,
         [](PageRun&) { PageData::getInstance()->diamonds += 10; },
         "the sale of the row sweep did not take its price of 10 diamonds (100 to 100)",
         0},
        {"an armed prop without its cover",
         {},
         {Button::Use, 2},
         nullptr,
         [](PageRun& page) { page.hudLayer->removeChildByTag(PageRun::kPropCoverTag); },
         "the row sweep is armed and its cover is not shown"},
        {"an armed prop with input closed",
         {},
         {Button::Use, 2},
         nullptr,
         [](PageRun& page) { page.inputOpen = false; },
         "the row sweep is armed and input is closed"},
        {"a use button that does not arm",
         {},
         {Button::Use, 2},
         nullptr,
         [](PageRun& page) {
             page.propInUse = false;
             page.activeProp = 0;
             page.hudLayer->removeChildByTag(PageRun::kPropCoverTag);
         },
         "pressing the use button did not arm the row sweep"},
        {"the bar out of step with the stock",
         {},
         {Button::None, kGroup},
         nullptr,
         [](PageRun&) { stock(1) = 0; },
         "the bar shows the hammer's use button with a stock of 0"},
    };
    TempDirectory dir;
    const std::string file = board_file::write(dir.path().string(), "props", kBoard);
    for (const PropFault& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness->open(play::LevelSource::path(file), 7, [&c](PageData& data) {
            data.propUnlocked.fill(1);
            data.propCount.fill(3);
            data.propCount[1] = c.rowStock;
            data.diamonds = 100;
        })) << harness->error();
        play::InvariantChecker checker;
        int turn = 0;
        auto play = [&](const Step& step, const PropFault* planted) {
            checker.beforeTurn(*harness->page(), TapRecord{harness->frame(), step.tag, step.button});
            if (step.button == Button::None) {
                harness->tap(step.tag);
            } else {
                EXPECT_TRUE(harness->press(step.button, step.tag));
            }
            if (planted && planted->during) planted->during(*harness->page());
            const PlayHarness::Settled settled = harness->settle();
            if (planted && planted->after) planted->after(*harness->page());
            return checker.afterTurn(*harness->page(), settled, ++turn);
        };
        for (const Step& step : c.first) {
            const std::vector<std::string> found = play(step, nullptr);
            ASSERT_TRUE(found.empty()) << found.front();
        }
        const std::vector<std::string> found = play(c.step, &c);
        if (*c.expected == '\0') {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        const bool seen = std::any_of(found.begin(), found.end(), [&](const std::string& problem) {
            return problem.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(seen) << (found.empty() ? std::string("nothing found") : found.front());
    }
}

}  // namespace
