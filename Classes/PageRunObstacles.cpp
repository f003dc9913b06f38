// Obstacles and toys (PageRun.h): the rules of nut walls hit by areas, toy levels and their toys, ice
// growth. Not built yet beyond the toy-level test: no ice grows, no toy is collected or made, and the
// end of a toy level's drop runs the end-of-turn test.
#include "Classes/PageRun.h"

namespace {
constexpr int kFirstToy = 8, kLastToy = 11;
}

int PageRun::is_ToyModel() const {
    for (int code = kFirstToy; code <= kLastToy; ++code) {
        if (remainingGoals.is_sameType(code)) return 1;
    }
    return 0;
}

void PageRun::endOfDrop() {
    if (is_ToyModel()) JudgingVictoryOrDefeat();
}

int PageRun::CreateToy() const {
    return 0;
}
