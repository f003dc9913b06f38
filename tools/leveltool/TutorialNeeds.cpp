// Tutorial needs and introduction levels (TutorialNeeds.h).
#include "tools/leveltool/TutorialNeeds.h"

#include <algorithm>
#include <set>

#include "Classes/StepLimitSquare.h"

namespace leveltool {

namespace {

// A guide's cells are kept in one list per level; checkTutorialNeeds picks the entries for the
// level being checked and checkBoardGuide tests the board against them. The rules further down
// cover the other levels that need particular cells, and a table of introductions says which level
// may first use each obstacle. Problems are appended as text to the caller's list, and the board
// itself is never changed.
struct BoardGuide {
    int level;
    std::vector<int> targets;  // cell tags: row + 20 x column
};

// The tags read as row and column: 43 is row 3, column 2, and level 93's {3, 23, 43, 24} is row 3
// in columns 0 to 2 plus row 4 in column 1.
const BoardGuide kBoardGuides[] = {
    {1, {42, 43}},
    {2, {42, 43, 44, 62, 63}},
    {3, {42, 43, 44, 61, 62, 63, 64}},
    {4, {40, 41, 42, 43, 44, 60, 61, 62, 63}},
    {31, {43, 63, 83}},
    {93, {3, 23, 43, 24}},
};
constexpr int kPropGuideLevels[] = {8, 12, 19, 25, 33};
constexpr int kPropGuideCell = 64;

// For a negative tag the remainder is negative too (-17 gives row -17, column 0), so inside()
// turns such a cell down.
int rowOf(int tag) {
    return tag % 20;
}
int columnOf(int tag) {
    return tag / 20;
}

// Must come before any read of the level's layers, since tags built from a neighbour step can lie
// outside the board.
bool inside(const MapArray& level, int row, int column) {
    return row >= 0 && column >= 0 && row < static_cast<int>(level.mapSize.height) &&
           column < static_cast<int>(level.mapSize.width);
}

std::string cellName(int tag) {
    return "cell " + std::to_string(tag) + " (row " + std::to_string(rowOf(tag)) + ", column " +
           std::to_string(columnOf(tag)) + ")";
}

// The colour a cell may start with that a group of colour could take in: the preset colour, or -1 for
// "any" (a random piece); 0 when it cannot join a group (hole, obstacle, empty cell, locked piece).
int startColour(const MapArray& level, int row, int column) {
    if (!inside(level, row, column) || !level.back[row][column] || level.lock[row][column]) return 0;
    if (level.normal[row][column]) return -1;
    // A cell holds either a preset or a countdown piece, so the larger code is the one that is
    // set, and 0 means neither.
    return std::max(level.colourSquare[row][column], level.colourStep[row][column]);
}

// A tag outside the board counts as not plain, so the callers report it like any other wrong cell.
bool plainRandomPiece(const MapArray& level, int tag) {
    const int row = rowOf(tag), column = columnOf(tag);
    return inside(level, row, column) && level.normal[row][column] && !level.lock[row][column] &&
           !level.bubble[row][column];
}

void checkBoardGuide(const MapArray& level, const BoardGuide& guide, std::vector<std::string>& problems) {
    const std::set<int> targets(guide.targets.begin(), guide.targets.end());
    // 0 stands for "no colour seen yet"; the first target sets the colour that the others must
    // match.
    int colour = 0;
    bool countdown = false;
    for (int tag : guide.targets) {
        const int row = rowOf(tag), column = columnOf(tag);
        // Off the board the preset is 0, so the test below reports the cell and stops before it
        // reads the lock layer.
        const int preset = inside(level, row, column)
                               ? std::max(level.colourSquare[row][column], level.colourStep[row][column])
                               : 0;
        if (preset == 0 || level.lock[row][column]) {
            problems.push_back("the guide points at " + cellName(tag) +
                               ", which must hold an unlocked preset or countdown piece");
            // Without one agreed colour the goal and neighbour checks below would mean nothing, so
            // the first such fault ends the check.
            return;
        }
        if (colour != 0 && preset != colour) {
            problems.push_back("the guide's cells must all hold one colour; " + cellName(tag) + " holds " +
                               std::to_string(preset) + ", not " + std::to_string(colour));
            return;
        }
        colour = preset;
        // One countdown piece among the targets is enough; the rest may be ordinary presets.
        countdown |= level.colourStep[row][column] != 0;
        if (guide.level == 31 && !level.bubble[row][column]) {
            problems.push_back("the bubble guide points at " + cellName(tag) + ", which has no bubble");
        }
    }
    if (guide.level == 93 && !countdown) {
        problems.push_back("the countdown guide's cells hold no countdown piece");
    }
    // Every target has passed by now, so colour is the one shared by the whole group.
    if (guide.level == 1 && !level.goals.contains(colour)) {
        problems.push_back("the first group's colour " + std::to_string(colour) + " is no goal of the level");
    }
    for (int tag : guide.targets) {
        // In tags, a step of 1 is one row and a step of 20 is one column.
        for (int step : {-1, 1, -20, 20}) {
            const int next = tag + step;
            // A row step must change the row by exactly one, or the tag has wrapped into another
            // column: 40 - 1 = 39 is row 19, column 1, not row -1 of column 2. A column step must
            // leave the row as it was.
            if (targets.contains(next) || rowOf(next) != rowOf(tag) + (step == 1) - (step == -1)) continue;
            const int start = startColour(level, rowOf(next), columnOf(next));
            // A random neighbour is refused as well, because it could come up in the group's
            // colour and make the group larger than the guide shows.
            if (start == -1 || start == colour) {
                problems.push_back("the guide's group must be exactly its " + std::to_string(targets.size()) +
                                   " cells, but " + cellName(next) + " may start with the same colour");
            }
        }
    }
}

bool any(const MapArray::Flags& flags) {
    for (const auto& row : flags) {
        if (std::any_of(std::begin(row), std::end(row), [](bool set) { return set; })) return true;
    }
    return false;
}

bool any(const MapArray::Codes& codes) {
    for (const auto& row : codes) {
        if (std::any_of(std::begin(row), std::end(row), [](int code) { return code != 0; })) return true;
    }
    return false;
}

// The present functions are plain pointers, so their lambdas can't capture anything and get the
// level as an argument.
struct Introduction {
    int level;
    const char* what;    // as in "level 9 introduces wood"
    const char* appear;  // as in "wood appears before level 9"
    bool (*present)(const MapArray&);
};

const Introduction kIntroductions[] = {
    {7, "toys", "toys appear",
     [](const MapArray& l) {
         // A toy goal (codes 8 to 11) counts even when no toy lies on the starting board.
         return any(l.toyOne) || any(l.toyTwo) || any(l.toyThree) || any(l.toyFour) ||
                std::any_of(l.goals.begin(), l.goals.end(),
                            [](auto& g) { return g.first >= 8 && g.first <= 11; });
     }},
    {9, "wood", "wood appears", [](const MapArray& l) { return any(l.wood); }},
    {15, "a time limit", "a time limit appears", [](const MapArray& l) { return l.mode == "Time"; }},
    {16, "locks", "locks appear", [](const MapArray& l) { return any(l.lock); }},
    {23, "nut walls", "nut walls appear", [](const MapArray& l) { return any(l.nutWall); }},
    {31, "bubbles", "bubbles appear", [](const MapArray& l) { return any(l.bubble); }},
    {52, "ice", "ice appears", [](const MapArray& l) { return any(l.ice) || l.iceGrows; }},
    {75, "colour walls", "colour walls appear", [](const MapArray& l) { return any(l.colourWall); }},
    {93, "countdown pieces", "countdown pieces appear",
     [](const MapArray&) { return StepLimitSquare::_isStepLimitMode; }},
};

}  // namespace

// The number must be a real level: 0 would count as earlier than every introduction below.
void checkTutorialNeeds(const MapArray& level, int levelNumber, std::vector<std::string>& problems) {
    for (const BoardGuide& guide : kBoardGuides) {
        if (guide.level == levelNumber) checkBoardGuide(level, guide, problems);
    }
    if (levelNumber == 5) {
        // Row 3, columns 2 and 3.
        for (int tag : {43, 63}) {
            if (!plainRandomPiece(level, tag)) {
                problems.push_back("the bomb guide needs a random piece without cover on " + cellName(tag));
            }
        }
    }
    if (levelNumber == 7) {
        // Row 0, columns 2, 4 and 6; a toy of any of the four kinds will do.
        for (int tag : {40, 80, 120}) {
            const int row = rowOf(tag), column = columnOf(tag);
            if (!inside(level, row, column) || !(level.toyOne[row][column] || level.toyTwo[row][column] ||
                                                 level.toyThree[row][column] || level.toyFour[row][column])) {
                problems.push_back("the toy guide points at " + cellName(tag) + ", which holds no toy");
            }
        }
    }
    if (std::find(std::begin(kPropGuideLevels), std::end(kPropGuideLevels), levelNumber) !=
            std::end(kPropGuideLevels) &&
        !plainRandomPiece(level, kPropGuideCell)) {
        problems.push_back("the prop guide needs a random piece without cover on " +
                           cellName(kPropGuideCell));
    }
    // Each entry works both ways: wood on level 8 is reported as too early, and level 9 without
    // wood as missing its own subject. Later levels are free to use it or not. The countdown entry
    // reads a static flag instead of the map, so the level checked must be the one that last set
    // it.
    for (const Introduction& intro : kIntroductions) {
        const bool present = intro.present(level);
        if (levelNumber < intro.level && present) {
            problems.push_back(std::string(intro.appear) + " before level " + std::to_string(intro.level) +
                               ", which introduces " + intro.what);
        } else if (levelNumber == intro.level && !present) {
            problems.push_back(std::string("level ") + std::to_string(intro.level) + " introduces " +
                               intro.what + " but has none");
        }
    }
}

}  // namespace leveltool
