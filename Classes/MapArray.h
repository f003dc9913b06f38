// One level file read into plain arrays: which cells exist, what stands in each cell at the start, the
// colours new pieces may take, the goals, the move or time limit, and the nut-wall and countdown
// settings. The level screen holds one by value and reads it once, when the level starts.
//
// The file is a Tiled TMX map "tiled/TiledMap%d.tmx" (the player record's current level), at most 9 x 9
// tiles; tile (x, y) is column x, row y of the board. Every array is [row][column]. Only named layers,
// the tiles' "Type" properties and the map and layer properties listed in MapArray.cpp are read.
//
// A level the game cannot start is refused with a message box and leaves the MapArray empty (tileMap
// null, no cells, no goals, no limits): a file that does not load, a map larger than 9 x 9 or with no
// board cell, or more than four goals (the level screen has four goal slots). Smaller faults (a typed
// tile without "Type", an unknown goal name) get their message box and reading goes on.
// Depends on the engine's tile-map node and the framework's tile-map helpers and message box, and the
// player record.
// Engine thread only; countdown settings go to the process-wide StepLimitSquare.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/tilemap/TMXTiledMap.h"

class MapArray {
public:
    static constexpr int kMaxSide = 9;   // columns and rows of the largest board
    static constexpr int kMaxGoals = 4;  // goal slots of the level screen
    using Flags = bool[kMaxSide][kMaxSide];
    using Codes = int[kMaxSide][kMaxSide];

    // [SECTION] Cells, [row][column]; false or 0 outside the map
    Flags back{};    // "MapBackLayer": the cell is part of the board
    Flags wood{};    // "WoodLayer"
    Flags toyOne{};  // "ToyOneLayer" .. "ToyFourLayer"
    Flags toyTwo{};
    Flags toyThree{};
    Flags toyFour{};
    Flags lock{};          // "LockLayer": a lock over the starting piece
    Flags bubble{};        // "BubbleLayer": a bubble over the starting piece
    Flags nutWall{};       // "NutWallLayer"
    Codes colourWall{};    // "ColourWallLayer": 15-20 or 0
    Codes colourSquare{};  // "ColourSquareLayer": a preset piece 1-6 or 0
    Codes colourStep{};    // "ColourStepLayer": a countdown piece 1-6 or 0
    Flags normal{};        // derived: the cell starts with a random ordinary piece
    Flags ice{};           // "IceBlockLayer"
    Flags hole{};          // derived: a cell of the map that is not part of the board
    Flags noPiece{};       // "NoPieceLayer": the cell starts empty

    // [SECTION] Level
    char fileName[64]{};                          // the path read last (its first 63 bytes)
    engine::Size mapSize;                         // W x H in tiles; unset (0 x 0) until a file loads
    engine::RefPtr<engine::TMXTiledMap> tileMap;  // null unless the last file loaded and was accepted
    int nutCount = 0;                             // nuts on every nut wall
    std::map<int, int> goals;                     // goal code -> quantity, ascending by code
    int moveLimit = 0;                            // "Move" levels
    int timeLimit = 0;                            // "Time" levels, seconds
    std::string mode;                             // "Move", "Time", or "" when the file names neither
    bool iceGrows = false;                        // the file has an "IceBlockLayer"
    std::vector<int> pieceTypes;                  // colours of new pieces, in the back layer's property order

    // Sets every array entry to false or 0.
    void initMapArray();
    // Reads the current level's file (the player record's currentLevel) into everything.
    void setMapArrayData();
    // Reads the level file at path (found through the engine's file lookup) into everything.
    void setMapArrayData(const char* path);

    // array[y][x] = the layer exists and has a tile at (x, y).
    void setAloneMapData(engine::TMXLayer* layer, Flags& array, int x, int y);
    // The cell's entry from the tile's "Type" (wall names 15-20, square names 1-6); 0 when unmatched.
    void setColorWallMapData(engine::TMXLayer* layer, int x, int y);
    void setColorSquareMapData(engine::TMXLayer* layer, int x, int y);
    void setColorStepMapData(engine::TMXLayer* layer, int x, int y);
    // Appends the int value of every property of the back layer to pieceTypes.
    void ReadCreateSquareType(engine::TMXLayer* layer);
    // Countdown settings from the colour-step layer; a missing layer switches countdown mode off.
    void ReadStepLimit(engine::TMXLayer* layer);
    // Mode, limits and goals from the map properties.
    void setGoalTypeAndNumber();
    // The map size; 9 x 9 when no file has loaded.
    engine::Size getMapSize();

private:
    // The "Type" text of the tile at (x, y) of layer, "" when the cell has none; a tile without "Type"
    // gets its message box.
    std::string tileTypeAt(engine::TMXLayer* layer, int x, int y) const;
    // Empties everything read from a refused file (its name stays) and switches countdown mode off.
    void forgetLevel();
};
