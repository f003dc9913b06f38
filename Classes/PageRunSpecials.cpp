// Special pieces and combinations (PageRun.h). Not built yet: a tapped special piece gathers no bomb
// group and its effect clears nothing, so the turn only reopens input.
#include "Classes/PageRun.h"

void PageRun::BombCombination(int, int) {}

void PageRun::BombEffect(int, int) {
    DrawGameInterface({});
}
