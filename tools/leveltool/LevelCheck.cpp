// The level rules (LevelCheck.h).
#include "tools/leveltool/LevelCheck.h"

#include <algorithm>
#include <random>
#include <set>

#include "Classes/StepLimitSquare.h"
#include "tools/leveltool/LevelText.h"
#include "tools/leveltool/TutorialNeeds.h"

namespace leveltool {

namespace {

// Tests a loaded level against the rules of the game and gathers each breach as a readable
// sentence. checkLevel runs the checks one after another; they append to the same list and do not
// stop each other, so one run shows problems of several kinds. Some of them read the tile map
// directly, so checkLevel must turn away a level without one first. checkPlayable also relies on
// shareWithoutGroup, which fills random first boards and measures how often no two equal pieces
// touch.
constexpr int kNutPictures = 9;       // nuts "p9-09-01" .. "p9-09-09"
constexpr int kPreLevelBoosters = 3;  // each lands on its own plain random piece
constexpr int kGroupTrials = 2000;
constexpr double kMostBoardsWithoutGroup = 0.01;
constexpr int kColourWallGoal = 37;

// Both indexes count from 0, as the arrays do, and at() prints them unchanged.
struct Cell {
    int row, column;
};

std::string at(const Cell& cell) {
    return "row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column);
}

// Number of set cells of an array.
int count(const MapArray::Flags& flags) {
    int n = 0;
    for (const auto& row : flags) n += static_cast<int>(std::count(std::begin(row), std::end(row), true));
    return n;
}

// Counts cells with a non-zero code, whatever the code is.
int count(const MapArray::Codes& codes) {
    int n = 0;
    for (const auto& row : codes)
        n += static_cast<int>(std::count_if(std::begin(row), std::end(row), [](int c) { return c; }));
    return n;
}

void checkLimits(const MapArray& level, std::vector<std::string>& problems) {
    const engine::ValueMap& properties = level.tileMap->getProperties();
    const bool move = properties.contains("Move"), time = properties.contains("Time");
    // Equal flags mean both or neither is present. The limit is then not tested, since it is
    // unclear which one applies.
    if (move == time) {
        problems.push_back(move ? "the map names both \"Move\" and \"Time\"; it must name exactly one"
                                : "the map names neither \"Move\" nor \"Time\"");
        return;
    }
    if ((move ? level.moveLimit : level.timeLimit) < 1) {
        problems.push_back("the " + level.mode + " limit must be at least 1");
    }
}

void checkGoals(const MapArray& level, std::vector<std::string>& problems) {
    if (level.goals.empty()) problems.push_back("the level names no goal");
    // The colours that new pieces can take; a colour goal outside this set could not be fed by
    // them.
    const std::set<int> colours(level.pieceTypes.begin(), level.pieceTypes.end());
    for (const auto& [code, quantity] : level.goals) {
        const std::string name = goalName(code);
        // Code 0 marks an unknown name. The rest is skipped, or the colour test below would report
        // the same goal again as colour 0.
        if (code == 0) {
            problems.push_back("a goal name is not one the game knows");
            continue;
        }
        if (quantity < 1) problems.push_back("goal " + name + " must ask for at least 1");
        if (code <= 6 && !colours.contains(code)) {
            problems.push_back("goal " + name + " asks for colour " + std::to_string(code) +
                               ", which new pieces never take");
        }
        // Only goals whose supply is fixed by the map get a count here. Wood (12) with a goal of
        // 10 and 8 on the board is reported, a goal of 8 is not; codes without a case stay at -1
        // and skip the comparison.
        int available = -1;  // -1: made during play too
        switch (code) {
            case 7:
                available = count(level.bubble);
                break;
            case 12:
                available = count(level.wood);
                break;
            case 13:
                available = count(level.ice);
                break;
            case 14:
                available = count(level.lock);
                break;
            case 21:
                available = count(level.nutWall);
                break;
            case kColourWallGoal:
                available = count(level.colourWall);
                break;
            default:
                break;
        }
        if (available >= 0 && quantity > available) {
            problems.push_back("goal " + name + " asks for " + std::to_string(quantity) +
                               " but the board has " + std::to_string(available));
        }
    }
    // The order matters: index 0 to 3 pairs with goal codes 8 to 11.
    const MapArray::Flags* toys[] = {&level.toyOne, &level.toyTwo, &level.toyThree, &level.toyFour};
    for (int kind = 0; kind < 4; ++kind) {
        if (count(*toys[kind]) > 0 && !level.goals.contains(8 + kind)) {
            problems.push_back(std::string("toy ") + std::to_string(kind + 1) + " is on the board but " +
                               goalName(8 + kind) + " is no goal, so it can never be collected");
        }
    }
    // A cleared countdown piece counts as colour + 36: a yellow one (37) would count as a colour wall.
    if (StepLimitSquare::_isStepLimitMode && level.goals.contains(kColourWallGoal) &&
        (colours.contains(1) ||
         std::any_of(&level.colourStep[0][0], &level.colourStep[0][0] + 81, [](int c) { return c == 1; }))) {
        // Yellow may come from new pieces or from a countdown piece placed on the map; either is
        // enough. The mode flag is static state outside the level passed in, so it must still
        // belong to this level when the check runs.
        problems.push_back(
            "yellow countdown pieces would count toward the colour-wall goal: leave yellow out "
            "of a countdown level with ColorWallTag");
    }
}

void checkColours(const MapArray& level, std::vector<std::string>& problems) {
    if (level.pieceTypes.empty()) {
        // Returns here so that an empty list does not also draw the complaint about fewer than
        // three colours.
        problems.push_back("\"MapBackLayer\" gives no piece colours");
        return;
    }
    for (int colour : level.pieceTypes) {
        if (colour < 1 || colour > 6)
            problems.push_back("piece colour " + std::to_string(colour) + " is not 1-6");
    }
    // Counted through a set because the list may repeat a colour: 1, 1, 2, 3 has three colours, 1,
    // 1, 2, 2 only two.
    if (std::set<int>(level.pieceTypes.begin(), level.pieceTypes.end()).size() < 3) {
        problems.push_back("new pieces need at least three colours");
    }
}

void checkCells(const MapArray& level, std::vector<std::string>& problems) {
    const std::set<int> colours(level.pieceTypes.begin(), level.pieceTypes.end());
    for (int row = 0; row < MapArray::kMaxSide; ++row) {
        for (int column = 0; column < MapArray::kMaxSide; ++column) {
            const Cell cell{row, column};
            // Each term is 0 or 1, so the sum is the number of things in the cell; wood and ice
            // together give 2. Plain random pieces are not part of it.
            const int things = level.noPiece[row][column] + level.wood[row][column] + level.ice[row][column] +
                               level.nutWall[row][column] + level.toyOne[row][column] +
                               level.toyTwo[row][column] + level.toyThree[row][column] +
                               level.toyFour[row][column] + (level.colourSquare[row][column] != 0) +
                               (level.colourStep[row][column] != 0) + (level.colourWall[row][column] != 0);
            // Counted apart from the things, because a lock or bubble is meant to lie over a
            // piece.
            const int covers = level.lock[row][column] + level.bubble[row][column];
            if (!level.back[row][column]) {
                if (things + covers > 0) problems.push_back("a hole holds something at " + at(cell));
                // The remaining tests are for board cells, so a hole is done after this one.
                continue;
            }
            if (things > 1)
                problems.push_back("two pieces share " + at(cell) + ": " + cellToken(level, row, column));
            if (covers > 1) problems.push_back("a lock and a bubble share " + at(cell));
            // Only random, fixed-colour and countdown pieces may lie under a cover; wood, ice,
            // nuts, toys and colour walls do not count as pieces here.
            const bool piece =
                level.normal[row][column] || level.colourSquare[row][column] || level.colourStep[row][column];
            if (covers > 0 && !piece) {
                problems.push_back("a lock or bubble lies over no piece at " + at(cell));
            }
            // Wall codes are the colour plus 14. Code 15 is colour 1, so it is reported when new
            // pieces take only 2, 3 and 4.
            if (int wall = level.colourWall[row][column]; wall && !colours.contains(wall - 14)) {
                problems.push_back("the colour wall at " + at(cell) + " is of colour " +
                                   std::to_string(wall - 14) +
                                   ", which no new piece takes, so no group can break it");
            }
        }
    }
}

void checkSettings(const MapArray& level, std::vector<std::string>& problems) {
    engine::TMXLayer* nutLayer = level.tileMap->getLayer("NutWallLayer");
    // The layer pointer can be null, so it is tested before the property is read. A map without
    // nut walls needs no such setting.
    if (count(level.nutWall) > 0 && (!nutLayer || nutLayer->getProperty("is_spot").isNull())) {
        problems.push_back("\"NutWallLayer\" needs \"is_spot\" and \"spot_number\"");
    }
    if (level.nutCount < 0 || level.nutCount > kNutPictures) {
        problems.push_back("\"spot_number\" must be 0 to " + std::to_string(kNutPictures));
    }
    // A map without this layer skips the test; with it, each setting gets its own message.
    if (engine::TMXLayer* stepLayer = level.tileMap->getLayer("ColourStepLayer")) {
        for (const char* name : {"NewStep", "OverPlusmStep"}) {
            if (stepLayer->getProperty(name).asInt() < 1) {
                problems.push_back(std::string("\"ColourStepLayer\" needs \"") + name + "\" of at least 1");
            }
        }
    }
    if (level.tileMap->getMapOrientation() != engine::TmxOrientation::Orthogonal) {
        problems.push_back("the map must be orthogonal");
    }
}

void checkPlayable(const MapArray& level, std::vector<std::string>& problems) {
    // Counts random pieces that are not locked; one under a bubble still counts. Four random
    // pieces with two of them locked leave 2, which is below the 3 needed.
    int plain = 0;
    for (int row = 0; row < MapArray::kMaxSide; ++row) {
        for (int column = 0; column < MapArray::kMaxSide; ++column)
            plain += level.normal[row][column] && !level.lock[row][column];
    }
    if (plain < kPreLevelBoosters) {
        problems.push_back("the pre-level boosters need " + std::to_string(kPreLevelBoosters) +
                           " unlocked random pieces; the board has " + std::to_string(plain));
    }
    // The fixed seed gives a level the same verdict on each run. Of 2000 boards, 20 without a
    // group are tolerated (0.01) and 21 are not. An empty colour list is left to checkColours.
    if (!level.pieceTypes.empty() && shareWithoutGroup(level, kGroupTrials, 1) > kMostBoardsWithoutGroup) {
        problems.push_back("too many first boards would have no group to tap");
    }
}

}  // namespace

// An estimate by trial: fills the board anew each time and returns the share of boards without a
// group, from 0 to 1. No trials gives 0.
double shareWithoutGroup(const MapArray& level, int trials, unsigned seed) {
    std::mt19937 random(seed);
    // Picks a position in the list, not a colour, so repeats weigh: in 1, 1, 2 colour 1 comes up
    // two times in three. The empty case is split off because size() - 1 would wrap around.
    std::uniform_int_distribution<std::size_t> pick(
        0, level.pieceTypes.empty() ? 0 : level.pieceTypes.size() - 1);
    int without = 0;
    int colour[MapArray::kMaxSide][MapArray::kMaxSide];
    for (int trial = 0; trial < trials; ++trial) {
        for (int row = 0; row < MapArray::kMaxSide; ++row) {
            for (int column = 0; column < MapArray::kMaxSide; ++column) {
                int& c = colour[row][column];
                // Takes whichever of the two codes is set; 0 means that nothing here can form a
                // group.
                c = std::max(level.colourSquare[row][column], level.colourStep[row][column]);
                if (level.normal[row][column])
                    c = level.pieceTypes.empty() ? 0 : level.pieceTypes[pick(random)];
                // Must come last, so that a lock also takes out a piece just drawn at random.
                if (level.lock[row][column]) c = 0;
            }
        }
        bool group = false;
        for (int row = 0; row < MapArray::kMaxSide && !group; ++row) {
            for (int column = 0; column < MapArray::kMaxSide && !group; ++column) {
                const int c = colour[row][column];
                // Looking down and right is enough, as each pair is met from its upper or left
                // cell. The test on c keeps two empty cells from passing as a group.
                group = c && ((row + 1 < MapArray::kMaxSide && colour[row + 1][column] == c) ||
                              (column + 1 < MapArray::kMaxSide && colour[row][column + 1] == c));
            }
        }
        without += !group;
    }
    return trials > 0 ? static_cast<double>(without) / trials : 0;
}

std::vector<std::string> checkLevel(const MapArray& level, int levelNumber,
                                    const std::vector<std::string>& boxes) {
    std::vector<std::string> problems;
    // Messages the game showed while loading count as problems, even if the level did load.
    for (const std::string& box : boxes) problems.push_back("message box: " + box);
    if (!level.tileMap) {
        // The general sentence is added only when no message box has already given a reason. The
        // return is needed because the checks below dereference the tile map.
        if (problems.empty()) problems.push_back("the game refuses this level file");
        return problems;
    }
    checkLimits(level, problems);
    checkGoals(level, problems);
    checkColours(level, problems);
    checkCells(level, problems);
    checkSettings(level, problems);
    checkPlayable(level, problems);
    // A level number of 0 or less leaves out the tutorial rules, which depend on the number. An
    // empty result means that no rule was broken.
    if (levelNumber > 0) checkTutorialNeeds(level, levelNumber, problems);
    return problems;
}

}  // namespace leveltool
