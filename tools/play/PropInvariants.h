// PropInvariants: the rules of the props, for the invariant checker (InvariantChecker.h).
// At rest, after every settled step while the level plays: no stock is below 0; an armed prop has the
// cover shown, input open and its use button lifted above the cover; with no prop armed, no prop is
// active, the paint's palette step is over and a cover shows only with the prop shop; the bar shows the
// use button of a prop in stock and the buy button of one out of stock.
// Per step, when the step is known: a stock is taken exactly once per use and never otherwise (a use is
// the hammer on a lock or on any piece but a toy or a special piece, a sweep on any cell, the magnet on
// an ordinary piece, the paint once its colour is chosen; pressing a use button to disarm uses nothing);
// the use button arms a prop in stock while input is open and disarms the armed prop; a sale sets the
// stock to 3 and hands the prop over armed; diamonds change only by the price of a sale, or rise once
// with the reward of a won level.
// Violations are readable sentences. Depends on PageRun, PageData and BoardSnapshot.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Classes/replay/BoardSnapshot.h"
#include "tools/play/PlayHarness.h"
#include "Classes/replay/TapRecording.h"

namespace play {

class PropInvariants {
public:
    // Remembers the props' state before a step; step is nullopt when it is not known (only the rules at
    // rest apply then).
    void before(const PageRun& page, const std::optional<TapRecord>& step);
    // The violations of the step just settled, the rules at rest included.
    void after(const PageRun& page, PlayHarness::Settled settled, std::vector<std::string>& out);
    // The rules at rest alone.
    static void checkAtRest(const PageRun& page, PlayHarness::Settled settled, std::vector<std::string>& out);

private:
    struct State {
        std::array<int, 5> stock{};
        int diamonds = 0;
        bool armed = false, inputOpen = false, outOfPlay = false, palette = false;
        int active = 0;
        static State of(const PageRun& page);
    };
    // How many of prop k's stock the step should take: 0 or 1.
    int usesOf(int k) const;
    // The step is a sale the record can pay for.
    bool affordableSale() const;
    void checkStocks(const State& now, std::vector<std::string>& out) const;
    void checkArming(const PageRun& page, const State& now, std::vector<std::string>& out) const;
    void checkDiamonds(const PageRun& page, const State& now, std::vector<std::string>& out);

    State before_;
    std::optional<TapRecord> step_;
    CellState tapped_;       // the tapped cell before a tap
    bool rewarded_ = false;  // the won level's reward has been seen
};

}  // namespace play
