// GNU-style argument reading; see CommandLine.h.
#include "framework/util/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace cmdline {

// Matches argument words against the option specs and collects options, operands and an error
// text. Both parse() forms end in the vector one, which walks the words once and asks findLong()
// or findShort() for each option. An option that needs a value may consume the following word, so
// the word index also moves inside the loop body. Parsing stops at the first error, and fail() can
// then print the stored text.
CommandLine::CommandLine(std::string program, std::vector<OptionSpec> specs)
    : program_(std::move(program)), specs_(std::move(specs)) {}

// Sets error_ itself on a miss, so parse() only has to return false. With "verbose" and "version"
// defined, "verb" finds the first, while "ver" counts two matches and is ambiguous.
const OptionSpec* CommandLine::findLong(std::string_view name) {
    const OptionSpec* prefixMatch = nullptr;
    int prefixMatches = 0;
    for (const OptionSpec& spec : specs_) {
        // An exact name wins at once, even if earlier specs already matched as longer names;
        // otherwise an option whose name begins another's could not be reached.
        if (spec.longName == name) return &spec;
        if (spec.longName.starts_with(name)) {
            prefixMatch = &spec;
            ++prefixMatches;
        }
    }
    if (prefixMatches == 1) return prefixMatch;
    error_ = prefixMatches == 0 ? "unrecognized option '--" + std::string(name) + "'"
                                : "option '--" + std::string(name) + "' is ambiguous";
    return nullptr;
}

const OptionSpec* CommandLine::findShort(char name) const {
    for (const OptionSpec& spec : specs_) {
        // 0 marks a spec without a short form, so it must not match a zero character in an
        // argument.
        if (spec.shortName != 0 && spec.shortName == name) return &spec;
    }
    return nullptr;
}

bool CommandLine::parse(int argc, char** argv) {
    // Skips the program name; with argc 0 both offsets are 0 and the range is empty.
    return parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)));
}

bool CommandLine::parse(const std::vector<std::string>& args) {
    // Clearing first lets one object parse repeatedly. After a failure, the options and operands
    // read before the bad word remain.
    options_.clear();
    operands_.clear();
    error_.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            operands_.insert(operands_.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            // For "--size=10" the '=' is at index 6, so 4 characters from index 2 give "size".
            // Without '=' the rest of the word is the name.
            const std::string_view name =
                std::string_view(arg).substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionSpec* spec = findLong(name);
            if (!spec) return false;
            if (!spec->takesValue) {
                if (equals != std::string::npos) {
                    error_ = "option '--" + spec->longName + "' doesn't allow an argument";
                    return false;
                }
                options_.push_back({spec->longName, ""});
            } else if (equals != std::string::npos) {
                // Only the first '=' splits, so "--a=b=c" gives the value "b=c", and "--a=" gives
                // an empty value without taking the next word.
                options_.push_back({spec->longName, arg.substr(equals + 1)});
            } else if (i + 1 < args.size()) {
                // The next word is taken whatever it looks like, even "--" or another option; the
                // increment keeps it from being read again.
                options_.push_back({spec->longName, args[++i]});
            } else {
                error_ = "option '--" + spec->longName + "' requires an argument";
                return false;
            }
            continue;
        }
        // An empty word and a lone "-" count as operands.
        if (arg.size() < 2 || arg[0] != '-') {
            operands_.push_back(arg);
            continue;
        }
        // A bundle of short options; one that takes a value takes the rest of the word or the next one.
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const OptionSpec* spec = findShort(arg[at]);
            if (!spec) {
                error_ = std::string("invalid option -- '") + arg[at] + "'";
                return false;
            }
            if (!spec->takesValue) {
                options_.push_back({spec->longName, ""});
                continue;
            }
            // In "-vofile", with v a flag and o taking a value, v is recorded first and then o
            // gets "file".
            if (at + 1 < arg.size()) {
                options_.push_back({spec->longName, arg.substr(at + 1)});
            } else if (i + 1 < args.size()) {
                options_.push_back({spec->longName, args[++i]});
            } else {
                error_ = std::string("option requires an argument -- '") + arg[at] + "'";
                return false;
            }
            // The value used up the rest of the word, so its characters must not be read as
            // further options.
            break;
        }
    }
    return true;
}

// The message is passed as an argument, not as the format, so a '%' in it prints as it is.
int CommandLine::fail(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program_.c_str(), message.c_str(),
                 program_.c_str());
    return 2;
}

std::optional<long long> integerIn(std::string_view text, long long low, long long high) {
    long long value = 0;
    // from_chars takes no leading spaces or '+', and reports a number too big for long long as an
    // error. It stops at the first character that doesn't fit, so "12x" is caught by comparing end
    // with the end of the text.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

}  // namespace cmdline
