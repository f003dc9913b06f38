// Bot: chooses the next tap of a game from the board as the level screen holds it. Legal taps are the
// cells of a group of two or more (the level screen's own flood fill, CheckFourSides) and special
// pieces (22-30). Strategies:
//   random   a legal tap drawn at random,
//   largest  the tap that clears the most cells (a special piece counts the area it fires on),
//   greedy   one move of look-ahead: goals reduced plus cells cleared,
//   reference  Monte Carlo futures of each candidate on a model of the board (ReferenceBot.h),
//   props    greedy, but a prop is armed and played when it pays (PropPlan.h): its button pressed (bought
//            first when out of stock), the cell tapped, the palette's colour pressed for the paint.
// Ties go to the lowest cell tag. The bot draws from its own generator, seeded from the game seed, so
// vv_rand and with it the game stay exactly as they would be without the bot.
// Depends on PageRun, BoardSnapshot and the recording's steps. Engine thread only; the flood fill's
// working sets of the level screen are left as they were found.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Classes/replay/BoardSnapshot.h"
#include "Classes/replay/Strategy.h"
#include "Classes/replay/TapRecording.h"
#include "tools/play/ReferenceBot.h"

class PageRun;

namespace play {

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
// Goal quantities that hits (code -> how many are cleared) would take off the open goals.
int goalsTaken(const PageRun& page, const std::map<int, int>& hits);

class Bot {
public:
    Bot(Strategy strategy, std::uint32_t gameSeed);
    // The cell to tap, or nullopt when the board has no legal tap. The props strategy taps as greedy.
    std::optional<int> choose(PageRun& page);
    // The next step of the game: a cell tap, or for the props strategy also a press of a prop's button;
    // its frame is left 0 for the caller to stamp. Nullopt when the board offers nothing to do.
    std::optional<TapRecord> next(PageRun& page);

private:
    // A step of a prop being played and the prop that has to be armed for it (0: none).
    struct PlannedStep {
        TapRecord step;
        int armed = 0;
    };
    static bool stillFits(const PageRun& page, const PlannedStep& planned);
    // The greedy (or, with largest, the largest) of the moves, which must not be empty.
    static int bestMove(const std::vector<Move>& moves, bool largest);

    Strategy strategy_;
    std::mt19937 random_;
    std::optional<ReferenceBot> reference_;
    std::deque<PlannedStep> plan_;  // the rest of the prop being played
};

}  // namespace play
