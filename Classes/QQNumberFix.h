// QQ::NumberFix<int>: an invisible node that watches an int and, when it changes, rolls a shown number
// from the old value to the new one, handing each value on the way to a callback (which writes it into
// a label). A roll takes min(1.5 s, distance / (1.5 x k) s): with k = 10 a jump of 300 rolls for 1.5 s,
// one of 3 for 0.2 s. The target is read every frame, so a change during a roll changes
// the distance while the roll keeps the length fixed at its start.
//
// The clock is the node's own: the frame times of its per-frame update (the game's time, so headless
// runs roll as a window does). The watched int must outlive the node. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Node.h"

namespace QQ {

template <typename T>
class NumberFix;

template <>
class NumberFix<int> : public engine::Node {
public:
    static NumberFix* create();

    bool init() override;
    // Watch target, showing it from target - 5 (not below 0).
    virtual void init(int& target);
    // Watch target, showing it from start.
    virtual void init(int& target, int start);
    // Watch the node's own copy of value, showing it from start (the flag is not used).
    virtual void init(int value, int start, bool);
    void onExit() override;
    void update(float dt) override;

    int* target = nullptr;
    std::int32_t ownValue = 0;
    std::int32_t from = 0;
    std::int32_t speedDivisor = 10;  // k
    double current = 0;
    double startTime = 0;
    float duration = 1.5f;  // the longest roll
    float timeScale = 1;    // the share of the duration the current roll takes
    bool rolling = false;
    std::function<void()> onStart;
    std::function<void(std::int32_t)> onValue;

protected:
    NumberFix() = default;

private:
    double clock_ = 0;  // seconds of frames since the node started watching
};

}  // namespace QQ
