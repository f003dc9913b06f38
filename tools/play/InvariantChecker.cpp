// The rules of a settled turn (InvariantChecker.h).
#include "tools/play/InvariantChecker.h"


#include "tools/play/BoardSnapshot.h"

namespace play {

namespace {

std::string cellName(int tag) {
    return "cell " + std::to_string(tag) + " (row " + std::to_string(tag % PageRun::kTagStride) + ", column " +
           std::to_string(tag / PageRun::kTagStride) + ")";
}

int codeOf(const engine::Node* node) {
    return static_cast<int>(node->getUserData());
}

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
                              std::to_string(codeOf(child)) + ") carries the leaving tag but is going nowhere");
            }
            continue;
        }
        if (!board.contains(tag)) continue;
        if (++count[tag] == 2) {
            out.push_back(std::string("two sprites of the ") + name + " layer share " + cellName(tag));
        }
        if (page.holeCells.count(tag) && count[tag] == 1) {
            out.push_back(std::string("a sprite of the ") + name + " layer (code " + std::to_string(codeOf(child)) +
                          ") stands on the hole " + cellName(tag));
        }
    }
}

}  // namespace

std::vector<std::string> InvariantChecker::checkBoard(const PageRun& page) {
    std::vector<std::string> out;
    const BoardSnapshot board = BoardSnapshot::read(page);
    checkLayer(page, page.cellLayer, "cell", board, out);
    checkLayer(page, page.pieceLayer, "piece", board, out);
    checkLayer(page, page.coverLayer, "cover", board, out);
    for (int column = 0; column < board.width; ++column) {
        for (int row = 0; row < board.height; ++row) {
            const int tag = PageRun::ColandRowChangeTag(row, column);
            const CellState& cell = board.at(tag);
            if (cell.hole) continue;
            if (!cell.piece) {
                out.push_back(cellName(tag) + " is empty with no blocker above it");
                break;
            }
            if (isBlockerCode(cell.piece) || cell.cover == kLockCode) break;
        }
    }
    return out;
}

void InvariantChecker::beforeTurn(const PageRun& page) {
    goalsBefore_ = page.remainingGoals.goals;
}

std::vector<std::string> InvariantChecker::afterTurn(const PageRun& page, PlayHarness::Settled settled, int turn) {
    std::vector<std::string> found;
    if (settled == PlayHarness::Settled::Stuck) {
        found.push_back("input did not open again within " + std::to_string(PlayHarness::kTurnFrameCap) +
                        " frames and the level did not end");
    }
    for (const auto& [code, quantity] : page.remainingGoals.goals) {
        const auto before = goalsBefore_.find(code);
        if (before == goalsBefore_.end()) {
            found.push_back("goal " + std::to_string(code) + " appeared during the turn");
        } else if (quantity > before->second) {
            found.push_back("goal " + std::to_string(code) + " rose from " + std::to_string(before->second) + " to " +
                            std::to_string(quantity));
        }
    }
    for (std::string& problem : checkBoard(page)) found.push_back(std::move(problem));
    for (std::string& problem : found) problem = "turn " + std::to_string(turn) + ": " + problem;
    return found;
}

}  // namespace play
