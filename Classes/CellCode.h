// Cell codes: what a board sprite is, kept as an int in its user data (the same numbers name goals), and
// the tags of the children a piece may carry. Plain constants and predicates; the board rules of the
// level screen share them.
#pragma once

#include "engine/scene/Node.h"

namespace cellcode {

constexpr int kBubble = 7, kToyOne = 8, kToyFour = 11, kWood = 12, kIce = 13, kLock = 14;
constexpr int kFirstWall = 15, kLastWall = 20, kNutWall = 21;
constexpr int kVerticalBomb = 22, kHorizontalBomb = 23, kSudokuBomb = 24, kFirstColourBomb = 25,
              kLastColourBomb = 30;
constexpr int kWallGoal = 37;         // the goal all six colour walls count toward
constexpr int kWallOffset = 14;       // colour wall = colour + 14
constexpr int kColourBombOffset = 24;  // colour bomb = colour + 24
constexpr int kStepPieceOffset = 36;  // a cleared step-limit piece is recorded as colour + 36

// Children of a piece sprite, by node tag.
constexpr int kStepCounterTag = 1;  // the step-limit counter label
constexpr int kCueTag = 2;          // the blinking cue mark

constexpr bool isColour(int code) {
    return code >= 1 && code <= 6;
}
constexpr bool isToy(int code) {
    return code >= kToyOne && code <= kToyFour;
}
constexpr bool isWall(int code) {
    return code >= kFirstWall && code <= kLastWall;
}
constexpr bool isLine(int code) {
    return code == kVerticalBomb || code == kHorizontalBomb;
}
constexpr bool isColourBomb(int code) {
    return code >= kFirstColourBomb && code <= kLastColourBomb;
}
constexpr bool isSpecial(int code) {
    return code >= kVerticalBomb && code <= kLastColourBomb;
}
// Pieces that never move: wood, ice, colour walls and nut walls (a locked piece does not move either).
constexpr bool isBlocker(int code) {
    return code == kWood || code == kIce || (code >= kFirstWall && code <= kNutWall);
}

inline int codeOf(const engine::Node* sprite) {
    return static_cast<int>(sprite->getUserData());
}

}  // namespace cellcode
