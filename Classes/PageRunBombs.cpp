// The pre-level bombs and the prop bar (PageRun.h). Once the goal presentation has ended, each booster
// chosen before the level (vertical/horizontal bomb, sudoku bomb, colour bomb) gets a random cell that
// started with a plain, unlocked random piece, is launched from the bottom of the screen and replaces
// that piece; then the prop bar opens input.
//
// Drawing a cell redraws until the cell fits; the board is checked first, so a board with too few such
// cells never loops: a booster that finds no cell is given back to the player's stock. The draws are
// capped as well, then the first fitting cell in row order is taken.
// The prop bar itself is PageRunProps.cpp's.
#include <algorithm>

#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr int kMostDraws = 10000;
constexpr int kLauncherFrames = 7;
constexpr int kLineBombCode = 22, kSudokuBombCode = 24, kColourBombBase = 24;
constexpr int kPropGuideLevels[] = {8, 12, 19, 25, 33};
constexpr int kTutorialBombCells[] = {3 + 20 * 2, 3 + 20 * 3};  // the level-5 guide's preset bombs

// A colour among the level's piece colours (any colour for a level without them), redrawn like a cell.
int drawBombColour(const std::vector<int>& colours) {
    for (int draw = 0; draw < kMostDraws; ++draw) {
        const int colour = vv_randInt(1, 6);
        if (colours.empty() || std::ranges::find(colours, colour) != colours.end()) return colour;
    }
    return colours.front();
}

bool guidePendingIn(int level) {
    const PageData* data = PageData::getInstance();
    return level >= 1 && level <= PageData::kLevelCount &&
           data->guidePending[static_cast<std::size_t>(level - 1)] != 0;
}

}  // namespace

int PageRun::createStartBomb(const TagSet& cells) {
    const int level = PageData::getInstance()->currentLevel;
    const bool propGuide =
        guidePendingIn(level) && std::ranges::find(kPropGuideLevels, level) != std::end(kPropGuideLevels);
    const bool tutorialBombs = level == kTutorialBombLevel && guidePendingIn(level);
    auto fits = [&](int row, int column) {
        const int tag = ColandRowChangeTag(row, column);
        return levelData.normal[row][column] && !levelData.lock[row][column] && !cells.contains(tag) &&
               !(propGuide && tag == propGuideCell) &&
               !(tutorialBombs && std::ranges::find(kTutorialBombCells, tag) != std::end(kTutorialBombCells));
    };
    const engine::Size size = levelData.getMapSize();
    const int height = static_cast<int>(size.height), width = static_cast<int>(size.width);
    int firstFit = -1;
    for (int row = 0; row < height && firstFit < 0; ++row) {
        for (int column = 0; column < width && firstFit < 0; ++column) {
            if (fits(row, column)) firstFit = ColandRowChangeTag(row, column);
        }
    }
    if (firstFit < 0) return -1;
    for (int draw = 0; draw < kMostDraws; ++draw) {
        const int row = static_cast<int>(vv_rand() % static_cast<unsigned>(height));
        const int column = static_cast<int>(vv_rand() % static_cast<unsigned>(width));
        if (fits(row, column)) return ColandRowChangeTag(row, column);
    }
    return firstFit;
}

void PageRun::BuyBombIntoPlay() {
    PageData* data = PageData::getInstance();
    std::vector<std::pair<int, int>> flights;  // booster 1-3, its cell
    TagSet cells;
    for (int booster = 1; booster <= 3; ++booster) {
        if (!data->bombChosen[static_cast<std::size_t>(booster - 1)]) continue;
        const int cell = createStartBomb(cells);
        if (cell < 0) {
            ++data->bombCount[static_cast<std::size_t>(booster - 1)];
            continue;
        }
        cells.insert(cell);
        flights.emplace_back(booster, cell);
    }
    data->bombChosen.fill(0);
    if (flights.empty()) {
        createProp();
        return;
    }

    engine::Node* launcher = engine::Node::create();
    launcher->setPosition(pieceLayer->convertToNodeSpace(vv_vsAt(0.5f, 0.05f)));
    launcher->setScale(vv_vsWidth() / vv_vsHeight() > 0.67f ? 0.8f : 1.0f);
    pieceLayer->addChild(launcher, 7, kBombLauncherTag);
    for (int j = 0; j < kLauncherFrames; ++j) {
        VVSprite* frame = VVSprite::create(pictureName("p5-07-%02d.png", j + 1));
        frame->setPosition(0, 0);
        frame->setAnchorPoint({0.5f, 0.15f});
        frame->setVisible(false);
        launcher->addChild(frame);
        frame->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * static_cast<float>(j)), engine::CallFunc::create([frame] {
                frame->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(0.1f),
                                             engine::Hide::create(), engine::DelayTime::create(0.6f))));
            })));
    }

    const std::vector<int> colours = validPieceTypes();
    std::vector<VVSprite*> boosters;
    for (std::size_t n = 1; n <= flights.size(); ++n) {
        int code = kSudokuBombCode;
        if (flights[n - 1].first == 1) {
            code = kLineBombCode + static_cast<int>(vv_rand() & 1u);
        } else if (flights[n - 1].first == 3) {
            code = kColourBombBase + drawBombColour(colours);
        }
        VVSprite* sprite = VVSprite::create(pictureName("p9-%d.png1", code - 10));
        sprite->setPosition(launcher->getPosition());
        sprite->setVisible(false);
        sprite->setUserData(code);
        pieceLayer->addChild(sprite, kBoosterTag, kBoosterTag + static_cast<int>(n));
        boosters.push_back(sprite);
    }

    for (std::size_t n = 1; n <= boosters.size(); ++n) {
        VVSprite* sprite = boosters[n - 1];
        const int cell = flights[n - 1].second;
        const bool last = n == boosters.size();
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f * static_cast<float>(n - 1)), engine::DelayTime::create(0.3f),
            engine::TargetedAction::create(sprite, engine::Show::create()),
            engine::CallFunc::create([] { VVPlayer::getInstance()->playEffect("music/bomb_launch.wav"); }),
            engine::DelayTime::create(0.2f),
            engine::TargetedAction::create(sprite, engine::MoveTo::create(1.2f, TagConverPoint(cell))),
            engine::CallFunc::create([this, sprite, cell, last] {
                if (engine::Node* piece = pieceLayer->getChildByTag(cell)) piece->removeFromParent();
                sprite->setTag(cell);
                VVPlayer::getInstance()->playEffect("music/bomb_change.wav");
                if (!last) return;
                pieceLayer->removeChildByTag(kBombLauncherTag);
                createProp();
            })));
    }
}
