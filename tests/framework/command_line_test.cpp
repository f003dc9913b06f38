// The GNU-style command line shared by the game and the tools: long options with "=" or a separate value,
// unique prefixes, short options bundled or with attached values, "--", and the errors a wrong command
// line gives (exit status 2 with the --help hint).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/CommandLine.h"

namespace {

using cmdline::CommandLine;

CommandLine gameLine() {
    return CommandLine(
        "prog",
        {{"help", 'h'}, {"level", 'l', true}, {"seed", 's', true}, {"headless"}, {"height", 0, true}});
}

std::string flat(const CommandLine& line) {
    std::string text;
    for (const auto& option : line.options()) text += option.name + "=" + option.value + ";";
    for (const auto& operand : line.operands()) text += "[" + operand + "]";
    return text;
}

TEST(CommandLine, ReadsOptionsTheGnuWay) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--level=9"}, "level=9;"},
        {{"--level", "9"}, "level=9;"},
        {{"-l9"}, "level=9;"},
        {{"-l", "9"}, "level=9;"},
        {{"--lev=3", "--headl"}, "level=3;headless=;"},  // unique prefixes
        {{"-hl", "4"}, "help=;level=4;"},                // a bundle ending in an option with a value
        {{"--level=", "x"}, "level=;[x]"},               // an empty value is still a value
        {{"a", "--headless", "b"}, "headless=;[a][b]"},  // operands around options
        {{"--", "--level", "-h"}, "[--level][-h]"},      // after "--" everything is an operand
        {{"-"}, "[-]"},
        {{"--seed", "-5"}, "seed=-5;"},  // a value may start with a dash
    };
    for (const Case& c : cases) {
        CommandLine line = gameLine();
        ASSERT_TRUE(line.parse(c.args)) << c.expected << ": " << line.error();
        EXPECT_EQ(flat(line), c.expected);
    }
}

TEST(CommandLine, NamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--he"}, "option '--he' is ambiguous"},  // help or height
        {{"--level"}, "option '--level' requires an argument"},
        {{"--headless=1"}, "option '--headless' doesn't allow an argument"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"-l"}, "option requires an argument -- 'l'"},
    };
    for (const Case& c : cases) {
        CommandLine line = gameLine();
        EXPECT_FALSE(line.parse(c.args));
        EXPECT_EQ(line.error(), c.error);
    }
    CommandLine line = gameLine();
    testing::internal::CaptureStderr();
    EXPECT_EQ(line.fail("bad"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: bad\nTry 'prog --help' for more information.\n");
}

TEST(CommandLine, IntegersFillTheWholeWordWithinTheirRange) {
    EXPECT_EQ(cmdline::integerIn("150", 1, 150), 150);
    EXPECT_EQ(cmdline::integerIn("-3", -5, 5), -3);
    for (const char* bad : {"", "151", "0", "9x", " 9", "1e3", "99999999999999999999"})
        EXPECT_FALSE(cmdline::integerIn(bad, 1, 150)) << bad;
}

}  // namespace
