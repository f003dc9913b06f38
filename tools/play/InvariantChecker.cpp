// The rules of a settled turn (InvariantChecker.h).
#include "tools/play/InvariantChecker.h"

#include <cmath>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/replay/BoardSnapshot.h"
#include "engine/scene/Sprite.h"

namespace play {

namespace {

std::string cellName(int tag) {
    return "cell " + std::to_string(tag) + " (row " + std::to_string(tag % PageRun::kTagStride) +
           ", column " + std::to_string(tag / PageRun::kTagStride) + ")";
}

using cellcode::codeOf;

// One layer: two sprites in one cell, sprites on holes and sprites left with the leaving tag.
void checkLayer(const PageRun& page, const engine::Layer* layer, const char* name, const BoardSnapshot& board,
                std::vector<std::string>& out) {
    std::map<int, int> count;
    for (const engine::Node* child : layer->getChildren()) {
        const int tag = child->getTag();
        if (tag == PageRun::kLeavingTag) {
            // One still on its way out (a toy's flight can outlast a turn) is not left behind.
            if (child->getNumberOfRunningActions() == 0) {
                out.push_back(std::string("a sprite of the ") + name + " layer (code " +
                              std::to_string(codeOf(child)) +
                              ") carries the leaving tag but is going nowhere");
            }
            continue;
        }
        if (!board.contains(tag)) continue;
        if (++count[tag] == 2) {
            out.push_back(std::string("two sprites of the ") + name + " layer share " + cellName(tag));
        }
        if (page.holeCells.count(tag) && count[tag] == 1) {
            out.push_back(std::string("a sprite of the ") + name + " layer (code " +
                          std::to_string(codeOf(child)) + ") stands on the hole " + cellName(tag));
        }
    }
}

// A settled sprite stands at its cell's centre, shown and upright: a piece hidden by an effect, turned or
// between two cells would be a ghost on the board. (Its scale is not checked: the opening squash of the
// lowest rows may still run when the first turn settles.)
void checkAtRest(const PageRun& page, const engine::Node* sprite, const char* name,
                 std::vector<std::string>& out) {
    const int tag = sprite->getTag();
    const engine::Vec2 centre = page.TagConverPoint(tag);
    const engine::Vec2 at = sprite->getPosition();
    std::string wrong;
    if (!sprite->isVisible()) wrong = "hidden";
    if (std::abs(at.x - centre.x) > 0.5f || std::abs(at.y - centre.y) > 0.5f)
        wrong = "away from its cell's centre";
    if (std::abs(std::remainder(sprite->getRotation(), 360.0f)) > 0.01f) wrong = "turned";
    if (!wrong.empty()) {
        out.push_back(std::string("the ") + name + " sprite (code " + std::to_string(codeOf(sprite)) +
                      ") in " + cellName(tag) + " is " + wrong);
    }
}

// What each kind of thing on the board must be: piece codes 1-30, covers bubbles and locks, a lock
// over a piece, step counters and cue marks on ordinary pieces only, nut walls carrying as many nuts as
// their count says (a nut on its way down not counted), and the toy count matching the toys in their cells,
// give or take those flying to their goal.
void checkThings(const PageRun& page, const BoardSnapshot& board, std::vector<std::string>& out) {
    int toysInCells = 0, toysLeaving = 0;
    for (const engine::Node* child : page.pieceLayer->getChildren()) {
        const int code = codeOf(child);
        const int tag = child->getTag();
        if (cellcode::isToy(code) && dynamic_cast<const engine::Sprite*>(child)) {
            ++(tag == PageRun::kLeavingTag ? toysLeaving : toysInCells);
        }
        if (!board.contains(tag)) continue;
        checkAtRest(page, child, "piece", out);
        if (code < 1 || code > cellcode::kLastColourBomb) {
            out.push_back(cellName(tag) + " holds a piece of code " + std::to_string(code));
        }
        const CellState& cell = board.at(tag);
        // A nut wall's children are its nuts, tagged 1 to n.
        if ((cell.stepCounter || cell.cue) && !cellcode::isColour(code) && code != cellcode::kNutWall) {
            out.push_back(cellName(tag) + " has a step counter or cue mark on a piece of code " +
                          std::to_string(code));
        }
        if (code == cellcode::kNutWall) {
            const auto hits = page.nutWallHits.find(tag);
            const int nuts = hits == page.nutWallHits.end() ? 0 : hits->second;
            int carried = 0;
            // A nut knocked off falls a moment later (the hammer's after 1.5 s, past the turn's end).
            for (int nut = 1; nut <= PageRun::kNutPictures; ++nut) {
                const engine::Node* picture = child->getChildByTag(nut);
                carried += picture && picture->getNumberOfRunningActions() == 0;
            }
            if (nuts < 0 || carried > nuts) {
                out.push_back("the nut wall in " + cellName(tag) + " counts " + std::to_string(nuts) +
                              " nuts and carries " + std::to_string(carried));
            }
        }
    }
    // A flying toy counts until it reaches its goal icon, and stops counting just before it goes.
    if (page.toysOnBoard < toysInCells || page.toysOnBoard > toysInCells + toysLeaving) {
        out.push_back("the level counts " + std::to_string(page.toysOnBoard) + " toys on the board, " +
                      std::to_string(toysInCells) + " are there and " + std::to_string(toysLeaving) +
                      " leaving");
    }
    for (const engine::Node* child : page.coverLayer->getChildren()) {
        const int tag = child->getTag();
        if (!board.contains(tag)) continue;
        const int code = codeOf(child);
        checkAtRest(page, child, "cover", out);
        if (code != cellcode::kBubble && code != cellcode::kLock) {
            out.push_back(cellName(tag) + " is covered by code " + std::to_string(code));
        }
        if (code == cellcode::kLock && !board.at(tag).piece)
            out.push_back("the lock in " + cellName(tag) + " covers nothing");
    }
}

// The first empty cell of each column that has no blocker above it: a cell the refill should have filled.
std::set<int> gapsOf(const BoardSnapshot& board) {
    std::set<int> gaps;
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& cell = board.at(tag);
            if (cell.hole) continue;
            if (!cell.piece) {
                gaps.insert(tag);
                break;
            }
            if (cellcode::isBlocker(cell.piece) || cell.cover == cellcode::kLock) break;
        }
    }
    return gaps;
}

}  // namespace

