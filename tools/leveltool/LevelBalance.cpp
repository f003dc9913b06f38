// The balance command (LevelBalance.h).
#include "tools/leveltool/LevelBalance.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <thread>

#include "Classes/PageData.h"
#include "tools/play/GameRun.h"
#include "tools/play/PlayHarness.h"

namespace leveltool {

namespace {

// Forks worker processes that play levels with the bot, and gathers what they report into one CSV
// and, if asked, a chart. balanceCommand parses the options, puts a level counter in shared memory
// and forks the workers, which run work() and never return from it. Each worker sends text lines
// down its own pipe; the parent polls the pipes, adds the lines up by level, and reaps the workers
// once every pipe is closed. The counter must be mapped before the first fork, and the CSV written
// before the chart, whose script reads it.
struct BalanceOptions {
    // A jobs value of 0 stands for "not given" and becomes one worker per hardware thread; --jobs
    // itself accepts nothing below 1.
    int seeds = 20, jobs = 0, from = 1, to = PageData::kLevelCount;
    play::Strategy strategy = play::Strategy::Reference;
    // An empty chart path means that no chart is drawn.
    std::string csv = "balance.csv", chart;
};

// One game as a worker reports it: "level won left goals turns shuffles violations".
struct GameLine {
    // The mode follows these numbers as the last word of the line; won is sent as 0 or 1, so it
    // can be added straight to the wins.
    int level = 0, won = 0, left = 0, goals = 0, turns = 0, shuffles = 0, violations = 0;
    std::string mode;
};

// These are sums, which writeCsv turns into means. leftWhenWon grows only on won games and
// goalsWhenLost only on lost ones, so each has its own divisor.
struct LevelTotals {
    std::string mode;
    int games = 0, wins = 0, violations = 0;
    double leftWhenWon = 0, goalsWhenLost = 0, turns = 0, shuffles = 0;
};

// Accepts digits only, so "-5" and "+5" are refused. At most nine digits (999999999) fit an int,
// so stoi cannot throw.
std::optional<int> numberIn(const std::string& word, int low, int high) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(word);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Reads flags and values in pairs; a repeated flag overwrites the earlier value. On failure the
// reason is already printed, and the caller adds the usage line.
bool parse(const std::vector<std::string>& args, BalanceOptions& options) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            std::cerr << "leveltool balance: " << flag << " needs a value\n";
            return false;
        }
        const std::string& value = args[i + 1];
        std::optional<int> number;
        // The number is parsed inside the condition, so a value out of range ("--seeds 0") falls
        // through the chain to the bad option message.
        if (flag == "--seeds" && (number = numberIn(value, 1, 10000))) {
            options.seeds = *number;
        } else if (flag == "--jobs" && (number = numberIn(value, 1, 256))) {
            options.jobs = *number;
        } else if (flag == "--from" && (number = numberIn(value, 1, PageData::kLevelCount))) {
            options.from = *number;
        } else if (flag == "--to" && (number = numberIn(value, 1, PageData::kLevelCount))) {
            options.to = *number;
        } else if (flag == "--strategy" && play::parseStrategy(value)) {
            options.strategy = *play::parseStrategy(value);
        } else if (flag == "--csv" && !value.empty()) {
            options.csv = value;
        } else if (flag == "--chart" && !value.empty()) {
            options.chart = value;
        } else {
            std::cerr << "leveltool balance: bad option " << flag << ' ' << value << '\n';
            return false;
        }
    }
    // Compared only after all flags are read, since --from and --to may come in either order or
    // alone.
    if (options.from <= options.to) return true;
    std::cerr << "leveltool balance: --from must not be above --to\n";
    return false;
}

