// The recording file of played games (TapRecording.h).
#include "Classes/replay/TapRecording.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "Classes/PageData.h"

namespace play {

namespace {

// Turns played games into lines of text and back. The writer streams a game line, an optional file
// line, the steps and an end line for each game; the reader walks the lines with a flag that tells
// whether a game is open, and passes game and step lines through small parsers that refuse
// leftover words. Both directions share the header, the strategy names and the button table, so
// changing one of these also changes which existing recordings can be read.
constexpr const char* kHeader = "tilepop taps 1";

// The level number in a TiledMap<N>.tmx file name, 0 for any other name.
int levelNumberOfFile(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string(), head = "TiledMap",
                      tail = ".tmx";
    // The length leaves room for one to three digits, so stoi below cannot overflow:
    // TiledMap12.tmx has 14 characters, 8 of head and 4 of tail, which leaves "12".
    if (name.size() <= head.size() + tail.size() || name.size() > head.size() + tail.size() + 3) return 0;
    if (!name.starts_with(head) || !name.ends_with(tail)) return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // A leading zero is refused, so 007 gives 0 and not 7, as is any character that is not a
    // digit.
    if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int number = std::stoi(digits);
    return number <= PageData::kLevelCount ? number : 0;
}

// A whole-line decimal number in [low, high]; false for anything else.
bool readNumber(std::istringstream& in, long long low, long long high, long long& value) {
    std::string word;
    // Twelve characters are enough for the largest bound used here, 4294967295, and keep stoll far
    // from overflow.
    if (!(in >> word) || word.empty() || word.size() > 12) return false;
    std::size_t used = 0;
    try {
        value = std::stoll(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    // stoll stops at the first character it cannot use: "12ab" sets used to 2 against a length of
    // 4 and is refused. The value has been stored by then, so it counts only when the result is
    // true.
    return used == word.size() && value >= low && value <= high;
}

bool expectWord(std::istringstream& in, const char* word) {
    std::string got;
    return in >> got && got == word;
}

// Trailing blanks pass, because the extraction skips whitespace before it looks for a word.
bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

// One "game ..." line.
bool parseGame(std::istringstream& in, GameSpec& spec) {
    long long level = 0, seed = 0, turns = 0;
    std::string strategy;
    // Level 0 is let through because a game from a level file without a game level's name is
    // written with 0.
    if (!expectWord(in, "level") || !readNumber(in, 0, 150, level)) return false;
    if (!expectWord(in, "seed") || !readNumber(in, 0, std::numeric_limits<std::uint32_t>::max(), seed))
        return false;
    if (!expectWord(in, "strategy") || !(in >> strategy) || !parseStrategy(strategy)) return false;
    if (!expectWord(in, "turns") || !readNumber(in, 0, 1000000, turns) || !atEnd(in)) return false;
    // number() leaves the file empty, which is what lets the reader accept one file line for this
    // game.
    spec.source = LevelSource::number(static_cast<int>(level));
    spec.seed = static_cast<std::uint32_t>(seed);
    spec.strategy = *parseStrategy(strategy);
    spec.turnCap = static_cast<int>(turns);
    return true;
}

struct ButtonName {
    Button button;
    const char* name;
    int highest;  // values run from 1 to this
};
// None has no entry: a tap has its own kind of line, and the writer tests for None before it asks
// nameOf.
constexpr ButtonName kButtons[] = {
    {Button::Use, "use", 5}, {Button::Buy, "buy", 5}, {Button::Sale, "sale", 5}, {Button::Paint, "paint", 6}};

const ButtonName* buttonNamed(const std::string& name) {
    for (const ButtonName& entry : kButtons) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

const char* nameOf(Button button) {
    for (const ButtonName& entry : kButtons) {
        if (entry.button == button) return entry.name;
    }
    return "?";
}

}  // namespace

LevelSource LevelSource::path(const std::string& file) {
    std::error_code error;
    // The error_code form does not throw; if the path cannot be made absolute, it is kept as
    // given.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return {levelNumberOfFile(file), error ? file : absolute.string()};
}

std::string LevelSource::describe() const {
    // The file comes first because a source made from TiledMap12.tmx carries both a path and the
    // number 12.
    return file.empty() ? "level " + std::to_string(level) : file;
}

std::string describeStep(const TapRecord& step) {
    const std::string value = std::to_string(step.tag);
    switch (step.button) {
        case Button::Use:
            return "the use button of prop " + value;
        case Button::Buy:
            return "the buy button of prop " + value;
        case Button::Sale:
            return "the sale button of prop " + value + "'s shop";
        case Button::Paint:
            return "the palette's colour " + value;
        case Button::None:
            break;
    }
    return "cell " + value;
}

bool writeRecording(const std::string& path, const std::vector<RecordedGame>& games, std::string& error) {
    // Opening truncates, so an earlier recording at this path is lost even when a later write
    // fails. Stream errors stick, so the single test after the flush covers the opening and the
    // writes.
    std::ofstream out(path, std::ios::trunc);
    out << kHeader << '\n';
    for (const RecordedGame& game : games) {
        out << "game level " << game.spec.source.level << " seed " << game.spec.seed << " strategy "
            << strategyName(game.spec.strategy) << " turns " << game.spec.turnCap << '\n';
        // This has to come before the steps: the reader takes a file line only while the game has
        // no taps.
        if (!game.spec.source.file.empty()) out << "file " << game.spec.source.file << '\n';
        // Frames are written as they stand; the reader refuses a game whose frames do not rise
        // strictly, so the caller must supply them in that order.
        for (const TapRecord& tap : game.taps) {
            if (tap.button == Button::None) {
                out << "tap " << tap.frame << ' ' << tap.tag << '\n';
            } else {
                out << "press " << tap.frame << ' ' << nameOf(tap.button) << ' ' << tap.tag << '\n';
            }
        }
        out << "end\n";
    }
    out.flush();
    if (!out) {
        error = path + ": cannot write the recording";
        return false;
    }
    return true;
}

bool readRecording(const std::string& path, std::vector<RecordedGame>& games, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the recording";
        return false;
    }
    // Games collect here and are moved to the caller only after the whole file has passed, so a
    // failure leaves the caller's list as it was.
    std::vector<RecordedGame> read;
    bool inGame = false;
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names the line being read at the time of the
    // call. It returns false so that callers can return it directly.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kHeader)
                return fail("not a tap recording (the first line must be \"" + std::string(kHeader) + "\")");
            continue;
        }
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;  // blank line
        if (keyword == "game") {
            if (inGame) return fail("a game starts before the previous one ended");
            read.emplace_back();
            if (!parseGame(words, read.back().spec))
                return fail(
                    "expected \"game level N seed S strategy random|largest|greedy|reference|props turns "
                    "T\"");
            inGame = true;
        } else if (keyword == "file" && inGame && read.back().taps.empty() &&
                   read.back().spec.source.file.empty()) {
            // What follows the word and the separator the writer puts after it (none on a bare "file").
            const std::size_t name = line.find("file") + 5;
            const std::string file = name < line.size() ? line.substr(name) : std::string();
            if (file.empty()) return fail("the file line names no file");
            read.back().spec.source.file = file;
        } else if ((keyword == "tap" || keyword == "press") && inGame) {
            long long frame = 0, tag = 0;
            // Stays null for a tap, which is then stored as Button::None. For a press, the checks
            // run left to right, so the button is known before its highest value is read.
            const ButtonName* button = nullptr;
            std::string name;
            if (keyword == "tap") {
                if (!readNumber(words, 1, std::numeric_limits<unsigned>::max(), frame) ||
                    !readNumber(words, 0, 200, tag) || !atEnd(words))
                    return fail("expected \"tap FRAME TAG\"");
            } else if (!readNumber(words, 1, std::numeric_limits<unsigned>::max(), frame) ||
                       !(words >> name) || !(button = buttonNamed(name)) ||
                       !readNumber(words, 1, button->highest, tag) || !atEnd(words)) {
                return fail(
                    "expected \"press FRAME use|buy|sale PROP\" (1-5) or \"press FRAME paint COLOUR\" (1-6)");
            }
            // Equal frames are refused too, because a replayed step is lifted one frame after it
            // goes down and the next cannot start before that.
            if (!read.back().taps.empty() && frame <= read.back().taps.back().frame)
                return fail("tap frames must rise");
            read.back().taps.push_back({static_cast<unsigned>(frame), static_cast<int>(tag),
                                        button ? button->button : Button::None});
        } else if (keyword == "end" && inGame && atEnd(words)) {
            // A game with no steps is accepted. An "end" with further words does not get here and
            // is reported as unexpected.
            inGame = false;
        } else {
            return fail("unexpected line \"" + line + "\"");
        }
    }
    // Without a single line there is no line number to report, so this message is built without
    // fail.
    if (number == 0) {
        error = path + ": the file is empty";
        return false;
    }
    if (inGame) return fail("the last game has no \"end\" line");
    games = std::move(read);
    return true;
}

}  // namespace play
