// The text form of a MapArray (LevelText.h).
#include "tools/leveltool/LevelText.h"

#include <sstream>
#include <vector>

#include "Classes/StepLimitSquare.h"

namespace leveltool {

namespace {

struct CodeName {
    int code;
    const char* name;
};

constexpr CodeName kGoalNames[] = {
    {1, "YellowSquareTag"}, {2, "FuchsiaSquareTag"}, {3, "RedSquareTag"}, {4, "BludeSquareTag"},
    {5, "GreenSquareTag"},  {6, "NavySquareTag"},    {7, "BubbleTag"},    {8, "ToyOneTag"},
    {9, "ToyTwoTag"},       {10, "ToyThreeTag"},     {11, "ToyFourTag"},  {12, "WoodTag"},
    {13, "IcedTag"},        {14, "LockTag"},         {21, "NutWallTag"},  {37, "ColorWallTag"}};

}  // namespace

// A code outside the table gives "?" rather than a null pointer, so levelText can print it
// directly.
const char* goalName(int code) {
    for (const CodeName& entry : kGoalNames) {
        if (entry.code == code) return entry.name;
    }
    return "?";
}

// The row and column must lie inside the map, since the grids are indexed unchecked. A cell off
// the board gives "." whatever else is set there, and a board cell with nothing on it gives an
// empty string.
std::string cellToken(const MapArray& level, int row, int column) {
    if (!level.back[row][column]) return ".";
    std::vector<std::string> things;
    if (level.normal[row][column]) things.push_back("o");
    if (level.noPiece[row][column]) things.push_back("_");
    if (level.wood[row][column]) things.push_back("W");
    if (level.ice[row][column]) things.push_back("I");
    if (level.nutWall[row][column]) things.push_back("N");
    if (int colour = level.colourSquare[row][column]) things.push_back(std::to_string(colour));
    if (int colour = level.colourStep[row][column]) things.push_back("S" + std::to_string(colour));
    // Walls are stored with an offset of 14, so a stored 15 becomes "C1" and 16 becomes "C2".
    if (int wall = level.colourWall[row][column]) things.push_back("C" + std::to_string(wall - 14));
    // The order sets the number in the token: index 0, toyOne, gives "T1", and index 3, toyFour,
    // gives "T4".
    const MapArray::Flags* toys[] = {&level.toyOne, &level.toyTwo, &level.toyThree, &level.toyFour};
    for (int kind = 0; kind < 4; ++kind) {
        if ((*toys[kind])[row][column]) things.push_back("T" + std::to_string(kind + 1));
    }
    std::string token;
    // Things sharing a cell are joined with '&', in the order tested above. importCommand looks
    // for that character to find crowded cells, so no single thing's token may contain it.
    for (const std::string& thing : things) token += (token.empty() ? "" : "&") + thing;
    // Lock and bubble lie over a piece instead of taking its place, so they follow with '+': a
    // locked colour 2 in a bubble gives "2+L+B".
    if (level.lock[row][column]) token += "+L";
    if (level.bubble[row][column]) token += "+B";
    return token;
}

std::string levelText(const MapArray& level) {
    std::ostringstream out;
    const int width = static_cast<int>(level.mapSize.width), height = static_cast<int>(level.mapSize.height);
    out << level.fileName << ": " << width << " x " << height << ", " << level.mode << ' '
        << (level.mode == "Time" ? level.timeLimit : level.moveLimit)
        << (level.mode == "Time" ? " s" : " moves") << '\n';
    out << "goals:";
    for (const auto& [code, quantity] : level.goals) out << ' ' << goalName(code) << '=' << quantity;
    out << "\npiece types:";
    for (int colour : level.pieceTypes) out << ' ' << colour;
    out << "\nnut count: " << level.nutCount << ", ice grows: " << (level.iceGrows ? "yes" : "no")
        << ", countdown: ";
    // These are static values of StepLimitSquare rather than of level, so the text is right only
    // while level is the one read last.
    if (StepLimitSquare::_isStepLimitMode) {
        out << "NewStep " << StepLimitSquare::_newStep << ", OverPlusmStep "
            << StepLimitSquare::_overPlusmStep;
    } else {
        out << "no";
    }
    out << '\n';
    // The tokens are collected in a first pass because the column width depends on the longest one
    // on the whole board.
    std::vector<std::string> tokens;
    std::size_t wide = 1;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            tokens.push_back(cellToken(level, row, column));
            wide = std::max(wide, tokens.back().size());
        }
    }
    for (int row = 0; row < height; ++row) {
        std::string line;
        for (int column = 0; column < width; ++column) {
            // Tokens were stored row by row: on a board 9 wide, row 2 column 3 is at 2 * 9 + 3 =
            // 21.
            std::string token = tokens[row * width + column];
            // Pads to the common width so the columns line up; wide is at least the token's own
            // size, so nothing is cut off.
            token.resize(wide, ' ');
            line += (column ? " " : "") + token;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
    return out.str();
}

}  // namespace leveltool