// A worker: takes the next level not yet taken (a counter shared by all workers), plays its seeds and
// writes one line per game.
[[noreturn]] void work(const BalanceOptions& options, std::atomic<int>& nextLevel, int out) {
    int status = 0;
    try {
        // Built after the fork and inside the try, so an exception from it ends this worker with
        // status 1, which the parent notices.
        play::PlayHarness harness(LEVELTOOL_BUILD_RESOURCES);
        // fetch_add hands each level to exactly one worker. Each worker stops at its first number
        // above the range: with levels 1-3 and two workers, 4 and 5 are drawn too and the counter
        // ends at 6.
        for (int level; (level = nextLevel.fetch_add(1)) <= options.to;) {
            for (int seed = 1; seed <= options.seeds; ++seed) {
                play::GameSpec spec;
                spec.source = play::LevelSource::number(level);
                // Each level gets the same seeds, 1 to N, whichever worker plays it.
                spec.seed = static_cast<std::uint32_t>(seed);
                spec.strategy = options.strategy;
                const play::GameResult result = play::playGame(harness, spec);
                const std::string mode = harness.page() ? harness.page()->levelData.mode : "?";
                std::ostringstream line;
                // An empty mode is sent as "?", because parseLine needs a word there and would
                // otherwise reject the line.
                line << level << ' ' << (result.outcome == "won") << ' ' << result.leftAtEnd << ' '
                     << result.goalsLeft << ' ' << result.turns << ' ' << result.shuffles << ' '
                     << result.violations.size() << ' ' << (mode.empty() ? "?" : mode) << '\n';
                for (const std::string& problem : result.violations)
                    std::cerr << "level " << level << " seed " << seed << ": " << problem << '\n';
                const std::string text = line.str();
                // A game goes out as one whole line as soon as it ends, so the parent can show
                // progress. A short or failed write ends the worker at once.
                if (write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "leveltool balance: " << error.what() << '\n';
        status = 1;
    }
    close(out);
    // _exit rather than exit: the child must not run the exit handlers or flush the stdio buffers
    // it inherited from the parent.
    _exit(status);
}

// False when any field is missing or is not a number; the caller then skips the line and the game
// counts as not reported.
bool parseLine(const std::string& text, GameLine& line) {
    std::istringstream in(text);
    return static_cast<bool>(in >> line.level >> line.won >> line.left >> line.goals >> line.turns >>
                             line.shuffles >> line.violations >> line.mode);
}

// Rows come out in level order because the map is sorted. A level without a reported game has no
// row.
bool writeCsv(const std::string& path, const std::map<int, LevelTotals>& levels) {
    std::ofstream out(path);
    out << "level,mode,win_rate,left_when_won,goal_left_when_lost,turns,shuffles,games\n";
    char row[256];
    for (const auto& [level, t] : levels) {
        // Each mean is guarded against a zero divisor. With 20 games and 15 wins the win rate is
        // 0.750 and the goals left are divided by 5; with no losses that column is 0.00.
        const int losses = t.games - t.wins;
        std::snprintf(row, sizeof row, "%d,%s,%.3f,%.2f,%.2f,%.2f,%.3f,%d\n", level, t.mode.c_str(),
                      t.games ? double(t.wins) / t.games : 0.0, t.wins ? t.leftWhenWon / t.wins : 0.0,
                      losses ? t.goalsWhenLost / losses : 0.0, t.games ? t.turns / t.games : 0.0,
                      t.games ? t.shuffles / t.games : 0.0, t.games);
        out << row;
    }
    return static_cast<bool>(out);
}

// Runs the chart script on the CSV (no shell: the paths are arguments).
bool drawChart(const std::string& csv, const std::string& png, const std::string& strategy) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        execl(LEVELTOOL_PYTHON, LEVELTOOL_PYTHON, "-B", LEVELTOOL_CHART_SCRIPT, "--csv", csv.c_str(),
              "--data", LEVELTOOL_LEVEL_DATA, "--strategy", strategy.c_str(), "--out", png.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails; the non-zero status makes the parent report that there is
        // no chart.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int balanceCommand(const std::vector<std::string>& args) {
    BalanceOptions options;
    if (!parse(args, options)) {
        std::cerr << "usage: leveltool balance [--seeds N] [--strategy random|largest|greedy|reference|props]"
                     " [--jobs J] [--from A] [--to B] [--csv FILE] [--chart FILE.png]\n";
        return 2;
    }
    // Both ends count: --from 5 --to 8 is four levels.
    const int levels = options.to - options.from + 1;
    int jobs =
        options.jobs ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A level is the unit of work, so workers beyond the number of levels would have nothing to
    // do.
    jobs = std::min(jobs, levels);
    // The level counter the workers share lives in memory mapped into each of them.
    void* shared =
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::cerr << "leveltool balance: cannot share the level counter\n";
        return 1;
    }
    // An ordinary variable would be copied by fork, and each worker would then play the whole
    // range.
    std::atomic<int>& nextLevel = *new (shared) std::atomic<int>(options.from);
    std::vector<pollfd> pipes;
    std::vector<pid_t> children;
    std::vector<std::string> pending;
    for (int index = 0; index < jobs; ++index) {
        int ends[2];
        if (pipe(ends) != 0) {
            std::cerr << "leveltool balance: cannot make a pipe\n";
            return 1;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            // The read ends of earlier workers' pipes came along with the fork; only the parent
            // should hold them.
            for (const pollfd& other : pipes) close(other.fd);
            work(options, nextLevel, ends[1]);
        }
        // The parent must drop its write end before the next fork. A copy left open here or in a
        // later worker would keep read() from ever reporting the end of the pipe.
        close(ends[1]);
        // The workers already started carry on, and the shared counter still deals all levels out
        // among them.
        if (child < 0) {
            std::cerr << "leveltool balance: cannot start a worker\n";
            close(ends[0]);
            break;
        }
        children.push_back(child);
        // pipes and pending share their index: pending[i] holds the unfinished line of pipes[i].
        pipes.push_back({ends[0], POLLIN, 0});
        pending.emplace_back();
    }
    std::map<int, LevelTotals> totals;
    const int expected = levels * options.seeds;
    int done = 0, open = static_cast<int>(pipes.size()), bad = 0;
    while (open > 0) {
        if (poll(pipes.data(), pipes.size(), -1) < 0) break;
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            if (pipes[i].fd < 0 || !(pipes[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = read(pipes[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(pipes[i].fd);
                // poll ignores negative descriptors, so a finished pipe keeps its slot and the
                // indexes stay aligned with pending.
                pipes[i].fd = -1;
                --open;
                continue;
            }
            // A read can end in the middle of a line; the tail waits here until a later read
            // brings its newline.
            pending[i].append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending[i].find('\n')) != std::string::npos;
                 pending[i].erase(0, end + 1)) {
                GameLine line;
                if (!parseLine(pending[i].substr(0, end), line)) continue;
                LevelTotals& t = totals[line.level];
                t.mode = line.mode;
                ++t.games;
                t.wins += line.won;
                t.violations += line.violations;
                // Counts games with violations, not the violations themselves.
                bad += line.violations > 0;
                (line.won ? t.leftWhenWon : t.goalsWhenLost) += line.won ? line.left : line.goals;
                t.turns += line.turns;
                t.shuffles += line.shuffles;
                ++done;
            }
            std::cerr << "\rleveltool balance: " << done << " of " << expected << " games" << std::flush;
        }
    }
    std::cerr << '\n';
    bool workersSound = true;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A worker killed by a signal or ending with a non-zero status makes the whole run fail,
        // but only after the results have been written.
        workersSound = workersSound && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    munmap(shared, sizeof(std::atomic<int>));
    if (!writeCsv(options.csv, totals)) {
        std::cerr << "leveltool balance: cannot write " << options.csv << '\n';
        return 1;
    }
    std::cout << options.csv << ": " << totals.size() << " levels, " << done << " games\n";
    if (!options.chart.empty()) {
        if (!drawChart(options.csv, options.chart, play::strategyName(options.strategy))) {
            std::cerr << "leveltool balance: the chart could not be drawn\n";
            return 1;
        }
        std::cout << options.chart << ": chart written\n";
    }
    // Ten levels with 20 seeds expect 200 games; if 195 reported, 5 are named as missing.
    if (done != expected || !workersSound) {
        std::cerr << "leveltool balance: " << expected - done << " games did not report\n";
        return 1;
    }
    return bad == 0 ? 0 : 1;
}

}  // namespace leveltool