std::vector<std::string> InvariantChecker::checkBoard(const PageRun& page, const std::set<int>& gapsLeft) {
    std::vector<std::string> out;
    const BoardSnapshot board = BoardSnapshot::read(page);
    checkLayer(page, page.cellLayer, "cell", board, out);
    checkLayer(page, page.pieceLayer, "piece", board, out);
    checkLayer(page, page.coverLayer, "cover", board, out);
    for (int tag : gapsOf(board)) {
        if (!gapsLeft.contains(tag)) out.push_back(cellName(tag) + " is empty with no blocker above it");
    }
    checkThings(page, board, out);
    return out;
}

void InvariantChecker::beforeTurn(const PageRun& page, const std::optional<TapRecord>& step) {
    goalsBefore_ = page.remainingGoals.goals;
    gapsBefore_ = gapsOf(BoardSnapshot::read(page));
    scoreBefore_ = PageData::getInstance()->score;
    props_.before(page, step);
}

std::vector<std::string> InvariantChecker::afterTurn(const PageRun& page, PlayHarness::Settled settled,
                                                     int turn) {
    std::vector<std::string> found;
    if (settled == PlayHarness::Settled::Stuck) {
        found.push_back("input did not open again within " + std::to_string(PlayHarness::kTurnFrameCap) +
                        " frames and the level did not end");
    }
    if (settled == PlayHarness::Settled::InputOpen && TurnWatch::outOfPlay(page)) {
        found.push_back(page.levelData.mode == "Move"
                            ? "the moves are used up and the level did not end"
                            : "the clock is at its limit and the level did not end");
    }
    for (const auto& [code, quantity] : page.remainingGoals.goals) {
        const auto before = goalsBefore_.find(code);
        if (before == goalsBefore_.end()) {
            found.push_back("goal " + std::to_string(code) + " appeared during the turn");
        } else if (quantity > before->second) {
            found.push_back("goal " + std::to_string(code) + " rose from " + std::to_string(before->second) +
                            " to " + std::to_string(quantity));
        }
    }
    // A step that cleared nothing (no points: a prop armed, the palette opened) ran no refill either.
    const bool cleared = PageData::getInstance()->score != scoreBefore_;
    for (std::string& problem : checkBoard(page, cleared ? std::set<int>{} : gapsBefore_))
        found.push_back(std::move(problem));
    props_.after(page, settled, found);
    for (std::string& problem : found) problem = "turn " + std::to_string(turn) + ": " + problem;
    return found;
}

}  // namespace play
