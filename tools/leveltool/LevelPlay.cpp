// The play command (LevelPlay.h).
#include "tools/leveltool/LevelPlay.h"

#include <iostream>
#include <optional>

#include "Classes/replay/TapRecording.h"
#include "framework/util/CommandLine.h"
#include "tools/play/GameRun.h"
#include "tools/play/PlayHarness.h"

namespace leveltool {

namespace {

struct PlayOptions {
    play::GameSpec spec;
    // Set by --level and --file alike, so that parse can tell a chosen level from the default
    // spec.
    bool haveLevel = false;
    int games = 1;
    // Empty means not given, so --replay with an empty value counts as no replay.
    std::string record, replay;
    bool board = false;
};

// Fills options from the words, read the GNU way (--seed=5 or --seed 5); a message on stderr and false
// for a wrong command line.
bool parse(const std::vector<std::string>& args, PlayOptions& options) {
    cmdline::CommandLine line("leveltool play", {{"level", 'l', true},
                                                 {"file", 0, true},
                                                 {"seed", 's', true},
                                                 {"strategy", 0, true},
                                                 {"games", 'g', true},
                                                 {"turns", 't', true},
                                                 {"record", 0, true},
                                                 {"replay", 0, true},
                                                 {"board"}});
    if (!line.parse(args)) {
        std::cerr << "leveltool play: " << line.error() << '\n';
        return false;
    }
    if (!line.operands().empty()) {
        std::cerr << "leveltool play: unexpected argument '" << line.operands().front() << "'\n";
        return false;
    }
    // Options apply in the order given, and a later one overwrites an earlier one. --level and
    // --file both set spec.source, so with both present the last wins.
    for (const cmdline::ParsedOption& option : line.options()) {
        const std::string& flag = option.name;
        const std::string& value = option.value;
        // Filled inside the conditions below. A value that is malformed or out of range leaves it
        // empty, the branch is not taken, and the last else reports it: --level 151 ends there.
        std::optional<long long> number;
        if (flag == "board") {
            options.board = true;
        } else if (flag == "level" && (number = cmdline::integerIn(value, 1, 150))) {
            options.spec.source = play::LevelSource::number(static_cast<int>(*number));
            options.haveLevel = true;
        } else if (flag == "file") {
            options.spec.source = play::LevelSource::path(value);
            options.haveLevel = true;
        } else if (flag == "seed" && (number = cmdline::integerIn(value, 0, 0xffffffffLL))) {
            options.spec.seed = static_cast<std::uint32_t>(*number);
        } else if (flag == "strategy" && play::parseStrategy(value)) {
            options.spec.strategy = *play::parseStrategy(value);
        } else if (flag == "games" && (number = cmdline::integerIn(value, 1, 100000))) {
            options.games = static_cast<int>(*number);
        } else if (flag == "turns" && (number = cmdline::integerIn(value, 0, 1000000))) {
            options.spec.turnCap = static_cast<int>(*number);
        } else if (flag == "record") {
            options.record = value;
        } else if (flag == "replay") {
            options.replay = value;
        } else {
            std::cerr << "leveltool play: invalid value for --" << flag << ": '" << value << "'\n";
            return false;
        }
    }
    // Exactly one of a replay and a level must be given. With both, false == true fails; with
    // neither, true == false fails.
    if (options.replay.empty() == options.haveLevel) return true;
    std::cerr << "leveltool play: give either --level or --file, or --replay alone\n";
    return false;
}

}  // namespace

int playCommand(const std::vector<std::string>& args) {
    PlayOptions options;
    if (!parse(args, options)) {
        std::cerr << "usage: leveltool play --level N|--file F [--seed S] [--strategy "
                     "random|largest|greedy|reference|props]"
                     " [--games G] [--turns T] [--record FILE] [--board] | play --replay FILE [--board]\n"
                     "Try 'leveltool --help' for more information.\n";
        return 2;
    }
    std::vector<play::RecordedGame> replays;
    std::string error;
    // The recording is read before the harness is built, so an unreadable file ends with status 2
    // and no game played.
    if (!options.replay.empty() && !play::readRecording(options.replay, replays, error)) {
        std::cerr << "leveltool play: " << error << '\n';
        return 2;
    }
    play::PlayHarness harness(LEVELTOOL_BUILD_RESOURCES);
    std::vector<play::RecordedGame> recorded;
    bool sound = true;
    // Shared by both ways of playing. Each line is flushed as its game ends, so a long run shows
    // its progress. One violation makes the final status 1 but does not stop the games that
    // follow.
    auto report = [&](const play::GameResult& result) {
        std::cout << result.jsonLine() << '\n'
                  << (options.board ? result.finalBoard.text() : "") << std::flush;
        sound = sound && result.violations.empty();
        // Replayed games are collected as well, so --replay together with --record writes them out
        // again.
        recorded.push_back({result.spec, result.taps});
    };
    if (!options.replay.empty()) {
        for (const play::RecordedGame& game : replays) report(play::replayGame(harness, game));
    } else {
        for (int game = 0; game < options.games; ++game) {
            // A fresh copy for each game keeps the seeds from adding up: seed 5 with three games
            // gives 5, 6 and 7. The sum is 32 bits wide, so 0xffffffff is followed by 0.
            play::GameSpec spec = options.spec;
            spec.seed += static_cast<std::uint32_t>(game);
            report(play::playGame(harness, spec));
        }
    }
    // The recording is written once, after the last game; a failure here gives status 1 even when
    // every game kept the invariants.
    if (!options.record.empty() && !play::writeRecording(options.record, recorded, error)) {
        std::cerr << "leveltool play: " << error << '\n';
        return 1;
    }
    return sound ? 0 : 1;
}

}  // namespace leveltool
