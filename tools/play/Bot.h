// Bot: chooses the next tap of a game from the board as the level screen holds it. Legal taps are the
// cells of a group of two or more (the level screen's own flood fill, CheckFourSides) and special
// pieces (22-30). Strategies:
//   random   a legal tap drawn at random,
//   largest  the tap that clears the most cells (a special piece counts the area it fires on),
//   greedy   one move of look-ahead: goals reduced plus cells cleared,
//   reference  Monte Carlo futures of each candidate on a model of the board (ReferenceBot.h).
// Ties go to the lowest cell tag. The bot draws from its own generator, seeded from the game seed, so
// vv_rand and with it the game stay exactly as they would be without the bot.
// Depends on PageRun and BoardSnapshot. Engine thread only; the flood fill's working sets of the level
// screen are left as they were found.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tools/play/BoardSnapshot.h"
#include "tools/play/ReferenceBot.h"

class PageRun;

namespace play {

enum class Strategy { Random, Largest, Greedy, Reference };

std::optional<Strategy> parseStrategy(const std::string& name);
const char* strategyName(Strategy strategy);

// One legal tap and what it would clear.
struct Move {
    int tag = 0;
    std::set<int> cells;  // the group, or the cells the fired special pieces cover
    int goalsReduced = 0;
};

// Every legal tap of the board, in ascending tag order.
std::vector<Move> legalMoves(PageRun& page);
// True when the board has a legal tap.
bool hasLegalMove(PageRun& page);

class Bot {
public:
    Bot(Strategy strategy, std::uint32_t gameSeed);
    // The cell to tap, or nullopt when the board has no legal tap.
    std::optional<int> choose(PageRun& page);

private:
    Strategy strategy_;
    std::mt19937 random_;
    std::optional<ReferenceBot> reference_;
};

}  // namespace play
