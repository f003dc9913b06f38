// InvariantChecker: the rules every settled turn must keep, checked on the level screen's layers after
// each turn. A turn is one step of the player: a tap on a cell or a press of a prop's button.
// Board rules: no two sprites of the piece layer or of the cover layer share a cell; no sprite stands on
// a hole; every cell without a blocker (codes 12, 13, 15-21 or a lock cover) above it in its column
// holds a piece (after a step that cleared nothing, the gaps found before it stay: some levels start
// with empty cells that only the first refill fills); no sprite tagged as leaving (2147483647) is left
// in the board layers with no action of its own to take it away.
// Turn rules: no goal quantity rises; the turn reopens input or ends the level; a level with no moves or
// time left has ended by the end of that turn.
// Prop rules (PropInvariants.h): an armed prop keeps its cover and input open, stocks never fall below 0
// and are taken exactly once per use, diamonds change only by a purchase.
// Violations are readable sentences. Depends on PageRun and the harness's settle result.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/play/PlayHarness.h"
#include "tools/play/PropInvariants.h"
#include "Classes/replay/TapRecording.h"

namespace play {

class InvariantChecker {
public:
    // Remembers the goal quantities and the props' state before a turn, and the step about to be played
    // when it is known (without it, the prop rules that need the step are not checked).
    void beforeTurn(const PageRun& page, const std::optional<TapRecord>& step = std::nullopt);
    // The violations of the turn just settled (numbered turn, from 1), the board rules included.
    std::vector<std::string> afterTurn(const PageRun& page, PlayHarness::Settled settled, int turn);
    // The board rules alone; the empty cells of gapsLeft are not faults.
    static std::vector<std::string> checkBoard(const PageRun& page, const std::set<int>& gapsLeft = {});

private:
    std::map<int, int> goalsBefore_;
    std::set<int> gapsBefore_;
    int scoreBefore_ = 0;
    PropInvariants props_;
};

}  // namespace play
