// Level files for board tests, written from a picture of the board. Each row of `cells` is one board
// row, one character per cell:
//   '.' a random ordinary piece, '1'..'6' a piece of that colour, 'a'..'f' a step-limit piece of colour
//   1..6, 'A'..'F' a colour wall of colour 1..6, 'W' wood, 'I' ice, 'N' a nut wall, 'y' and 'z' toy one
//   and two, ' ' a hole (no board cell).
// `covers`, when given, has the same shape: 'L' a lock, 'B' a bubble, anything else nothing.
// The file is a real level file of the game's format (TMX with the game's tile set), written to dir.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace board_file {

struct Board {
    std::vector<std::string> cells;
    std::vector<std::string> covers;
    // Map properties: mode and limit, goals (a goal that no board cell meets keeps the level going).
    std::map<std::string, int> properties{{"Move", 20}, {"NutWallTag", 99}};
    std::vector<int> pieceTypes;                           // colours of new pieces (empty: any)
    int newStep = 0, overPlusmStep = 0;                    // step-limit layer properties when set
    int nuts = -1;                                         // nut count ("is_spot"/"spot_number") when >= 0
};

namespace detail {

// The tile set's GID of a cell character in a layer, 0 for none.
inline int gid(const std::string& layer, char c) {
    if (layer == "MapBackLayer") return c == ' ' ? 0 : 1;
    if (layer == "ColourSquareLayer") return c >= '1' && c <= '6' ? c - '1' + 2 : 0;
    if (layer == "ColourStepLayer") return c >= 'a' && c <= 'f' ? c - 'a' + 14 : 0;
    if (layer == "ColourWallLayer") return c >= 'A' && c <= 'F' ? c - 'A' + 8 : 0;
    if (layer == "WoodLayer") return c == 'W' ? 20 : 0;
    if (layer == "IceBlockLayer") return c == 'I' ? 21 : 0;
    if (layer == "LockLayer") return c == 'L' ? 22 : 0;
    if (layer == "BubbleLayer") return c == 'B' ? 23 : 0;
    if (layer == "ToyOneLayer") return c == 'y' ? 24 : 0;
    if (layer == "ToyTwoLayer") return c == 'z' ? 25 : 0;
    if (layer == "NutWallLayer") return c == 'N' ? 28 : 0;
    return 0;
}

}  // namespace detail

inline std::string write(const std::string& dir, const std::string& name, const Board& board) {
    const int height = static_cast<int>(board.cells.size());
    const int width = static_cast<int>(board.cells.front().size());
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        << "renderorder=\"right-down\" width=\"" << width << "\" height=\"" << height
        << "\" tilewidth=\"80\" tileheight=\"80\" infinite=\"0\">\n <properties>\n";
    for (const auto& [key, value] : board.properties)
        out << "  <property name=\"" << key << "\" type=\"int\" value=\"" << value << "\"/>\n";
    out << " </properties>\n <tileset firstgid=\"1\" source=\"" << PROJECT_RESOURCES_DIR
        << "/tiled/tilepop.tsx\"/>\n";
    int id = 1;
    auto layer = [&](const std::string& layerName, const std::vector<std::string>& rows, const std::string& props) {
        bool any = layerName == "MapBackLayer";
        for (const std::string& row : rows)
            for (char c : row) any = any || detail::gid(layerName, c) != 0;
        if (!any) return;
        out << " <layer id=\"" << id++ << "\" name=\"" << layerName << "\" width=\"" << width << "\" height=\""
            << height << "\">\n" << props << "  <data encoding=\"csv\">\n";
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                out << detail::gid(layerName, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
                if (r != height - 1 || c != width - 1) out << ',';
            }
            out << '\n';
        }
        out << "</data>\n </layer>\n";
    };
    std::string backProps;
    if (!board.pieceTypes.empty()) {
        backProps = "  <properties>\n";
        for (std::size_t i = 0; i < board.pieceTypes.size(); ++i)
            backProps += "   <property name=\"colour" + std::string(1, static_cast<char>('A' + i)) +
                         "\" type=\"int\" value=\"" + std::to_string(board.pieceTypes[i]) + "\"/>\n";
        backProps += "  </properties>\n";
    }
    std::string stepProps;
    if (board.newStep > 0) {
        stepProps = "  <properties>\n   <property name=\"NewStep\" type=\"int\" value=\"" +
                    std::to_string(board.newStep) +
                    "\"/>\n   <property name=\"OverPlusmStep\" type=\"int\" value=\"" +
                    std::to_string(board.overPlusmStep) + "\"/>\n  </properties>\n";
    }
    std::string nutProps;
    if (board.nuts >= 0) {
        nutProps = "  <properties>\n   <property name=\"is_spot\" type=\"bool\" value=\"" +
                   std::string(board.nuts > 0 ? "true" : "false") +
                   "\"/>\n   <property name=\"spot_number\" type=\"int\" value=\"" + std::to_string(board.nuts) +
                   "\"/>\n  </properties>\n";
    }
    layer("MapBackLayer", board.cells, backProps);
    for (const char* layerName : {"ColourSquareLayer", "ColourWallLayer", "WoodLayer", "IceBlockLayer", "ToyOneLayer",
                             "ToyTwoLayer"})
        layer(layerName, board.cells, "");
    layer("ColourStepLayer", board.cells, stepProps);
    layer("NutWallLayer", board.cells, nutProps);
    if (!board.covers.empty()) {
        layer("LockLayer", board.covers, "");
        layer("BubbleLayer", board.covers, "");
    }
    out << "</map>\n";
    const std::string path = dir + "/" + name + ".tmx";
    std::ofstream(path) << out.str();
    return path;
}

}  // namespace board_file
