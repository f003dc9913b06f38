// Playing and replaying one game (GameRun.h).
#include "tools/play/GameRun.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "Classes/PageData.h"
#include "Classes/replay/RecordedLevel.h"
#include "tools/play/Bot.h"
#include "tools/play/InvariantChecker.h"

namespace play {

namespace {

// Drives one game through a PlayHarness and turns the outcome into a GameResult and a JSON line.
// runGame holds the turn loop; playGame and replayGame differ only in the TapSource they pass,
// which asks the bot or reads the recorded taps. Each turn advances to the tap's frame, plays it,
// lets the board settle and then checks the invariants, and problems gather as text in violations.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // Quotes and backslashes keep their character behind a backslash.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u00";
            out += digits[(c >> 4) & 0xf];
            out += digits[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The next tap of a game, or nullopt when the game stops here.
using TapSource = std::function<std::optional<TapRecord>(PlayHarness&, GameResult&)>;

// The bot stops a game when an open board offers no tap: a dead board the game did not reshuffle.
void noteNoLegalTap(GameResult& result) {
    // The turn that could not be played has not been counted yet, hence the plus one.
    result.violations.push_back("turn " + std::to_string(result.turns + 1) +
                                ": the board has no legal tap while input is open");
}

// The stock each prop had taken in a step, and a sale.
void countProps(const std::array<std::int32_t, 5>& before, const TapRecord& step, GameResult& result) {
    const PageData* data = PageData::getInstance();
    // A rise counts as one purchase however many pieces it brings, and only after a press of the
    // sale button; a rise from another cause is ignored.
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (data->propCount[k] < before[k]) result.propsUsed[k] += before[k] - data->propCount[k];
        if (data->propCount[k] > before[k] && step.button == Button::Sale) ++result.purchases;
    }
}

GameResult runGame(PlayHarness& harness, const GameSpec& spec, const TapSource& next) {
    GameResult result;
    result.spec = spec;
    if (!harness.open(spec.source, spec.seed,
                      [&spec](PageData& data) { prepareRecord(spec.strategy, data); })) {
        // Returns before the page is touched, so the result holds only the spec and the error.
        result.violations.push_back(harness.error());
        return result;
    }
    InvariantChecker checker;
    while (!harness.ended() && result.turns < spec.turnCap) {
        const std::optional<TapRecord> tap = next(harness, result);
        if (!tap) break;
        // The game cannot run backwards, so a step due earlier than the present frame ends the
        // run. A step due at frame 130 in a game at frame 100 first runs 30 frames.
        if (tap->frame < harness.frame()) {
            result.violations.push_back("tap " + std::to_string(result.turns + 1) + " was due at frame " +
                                        std::to_string(tap->frame) + " but the game is at frame " +
                                        std::to_string(harness.frame()));
            break;
        }
        harness.runFrames(tap->frame - harness.frame());
        checker.beforeTurn(*harness.page(), *tap);
        // Recorded before it is played, so a button that is not shown still appears in taps
        // although turns is not raised for it.
        result.taps.push_back(*tap);
        // A copy taken before the step; countProps compares it with the stock after the board has
        // settled.
        const std::array<std::int32_t, 5> stock = PageData::getInstance()->propCount;
        if (tap->button == Button::None) {
            harness.tap(tap->tag);
        } else if (!harness.press(tap->button, tap->tag)) {
            result.violations.push_back("turn " + std::to_string(result.turns + 1) + ": " +
                                        describeStep(*tap) + " is not shown");
            break;
        }
        const PlayHarness::Settled settled = harness.settle();
        ++result.turns;
        countProps(stock, *tap, result);
        for (std::string& problem : checker.afterTurn(*harness.page(), settled, result.turns))
            result.violations.push_back(std::move(problem));
        if (settled == PlayHarness::Settled::Stuck) break;
    }
    // A level that ends on the very last allowed turn is not reported.
    if (!harness.ended() && result.turns >= spec.turnCap) {
        result.violations.push_back("the level was still playing after the turn cap of " +
                                    std::to_string(spec.turnCap) + " turns");
    }
    // Assigns only the LevelResult part and leaves GameResult's own members alone. The frame count
    // and the clamped remainder are set afterwards so that this cannot overwrite them.
    static_cast<LevelResult&>(result) = LevelResult::read(*harness.page());
    result.frames = harness.frame();
    result.leftAtEnd = std::max(0, harness.leftAtOutcome());
    return result;
}

}  // namespace

// The free texts go through jsonString, so a line break in a violation cannot split the record
// over two lines.
std::string GameResult::jsonLine() const {
    std::string line =
        "{\"level\":" + std::to_string(spec.source.level) + ",\"seed\":" + std::to_string(spec.seed) +
        ",\"strategy\":" + jsonString(strategyName(spec.strategy)) + ",\"moves\":" + std::to_string(moves) +
        ",\"score\":" + std::to_string(score) + ",\"outcome\":" + jsonString(outcome) +
        ",\"turns\":" + std::to_string(turns) + ",\"shuffles\":" + std::to_string(shuffles) +
        ",\"frames\":" + std::to_string(frames) + ",\"props\":{";
    // Indexed like propsUsed, so order and number of the names must follow the prop slots.
    static const char* const kProps[] = {"hammer", "row", "column", "magnet", "paint"};
    for (std::size_t k = 0; k < propsUsed.size(); ++k)
        line += std::string(k ? "," : "") + '"' + kProps[k] + "\":" + std::to_string(propsUsed[k]);
    line += "},\"purchases\":" + std::to_string(purchases) + ",\"violations\":[";
    for (std::size_t i = 0; i < violations.size(); ++i) line += (i ? "," : "") + jsonString(violations[i]);
    return line + "]}";
}

GameResult playGame(PlayHarness& harness, const GameSpec& spec) {
    // One bot serves the whole game, because its generator and the rest of a prop's plan carry
    // over from turn to turn.
    Bot bot(spec.strategy, spec.seed);
    return runGame(harness, spec, [&bot](PlayHarness& h, GameResult& result) -> std::optional<TapRecord> {
        std::optional<TapRecord> step = bot.next(*h.page());
        if (!step) {
            noteNoLegalTap(result);
            return std::nullopt;
        }
        // The bot leaves the frame at 0, which runGame would refuse as past once the game has
        // moved on. With the present frame the step is played without waiting.
        step->frame = h.frame();
        return step;
    });
}

GameResult replayGame(PlayHarness& harness, const RecordedGame& game) {
    std::size_t index = 0;
    return runGame(harness, game.spec, [&](PlayHarness& h, GameResult& result) -> std::optional<TapRecord> {
        // index lives outside the lambda, so each call hands out the next recorded tap. Their
        // frames are kept as recorded, which makes runGame wait as long as the first time.
        if (index < game.taps.size()) return game.taps[index++];
        // The taps ran out where the bot found none: the same verdict as the game played.
        if (!hasLegalMove(*h.page())) noteNoLegalTap(result);
        return std::nullopt;
    });
}

}  // namespace play
