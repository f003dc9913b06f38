// Runs the built leveltool and tilepop: a game the bot recorded (leveltool play --record: taps, and the
// props' button presses) replays in tilepop offscreen to the bot's outcome, score, moves, turns, shuffles,
// frames and final board, with its last frame written as a screenshot, and leaves the player's own record
// alone; a recording that cannot be read, holds two games, names a missing level file or that the game
// does not follow, and --replay with an option that picks the game, are refused with one message and exit
// status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

ProgramRun runProgram(const TempDirectory& dir, const std::string& program, const std::string& arguments) {
    const std::string out = dir / "out.txt", err = dir / "err.txt";
    const std::string command = "TILEPOP_DATA_DIR='" + (dir.path() / "record").string() +
                                "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program + "' " +
                                arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

ProgramRun tilepop(const TempDirectory& dir, const std::string& arguments) {
    return runProgram(dir, TILEPOP_EXECUTABLE, arguments);
}

// How a game ended, from the bot's JSON line or from tilepop's replay line.
struct Standing {
    std::string outcome;
    int score = -1, moves = -1, turns = -1, shuffles = -1;
    long frames = -1;
    std::string board;  // the lines after the standing's line

    bool operator==(const Standing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Standing& s) {
    return out << s.outcome << " score " << s.score << " moves " << s.moves << " turns " << s.turns
               << " shuffles " << s.shuffles << " frames " << s.frames << "\n"
               << s.board;
}

Standing fromBot(const std::string& out) {
    const std::string line = out.substr(0, out.find('\n'));
    auto number = [&line](const char* key) {
        std::smatch m;
        const std::regex pattern(std::string("\"") + key + "\":(\\d+)");
        return std::regex_search(line, m, pattern) ? std::stol(m[1]) : -1L;
    };
    std::smatch m;
    Standing s;
    if (std::regex_search(line, m, std::regex("\"outcome\":\"([a-z]+)\""))) s.outcome = m[1];
    s.score = static_cast<int>(number("score"));
    s.moves = static_cast<int>(number("moves"));
    s.turns = static_cast<int>(number("turns"));
    s.shuffles = static_cast<int>(number("shuffles"));
    s.frames = number("frames");
    s.board = out.substr(line.size() + 1);
    return s;
}

Standing fromGame(const std::string& out) {
    const std::regex pattern(
        "tilepop: replay of [^\n]*: ([a-z]+), score (\\d+), moves (\\d+), turns (\\d+), shuffles (\\d+), "
        "frames (\\d+)\n");
    std::smatch m;
    Standing s;
    if (!std::regex_search(out, m, pattern)) return s;
    s.outcome = m[1];
    s.score = std::stoi(m[2]);
    s.moves = std::stoi(m[3]);
    s.turns = std::stoi(m[4]);
    s.shuffles = std::stoi(m[5]);
    s.frames = std::stol(m[6]);
    // The board runs up to the next line of the game's own.
    const std::string rest = m.suffix();
    std::istringstream lines(rest);
    for (std::string row; std::getline(lines, row) && !row.starts_with("tilepop:");) s.board += row + '\n';
    return s;
}

TEST(TilepopReplay, ABotGameReplaysToTheSameOutcomeScoreAndBoard) {
    const std::string fixed = PROJECT_TEST_DATA_DIR "/tools/play/fixed4.tmx";
    const std::string cases[] = {
        "--level 1 --seed 4 --strategy greedy",               // a move level played to its end
        "--level 23 --seed 2 --strategy props",               // presses of the props' use, buy and sale
        "--file '" + fixed + "' --seed 3 --strategy random",  // a level file, named in the recording
    };
    for (const std::string& game : cases) {
        SCOPED_TRACE(game);
        TempDirectory dir;
        const std::string taps = dir / "taps.txt", shot = dir / "end.png";
        const ProgramRun bot =
            runProgram(dir, LEVELTOOL_EXECUTABLE, "play " + game + " --record '" + taps + "' --board");
        ASSERT_EQ(bot.status, 0) << bot.out << bot.err;
        const Standing played = fromBot(bot.out);
        ASSERT_NE(played.outcome, "playing") << bot.out;
        ASSERT_FALSE(played.board.empty());

        const ProgramRun replay = tilepop(
            dir, "--replay '" + taps + "' --headless --width 180 --height 320 --screenshot '" + shot + "'");
        ASSERT_EQ(replay.status, 0) << replay.out << replay.err;
        EXPECT_EQ(fromGame(replay.out), played) << replay.out;
        EXPECT_THAT(replay.out, testing::HasSubstr("screenshot written to"));
        EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");
        // The replay kept its player record elsewhere: nothing was written to the player's own.
        std::error_code none;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "record", none) || none) << replay.err;
    }
}

