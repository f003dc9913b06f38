// Soak: the bot plays every built level with several seeds and strategies until 10,000 turns have
// settled, and no invariant may break in any of them. Prints the totals (games, turns, outcomes,
// shuffles, frames) so that a run can be compared with the last.
#include <gtest/gtest.h>

#include <iostream>

#include "Classes/PageData.h"
#include "tools/play/GameRun.h"
#include "tools/play/PlayHarness.h"

namespace {

constexpr int kTurns = 10000;

TEST(PlaySoak, TenThousandTurnsOverAllLevelsKeepTheInvariants) {
    play::PlayHarness harness(PROJECT_RESOURCES_DIR);
    // Mostly random play, which reaches every kind of group; the look-ahead bots settle on the same
    // taps and so see less of the board.
    const play::Strategy strategies[] = {play::Strategy::Random,  play::Strategy::Greedy,
                                         play::Strategy::Random,  play::Strategy::Random,
                                         play::Strategy::Largest, play::Strategy::Random};
    int turns = 0, games = 0, won = 0, lost = 0, shuffles = 0;
    unsigned long frames = 0;
    for (std::uint32_t round = 0; turns < kTurns; ++round) {
        for (int level = 1; level <= PageData::kLevelCount && turns < kTurns; ++level) {
            // Every game to its end: one still playing at the default turn cap is a violation.
            const play::GameSpec spec{play::LevelSource::number(level),
                                      1000 * round + static_cast<std::uint32_t>(level),
                                      strategies[(round + static_cast<std::uint32_t>(level)) % 6]};
            const play::GameResult result = play::playGame(harness, spec);
            EXPECT_TRUE(result.violations.empty()) << result.jsonLine();
            ASSERT_GT(result.turns, 0) << result.jsonLine();
            turns += result.turns;
            frames += result.frames;
            shuffles += result.shuffles;
            won += result.outcome == "won";
            lost += result.outcome == "lost";
            ++games;
        }
    }
    std::cout << "soak: " << games << " games, " << turns << " turns, " << won << " won, " << lost
              << " lost, " << shuffles << " shuffles, " << frames << " frames\n";
}

}  // namespace
