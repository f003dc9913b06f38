// PropPlan: the props strategy's choice of a prop for the board as the level screen holds it, and the
// steps that play it as a player would: the prop's use button (or, out of stock, its buy button and the
// shop's sale when the record has the diamonds), the cell, and for the paint a colour of the palette.
//
// Worth is counted in goal units, the open goal quantities a prop takes off. A prop pays when:
//   magnet       the colour it takes is worth at least kMagnetPays,
//   row/column   the line it sweeps is worth at least kSweepPays,
//   hammer       a goal thing no group can reach: an obstacle or a lock that no group touches, or a lone
//                piece of a colour goal with at most kHammerFinishes left (worth 1),
//   paint        repainting a piece joins groups of a goal colour into one of kPaintJoins or more that
//                takes at least kPaintGains more than that colour's largest group now (worth: the gain).
// The magnet and the sweeps must also be worth at least the best group tap, which costs a move but no
// stock. Of the props that pay, one in stock before one to buy, then the one worth most; ties go to the
// lower prop number, then to the lower cell tag. What each prop takes follows the level screen's cell rule
// for areas: a lock instead of its piece, a nut wall once its nuts are gone, never a toy; step-limit pieces
// count toward no goal. Depends on Bot (legal moves, goal units), PropButtons (the buttons shown), PageRun
// and PageData.
#pragma once

#include <optional>
#include <vector>

#include "Classes/replay/TapRecording.h"
#include "tools/play/Bot.h"

class PageRun;

namespace play {

struct PropChoice {
    int prop = 0;    // 1 hammer, 2 row sweep, 3 column sweep, 4 magnet, 5 paint
    int cell = 0;    // the cell tapped with it
    int colour = 0;  // the paint's new colour
    int worth = 0;
};

inline constexpr int kMagnetPays = 4, kSweepPays = 3, kHammerFinishes = 3, kPaintJoins = 5, kPaintGains = 2;

// The prop worth playing now, or nullopt when none pays or none of those that pay can be had. moves are
// the board's legal taps (legalMoves).
std::optional<PropChoice> chooseProp(const PageRun& page, const std::vector<Move>& moves);
// The steps that play the choice, frames left 0: [buy, sale | use], the cell, [the paint colour].
std::vector<TapRecord> propSteps(const PageRun& page, const PropChoice& choice);
}  // namespace play