TEST(TilepopReplay, ARunOfFewerFramesStopsThereStillPlaying) {
    TempDirectory dir;
    const std::string taps = dir / "taps.txt";
    const ProgramRun bot = runProgram(dir, LEVELTOOL_EXECUTABLE,
                                      "play --level 1 --seed 4 --strategy greedy --record '" + taps + "'");
    ASSERT_EQ(bot.status, 0) << bot.err;
    const ProgramRun replay =
        tilepop(dir, "--replay='" + taps + "' --headless --width 180 --height 320 --frames 90");
    ASSERT_EQ(replay.status, 0) << replay.err;
    const Standing stopped = fromGame(replay.out);
    EXPECT_EQ(stopped.outcome, "playing") << replay.out;
    EXPECT_EQ(stopped.frames, 90);
    EXPECT_EQ(stopped.turns, 0);
}

TEST(TilepopReplay, ARecordingThatCannotBeFollowedIsRefusedWithTwo) {
    const std::string header = "tilepop taps 1\n",
                      game = header + "game level 1 seed 4 strategy greedy turns 50\n";
    struct Case {
        const char* name;
        std::string text;  // written to the recording; empty: no file at all
        const char* message;
    } cases[] = {
        {"no file", "", "cannot read the recording"},
        {"not a recording", "hello\n", ":1: not a tap recording"},
        {"a bad game line", "tilepop taps 1\ngame level 1 seed 4 strategy clever turns 9\nend\n",
         ":2: expected \"game level"},
        {"two games", game + "end\n" + game.substr(header.size()) + "end\n", "holds 2 games"},
        {"a missing level file", game + "file /no/such/folder/TiledMap7.tmx\nend\n",
         "level file /no/such/folder/TiledMap7.tmx is missing"},
        // Input opens only after the opening: a tap due at frame 2 comes during it.
        {"a tap before input opens", game + "tap 2 20\nend\n",
         "tap 1 was due at frame 2 but the game is at frame"},
        // No palette is open on the board.
        {"a press of a button not shown", game + "press 400 paint 3\nend\n",
         "step 1: the palette's colour 3 is not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        const std::string taps = dir / "taps.txt";
        if (!c.text.empty()) writeFile(taps, c.text);
        const ProgramRun replay = tilepop(dir, "--replay '" + taps + "' --headless --width 180 --height 320");
        EXPECT_EQ(replay.status, 2) << replay.out << replay.err;
        EXPECT_THAT(replay.err, testing::HasSubstr(c.message));
        EXPECT_THAT(replay.out, testing::Not(testing::HasSubstr("tilepop: replay of")));
    }
}

TEST(TilepopReplay, ReplayWithAnOptionThatPicksTheGameIsAWrongCommandLine) {
    TempDirectory dir;
    for (const char* other : {"--level 3", "--seed 1", "--autoplay", "--screen main", "--demo"}) {
        SCOPED_TRACE(other);
        const ProgramRun wrong = tilepop(dir, std::string("--replay taps.txt ") + other);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_THAT(wrong.err, testing::HasSubstr("--replay cannot be combined with"));
        EXPECT_THAT(wrong.err, testing::HasSubstr("Try 'tilepop --help'"));
    }
    const ProgramRun help = tilepop(dir, "--help");
    EXPECT_THAT(help.out, testing::HasSubstr("--replay=FILE"));
}

}  // namespace
