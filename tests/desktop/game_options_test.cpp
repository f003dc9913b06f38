// The game's command line: the GNU forms of every option, --seed, help and version on stdout with exit 0,
// and a wrong command line named on stderr with the hint and exit 2.
#include <gtest/gtest.h>

#include "GameOptions.h"

namespace {

using desktop::GameOptions;

// A value may follow an equals sign or come as the next word, and -s is the short form of --seed.
// One command line mixes these forms, so a value taken for an option of its own would upset what
// follows it.
TEST(GameOptions, ReadsEveryFormOfTheOptions) {
    GameOptions options;
    EXPECT_FALSE(desktop::parseGameOptions({"--level=9", "-s", "42", "--frames", "5", "--screenshot=a.png",
                                            "--width=600", "--height", "800", "--headless"},
                                           options));
    EXPECT_EQ(options.level, 9);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.config.frames, 5u);
    EXPECT_EQ(options.config.screenshotPath, "a.png");
    EXPECT_EQ(options.config.width, 600);
    EXPECT_EQ(options.config.height, 800);
    EXPECT_TRUE(options.sizeGiven);
    EXPECT_TRUE(options.headless);
    GameOptions plain;
    EXPECT_FALSE(desktop::parseGameOptions({"--level", "150", "--seed=4294967295"}, plain));
    // 150 is the highest level accepted, as the refusals below include 151. 4294967295 is the
    // largest 32-bit unsigned number, so a seed read through a signed 32-bit integer would not
    // come back whole.
    EXPECT_EQ(plain.level, 150);
    EXPECT_EQ(plain.seed, 4294967295u);
    EXPECT_FALSE(plain.sizeGiven);
}

TEST(GameOptions, HelpAndVersionStopWithZero) {
    for (const char* word : {"-h", "--help", "-V", "--version"}) {
        GameOptions options;
        testing::internal::CaptureStdout();
        EXPECT_EQ(desktop::parseGameOptions({word}, options), 0) << word;
        const std::string out = testing::internal::GetCapturedStdout();
        // Index 1 finds the h of -h and index 2 that of --help. For -V index 2 is the closing
        // null, still inside the string, so both version forms look for the licence line.
        EXPECT_NE(out.find(word[1] == 'h' || word[2] == 'h' ? "--level=N" : "Licence: "), std::string::npos)
            << out;
    }
}

TEST(GameOptions, AWrongCommandLineExitsWithTwoAndAHint) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                                      {"--level=151"},
                                                                                      {"--level=0"},
                                                                                      {"--level"},
                                                                                      {"--seed=-1"},
                                                                                      {"--width=8"},
                                                                                      {"stray"}}) {
        GameOptions options;
        testing::internal::CaptureStderr();
        EXPECT_EQ(desktop::parseGameOptions(args, options), 2) << args.front();
        // Fetching the text also ends the capture, which must happen in each round because
        // GoogleTest allows only one stderr capture at a time.
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Try 'tilepop --help'"), std::string::npos);
    }
}

}  // namespace
