// The dead-board test, the cue marks and the shuffle (PageRun.h). A board lives while some ordinary
// piece has an open link to a neighbour; every piece of a group of 5 or more then blinks with the mark
// of the special piece its group would leave. A dead board has the colours of its ordinary pieces
// shuffled among themselves (each cell keeps whether it has a step counter); each old piece swells and
// goes, a new one takes its place, and the last one reopens input; the new pieces get their cue marks at
// the end of the next turn. A shuffle that leaves the board dead shuffles again, a few times at most, so
// a board that can be saved is not left without a move.
#include <array>

#include "Classes/CellCode.h"
#include "Classes/MapArray.h"
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

using cellcode::kCueTag;
using cellcode::kStepCounterTag;

constexpr int kLineGroup = 5, kSudokuGroup = 7, kColourGroup = 9;
constexpr int kMostShufflesInARow = 5;

int colourOf(const engine::Node* piece) {
    const int code = piece ? cellcode::codeOf(piece) : 0;
    return cellcode::isColour(code) ? code : 0;
}

}  // namespace

bool PageRun::checkBoardIsCanDelete() {
    clearedGroup.clear();
    const engine::Size size = levelData.getMapSize();
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            if (!colourOf(pieceLayer->getChildByTag(tag))) continue;
            CheckFourSides(tag, row, column);
            visitedSet.clear();
            if (clearedGroup.size() > 1) {
                clearedGroup.clear();
                return true;
            }
        }
    }
    return false;
}

// The fill finds the same group from each of its cells (the links it follows go both ways), so each
// group is filled once and its size kept for the cells met later.
void PageRun::CuePiece() {
    clearedGroup.clear();
    const engine::Size size = levelData.getMapSize();
    std::array<int, kTagStride * MapArray::kMaxSide> groupSize;
    groupSize.fill(-1);
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            engine::Node* piece = pieceLayer->getChildByTag(tag);
            const int colour = colourOf(piece);
            if (!colour) continue;
            std::size_t n = 0;
            if (const int known = groupSize[static_cast<std::size_t>(tag)]; known >= 0) {
                n = static_cast<std::size_t>(known);
            } else {
                CheckFourSides(tag, row, column);
                visitedSet.clear();
                n = clearedGroup.size();
                for (const auto& [member, code] : clearedGroup) {
                    if (member >= 0 && member < static_cast<int>(groupSize.size()))
                        groupSize[static_cast<std::size_t>(member)] = static_cast<int>(n);
                }
            }
            piece->removeChildByTag(kCueTag);
            if (n >= kLineGroup) {
                const int kind = n >= kColourGroup ? 3 : n >= kSudokuGroup ? 2 : 1;
                char name[32];
                std::snprintf(name, sizeof name, "p10-0%d-0%d.png1", colour, kind);
                VVSprite* mark = VVSprite::create(name);
                mark->setPosition(piece->getContentSize().width / 2, piece->getContentSize().height / 2);
                piece->addChild(mark, 0, kCueTag);
                mark->runAction(engine::RepeatForever::create(engine::Blink::create(1.6f, 1)));
            }
            clearedGroup.clear();
        }
    }
}

void PageRun::UpsetBoard() {
    inputOpen = false;
    ++shuffleCount;
    const engine::Size size = levelData.getMapSize();
    std::vector<int> colours;
    std::vector<engine::Node*> pieces;
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            engine::Node* piece = pieceLayer->getChildByTag(ColandRowChangeTag(row, column));
            if (const int colour = colourOf(piece)) {
                colours.push_back(colour);
                pieces.push_back(piece);
            }
        }
    }
    const std::size_t n = colours.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + vv_rand() % (n - i);
        if (j != i) std::swap(colours[i], colours[j]);
    }
    if (n == 0) {
        inputOpen = true;
        return;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const engine::RefPtr<engine::Node> old = pieces[k - 1];
        const int tag = old->getTag(), colour = colours[k - 1];
        const bool counter = old->getChildByTag(kStepCounterTag) != nullptr;
        // A piece taken away while it swells (a blast of the bonus phase, a bonus bomb landing on it) has
        // its cell handed on already: no new piece goes there.
        auto replace = [this, old, tag, colour, counter] {
            if (old->getParent() != pieceLayer || old->getTag() != tag) return;
            old->removeFromParent();
            VVSprite* piece =
                VVSprite::create(pictureName(counter ? "p11-0%d-01.png1" : "p10-0%d.png1", colour));
            piece->setUserData(colour);
            piece->setPosition(TagConverPoint(tag));
            pieceLayer->addChild(piece, 0, tag);
            if (counter) addStepCounter(piece);
        };
        // The new pieces carry no cue marks until the end of the next turn. Once the level has ended the
        // board belongs to the victory sequence: no input and no further shuffle.
        auto finish = [this, last = k == n] {
            if (!last) return;
            inputOpen = outcome == Outcome::Playing;
            if (checkBoardIsCanDelete()) {
                shufflesInARow = 0;
            } else if (outcome == Outcome::Playing && ++shufflesInARow < kMostShufflesInARow) {
                UpsetBoard();
            }
        };
        pieceLayer->runAction(engine::Sequence::create(
            engine::DelayTime::create(0),
            engine::TargetedAction::create(old.get(), engine::ScaleBy::create(0.2f, 1.2f)),
            engine::CallFunc::create(replace), engine::CallFunc::create(finish)));
    }
}
