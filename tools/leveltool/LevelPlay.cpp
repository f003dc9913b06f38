// The play command (LevelPlay.h).
#include "tools/leveltool/LevelPlay.h"

#include <iostream>
#include <optional>

#include "tools/play/GameRun.h"
#include "tools/play/PlayHarness.h"
#include "tools/play/TapRecording.h"

namespace leveltool {

namespace {

struct PlayOptions {
    play::GameSpec spec;
    bool haveLevel = false;
    int games = 1;
    std::string record, replay;
};

// A decimal number in [low, high] filling the whole word.
std::optional<long long> numberIn(const std::string& word, long long low, long long high) {
    if (word.empty() || word.size() > 12 || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long value = std::stoll(word);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Fills options from the words; a message on stderr and false for a wrong command line.
bool parse(const std::vector<std::string>& args, PlayOptions& options) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            std::cerr << "leveltool play: " << flag << " needs a value\n";
            return false;
        }
        const std::string& value = args[i + 1];
        std::optional<long long> number;
        if (flag == "--level" && (number = numberIn(value, 1, 150))) {
            options.spec.source = play::LevelSource::number(static_cast<int>(*number));
            options.haveLevel = true;
        } else if (flag == "--file") {
            options.spec.source = play::LevelSource::path(value);
            options.haveLevel = true;
        } else if (flag == "--seed" && (number = numberIn(value, 0, 0xffffffffLL))) {
            options.spec.seed = static_cast<std::uint32_t>(*number);
        } else if (flag == "--strategy" && play::parseStrategy(value)) {
            options.spec.strategy = *play::parseStrategy(value);
        } else if (flag == "--games" && (number = numberIn(value, 1, 100000))) {
            options.games = static_cast<int>(*number);
        } else if (flag == "--turns" && (number = numberIn(value, 0, 1000000))) {
            options.spec.turnCap = static_cast<int>(*number);
        } else if (flag == "--record") {
            options.record = value;
        } else if (flag == "--replay") {
            options.replay = value;
        } else {
            std::cerr << "leveltool play: bad option " << flag << ' ' << value << '\n';
            return false;
        }
    }
    if (options.replay.empty() == options.haveLevel) return true;
    std::cerr << "leveltool play: give either --level or --file, or --replay alone\n";
    return false;
}

}  // namespace

int playCommand(const std::vector<std::string>& args) {
    PlayOptions options;
    if (!parse(args, options)) {
        std::cerr << "usage: leveltool play --level N|--file F [--seed S] [--strategy "
                     "random|largest|greedy|reference]"
                     " [--games G] [--turns T] [--record FILE] | play --replay FILE\n";
        return 2;
    }
    std::vector<play::RecordedGame> replays;
    std::string error;
    if (!options.replay.empty() && !play::readRecording(options.replay, replays, error)) {
        std::cerr << "leveltool play: " << error << '\n';
        return 2;
    }
    play::PlayHarness harness(LEVELTOOL_BUILD_RESOURCES);
    std::vector<play::RecordedGame> recorded;
    bool sound = true;
    auto report = [&](const play::GameResult& result) {
        std::cout << result.jsonLine() << std::endl;
        sound = sound && result.violations.empty();
        recorded.push_back({result.spec, result.taps});
    };
    if (!options.replay.empty()) {
        for (const play::RecordedGame& game : replays) report(play::replayGame(harness, game));
    } else {
        for (int game = 0; game < options.games; ++game) {
            play::GameSpec spec = options.spec;
            spec.seed += static_cast<std::uint32_t>(game);
            report(play::playGame(harness, spec));
        }
    }
    if (!options.record.empty() && !play::writeRecording(options.record, recorded, error)) {
        std::cerr << "leveltool play: " << error << '\n';
        return 1;
    }
    return sound ? 0 : 1;
}

}  // namespace leveltool
