// Whole games on the real level screen: a tap clears its group and the refill closes the board, bot
// games keep the invariants, a recorded game replays frame by frame to the same board, score and JSON
// line (also through the recording file), and a replay whose tap comes too late says so.
#include <gtest/gtest.h>

#include "../engine/temp_directory.h"
#include "Classes/PageData.h"
#include "Classes/replay/TapRecording.h"
#include "play_harness_environment.h"
#include "tools/play/GameRun.h"
#include "tools/play/InvariantChecker.h"

namespace {

using play::GameResult;
using play::GameSpec;
using play::LevelSource;
using play::PlayHarness;
using play::Strategy;
using play_test::harness;
using play_test::kFixed;

TEST(PlayGame, ATapClearsTheGroupAndTheRefillClosesTheBoard) {
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    const play::BoardSnapshot before = harness->board();
    play::InvariantChecker checker;
    checker.beforeTurn(*harness->page());
    const unsigned frame = harness->frame();
    harness->tap(20);
    ASSERT_EQ(harness->settle(), PlayHarness::Settled::InputOpen);
    EXPECT_GE(harness->frame(), frame + 36);  // the turn reset comes 0.6 s after the clear
    EXPECT_TRUE(checker.afterTurn(*harness->page(), PlayHarness::Settled::InputOpen, 1).empty());
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
    EXPECT_EQ(harness->page()->remainingGoals.getGoalQuantityByType(1), 8);
    const play::BoardSnapshot after = harness->board();
    for (int tag : {0, 20}) {
        const int piece = after.at(tag).piece;
        EXPECT_TRUE(piece == 1 || piece == 2) << tag << ": " << piece;  // the level's new-piece colours
    }
    for (int tag : {40, 41, 42, 1, 21, 60, 61, 62}) EXPECT_EQ(after.at(tag), before.at(tag)) << tag;

    // A lone piece clears nothing: no move, no change, input stays open.
    harness->tap(1);
    EXPECT_EQ(harness->settle(), PlayHarness::Settled::InputOpen);
    EXPECT_EQ(harness->board(), after);
    EXPECT_EQ(PageData::getInstance()->movesUsed, 1);
}

TEST(PlayGame, BotGamesKeepTheInvariantsAndReplayToTheSameGame) {
    const GameSpec cases[] = {
        // Each played to its end: a game still playing at its turn cap is a violation.
        {LevelSource::path(kFixed), 3, Strategy::Random},
        {LevelSource::number(1), 4, Strategy::Greedy},
        {LevelSource::number(23), 5, Strategy::Random},
        {LevelSource::number(77), 6, Strategy::Largest},
        // The toy tutorial, whose last move drops nothing.
        {LevelSource::number(7), 71, Strategy::Largest},
    };
    TempDirectory dir;
    for (const GameSpec& spec : cases) {
        SCOPED_TRACE(spec.source.describe());
        const GameResult played = play::playGame(*harness, spec);
        EXPECT_TRUE(played.violations.empty()) << played.jsonLine();
        EXPECT_GT(played.turns, 0);
        EXPECT_EQ(played.taps.size(), static_cast<std::size_t>(played.turns));

        const GameResult again = play::replayGame(*harness, {spec, played.taps});
        EXPECT_EQ(again.jsonLine(), played.jsonLine());
        EXPECT_EQ(again.finalBoard, played.finalBoard) << again.finalBoard.text() << "\n"
                                                       << played.finalBoard.text();

        std::string error;
        std::vector<play::RecordedGame> read;
        ASSERT_TRUE(play::writeRecording(dir / "taps.txt", {{spec, played.taps}}, error)) << error;
        ASSERT_TRUE(play::readRecording(dir / "taps.txt", read, error)) << error;
        ASSERT_EQ(read.size(), 1u);
        const GameResult fromFile = play::replayGame(*harness, read.front());
        EXPECT_EQ(fromFile.jsonLine(), played.jsonLine());
        EXPECT_EQ(fromFile.finalBoard, played.finalBoard);
    }
}

TEST(PlayGame, AReplayedTapThatComesTooLateIsAViolation) {
    const GameSpec spec{LevelSource::path(kFixed), 3, Strategy::Random, 5};
    const GameResult played = play::playGame(*harness, spec);
    ASSERT_GE(played.taps.size(), 2u);
    std::vector<play::TapRecord> taps = played.taps;
    taps[1].frame = taps[0].frame + 1;  // inside the first turn
    const GameResult replayed = play::replayGame(*harness, {spec, taps});
    ASSERT_EQ(replayed.violations.size(), 1u);
    EXPECT_NE(replayed.violations[0].find("tap 2 was due at frame"), std::string::npos)
        << replayed.violations[0];
    EXPECT_EQ(replayed.turns, 1);
}

// A level left open with nothing to play would hold its player for good: the checker and the turn cap
// both report it.
TEST(PlayGame, ALevelThatDoesNotEndIsAViolation) {
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    play::InvariantChecker checker;
    checker.beforeTurn(*harness->page());
    PageData::getInstance()->movesUsed = harness->page()->levelData.moveLimit;  // no turn runs the test
    ASSERT_EQ(harness->settle(), PlayHarness::Settled::InputOpen);
    const std::vector<std::string> found =
        checker.afterTurn(*harness->page(), PlayHarness::Settled::InputOpen, 3);
    EXPECT_EQ(found, std::vector<std::string>{"turn 3: the moves are used up and the level did not end"});

    const GameResult capped = play::playGame(*harness, {LevelSource::path(kFixed), 3, Strategy::Random, 2});
    EXPECT_EQ(capped.turns, 2);
    EXPECT_EQ(capped.violations,
              std::vector<std::string>{"the level was still playing after the turn cap of 2 turns"});
}

TEST(PlayGame, JsonLineOfAResult) {
    GameResult result;
    result.spec = {LevelSource::number(12), 7, Strategy::Greedy, 100};
    result.moves = 3;
    result.score = 900;
    result.outcome = "won";
    result.turns = 4;
    result.shuffles = 1;
    result.frames = 512;
    result.propsUsed = {0, 2, 0, 1, 0};
    result.purchases = 1;
    result.violations = {"turn 2: \"x\"\\y", "line\nbreak"};
    EXPECT_EQ(
        result.jsonLine(),
        "{\"level\":12,\"seed\":7,\"strategy\":\"greedy\",\"moves\":3,\"score\":900,\"outcome\":\"won\","
        "\"turns\":4,\"shuffles\":1,\"frames\":512,\"props\":{\"hammer\":0,\"row\":2,\"column\":0,"
        "\"magnet\":1,\"paint\":0},\"purchases\":1,\"violations\":[\"turn 2: "
        "\\\"x\\\"\\\\y\",\"line\\u000abreak\"]}");
}

TEST(PlayGame, ALevelThatCannotOpenIsReportedAsAViolation) {
    const GameResult result =
        play::playGame(*harness, {LevelSource::path("/no/such/TiledMap9.tmx"), 1, Strategy::Random, 5});
    ASSERT_EQ(result.violations.size(), 1u);
    EXPECT_NE(result.violations[0].find("/no/such/TiledMap9.tmx"), std::string::npos);
    EXPECT_EQ(result.turns, 0);
}

}  // namespace
