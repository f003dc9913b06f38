// Reading where a game on the level screen stands (LevelResult.h).
#include "Classes/replay/LevelResult.h"

#include <algorithm>

#include "Classes/PageData.h"
#include "Classes/PageRun.h"

namespace play {

namespace {

// Gathers a game's standing from two places: moves and score from the shared PageData record,
// everything else from the page. The two agree only while that record belongs to the game on that
// page.
const char* outcomeName(PageRun::Outcome outcome) {
    switch (outcome) {
        case PageRun::Outcome::Won:
        case PageRun::Outcome::Left:  // left through the victory popup
            return "won";
        case PageRun::Outcome::Lost:
            return "lost";
        case PageRun::Outcome::Playing:
            break;
    }
    return "playing";
}

}  // namespace

LevelResult LevelResult::read(const PageRun& page) {
    const PageData* data = PageData::getInstance();
    LevelResult result;
    result.moves = data->movesUsed;
    result.score = data->score;
    result.outcome = outcomeName(page.outcome);
    result.shuffles = page.shuffleCount;
    // A goal overshot below zero counts as 0, so it cannot offset another: 3 and -2 left give 3,
    // not 1.
    for (const auto& [code, quantity] : page.remainingGoals.goals) result.goalsLeft += std::max(0, quantity);
    result.finalBoard = BoardSnapshot::read(page);
    return result;
}

}  // namespace play
