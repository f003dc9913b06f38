// CommandLine: the GNU way of reading a program's arguments, shared by the game and the tools.
//   --name, --name=VALUE, --name VALUE     long options (a unique prefix of a long name is accepted)
//   -x, -xVALUE, -x VALUE, -abc            short options, flags bundled
//   --                                     ends the options; everything after it is an operand
// Options and operands may be mixed; operands are kept in order. A wrong command line gives a message
// in the GNU form ("PROGRAM: unrecognized option '--foo'"); fail() prints it with the hint "Try
// 'PROGRAM --help' for more information." and gives exit status 2. No dependencies beyond the standard
// library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

struct OptionSpec {
    std::string longName;  // without the dashes; the name options are reported under
    char shortName = 0;    // 0: no short form
    bool takesValue = false;
};

struct ParsedOption {
    std::string name;   // the option's long name, as given after "--"
    std::string value;  // empty for a flag
};

class CommandLine {
public:
    CommandLine(std::string program, std::vector<OptionSpec> specs);

    // Reads the words after the program name. False with error() set for an unknown or ambiguous
    // option, a missing value or a value given to a flag.
    bool parse(const std::vector<std::string>& args);
    bool parse(int argc, char** argv);

    const std::vector<ParsedOption>& options() const { return options_; }
    const std::vector<std::string>& operands() const { return operands_; }
    const std::string& error() const { return error_; }
    const std::string& program() const { return program_; }

    // Prints "PROGRAM: MESSAGE" and the --help hint to stderr; returns 2, the exit status for a wrong
    // command line.
    int fail(const std::string& message) const;
    // fail(error()).
    int fail() const { return fail(error_); }

private:
    const OptionSpec* findLong(std::string_view name);
    const OptionSpec* findShort(char name) const;

    std::string program_;
    std::vector<OptionSpec> specs_;
    std::vector<ParsedOption> options_;
    std::vector<std::string> operands_;
    std::string error_;
};

// A decimal integer in [low, high] filling the whole text, or nothing.
std::optional<long long> integerIn(std::string_view text, long long low, long long high);

}  // namespace cmdline
