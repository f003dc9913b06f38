// The rolling number (QQNumberFix.h).
#include "Classes/QQNumberFix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QQ {

namespace {
bool firstUpdateDone = false;  // the first update of any roller in the process reports its value once
}

NumberFix<int>* NumberFix<int>::create() {
    auto* node = new NumberFix<int>;
    node->init();
    node->autorelease();
    return node;
}

bool NumberFix<int>::init() {
    if (!engine::Node::init()) return false;
    duration = 1.5f;
    rolling = false;
    onStart = nullptr;
    onValue = nullptr;
    return true;
}

void NumberFix<int>::init(int& watched) {
    // Rolls over the last five at most: 12 starts from 7, 3 from 0.
    init(watched, std::max(0, watched - 5));
}

void NumberFix<int>::init(int& watched, int start) {
    // Only the address is kept, so the watched variable must outlive its use here.
    target = &watched;
    from = start;
    current = start;
    scheduleUpdate();
}

void NumberFix<int>::init(int value, int start, bool) {
    // The copy lives in the node, giving the pointer a lasting target.
    ownValue = value;
    init(ownValue, start);
}

void NumberFix<int>::onExit() {
    if (target) {
        // Jumps to the final value, so re-entering doesn't resume a half-finished roll.
        from = *target;
        current = *target;
    }
    rolling = false;
    engine::Node::onExit();
}

void NumberFix<int>::update(float dt) {
    clock_ += dt;
    if (!target) return;
    if (!firstUpdateDone) {
        firstUpdateDone = true;
        if (onValue) onValue(static_cast<std::int32_t>(current));
    }
    // from changes only when a roll ends, so equality means idle.
    if (from == *target) return;
    const double diff = std::abs(static_cast<double>(*target) - from);
    if (!rolling) {
        rolling = true;
        if (onStart) onStart();
        startTime = clock_;
        // Small differences roll for proportionally less time; larger ones are capped at the full
        // duration.
        timeScale = static_cast<float>(std::min(1.0, diff / (duration * duration * speedDivisor)));
    }
    const double progress = (clock_ - startTime) / (static_cast<double>(duration) * timeScale);
    if (progress > 1) {
        rolling = false;
        from = *target;
        current = *target;
    } else {
        // diff is taken anew in each update, so a target changed mid-roll is followed, while the
        // start time and time scale stay as they were.
        current = from < *target ? from + diff * progress : from - diff * progress;
    }
    if (onValue) onValue(static_cast<std::int32_t>(current));
}

}  // namespace QQ
