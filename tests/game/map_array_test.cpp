// MapArray over hand-written level files in tests/data/game/levels/: every layer and its array, the
// derived normal and hole cells, the "Type" tables, layer and map properties, countdown settings that
// outlive a level, and the message boxes and refusals of faulty files (seen through the message-box hook).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Classes/MapArray.h"
#include "Classes/PageData.h"
#include "Classes/StepLimitSquare.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "framework/vv.h"

namespace {

using testing::ElementsAre;
using Grid = std::vector<std::string>;
using GoalMap = std::map<int, int>;

const std::string kDir = PROJECT_TEST_DATA_DIR "/game/levels/";

// What MapArray keeps of a path: its first 63 bytes.
std::string keptName(const std::string& path) {
    return path.substr(0, 63);
}

// GBK texts of the message boxes.
const std::string kTileWithoutType = "\xCD\xBC\xBF\xE9\xCA\xF4\xD0\xD4\xCE\xAA\xBF\xD5";  // 图块属性为空
const std::string kUnknownGoal =  // 目标加错了,可能是多了空格
    "\xC4\xBF\xB1\xEA\xBC\xD3\xB4\xED\xC1\xCB,\xBF\xC9\xC4\xDC\xCA\xC7\xB6\xE0\xC1\xCB\xBF\xD5\xB8\xF1";

// The nine rows of a 9 x 9 array, '#' for set cells ('.' otherwise), so that entries outside the map are
// checked too.
Grid rowsOf(const MapArray::Flags& flags) {
    Grid rows;
    for (const auto& row : flags) {
        std::string text;
        for (bool cell : row) text += cell ? '#' : '.';
        rows.push_back(text);
    }
    return rows;
}

// The same for code arrays: the code as a letter ('a' + code - 1 for 1-26), '.' for 0.
Grid rowsOf(const MapArray::Codes& codes) {
    Grid rows;
    for (const auto& row : codes) {
        std::string text;
        for (int code : row) text += code == 0 ? '.' : static_cast<char>('a' + code - 1);
        rows.push_back(text);
    }
    return rows;
}

// A grid with the listed cells (column, row) set, '.' elsewhere; mark is the letter to use.
Grid gridWith(std::vector<std::pair<int, int>> cells, char mark = '#') {
    Grid rows(9, std::string(9, '.'));
    for (auto [x, y] : cells) rows[y][x] = mark;
    return rows;
}

class MapArrayFile : public testing::Test {
protected:
    void SetUp() override {
        vv_osSetMsgBoxHook([this](const std::wstring& title, const std::wstring& text) {
            boxes.emplace_back(vv_wcharToGbk(title), vv_wcharToGbk(text));
        });
        StepLimitSquare::_isStepLimitMode = false;
        StepLimitSquare::_newStep = 0;
        StepLimitSquare::_overPlusmStep = 0;
    }
    void TearDown() override {
        vv_osSetMsgBoxHook(nullptr);
        engine::AutoreleasePool::current().drain();
    }
    // A fresh MapArray read from a fixture, as the level screen reads it.
    MapArray read(const std::string& name) {
        MapArray level;
        level.initMapArray();
        level.setMapArrayData((kDir + name).c_str());
        return level;
    }
    // The texts of the boxes shown so far (all have an empty title).
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& [title, text] : boxes) {
            EXPECT_EQ(title, "");
            out.push_back(text);
        }
        return out;
    }
    // Everything a refused file must leave behind: nothing to build a board from.
    static void expectEmpty(MapArray& level) {
        EXPECT_FALSE(level.tileMap);
        for (const MapArray::Flags* flags : {&level.back, &level.normal, &level.hole, &level.wood}) {
            EXPECT_EQ(rowsOf(*flags), gridWith({}));
        }
        EXPECT_TRUE(level.goals.empty());
        EXPECT_EQ(level.mode, "");
        EXPECT_EQ(level.moveLimit, 0);
        EXPECT_EQ(level.timeLimit, 0);
        EXPECT_TRUE(level.pieceTypes.empty());
        EXPECT_EQ(level.getMapSize(), engine::Size(9, 9));
    }

    std::vector<std::pair<std::string, std::string>> boxes;
};

TEST_F(MapArrayFile, ReadsEveryLayerIntoItsArray) {
    MapArray level = read("all_layers.tmx");
    ASSERT_TRUE(level.tileMap);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(level.fileName, keptName(kDir + "all_layers.tmx"));
    EXPECT_EQ(level.getMapSize(), engine::Size(7, 8));

    // A 7 x 8 map: columns 7 and 8 and row 8 stay empty everywhere; holes only inside the map.
    EXPECT_EQ(rowsOf(level.back), (Grid{".#####...", "#######..", "#######..", "#######..", "#######..",
                                        "#######..", "#######..", "###.###..", "........."}));
    EXPECT_EQ(rowsOf(level.hole), gridWith({{0, 0}, {6, 0}, {3, 7}}));
    EXPECT_EQ(rowsOf(level.lock), gridWith({{1, 1}}));
    EXPECT_EQ(rowsOf(level.bubble), gridWith({{2, 1}}));
    EXPECT_EQ(rowsOf(level.wood), gridWith({{3, 1}}));
    EXPECT_EQ(rowsOf(level.toyOne), gridWith({{4, 1}}));
    EXPECT_EQ(rowsOf(level.toyTwo), gridWith({{5, 1}}));
    EXPECT_EQ(rowsOf(level.toyThree), gridWith({{1, 2}}));
    EXPECT_EQ(rowsOf(level.toyFour), gridWith({{2, 2}}));
    EXPECT_EQ(rowsOf(level.nutWall), gridWith({{3, 2}}));
    EXPECT_EQ(rowsOf(level.ice), gridWith({{4, 3}}));
    EXPECT_EQ(rowsOf(level.noPiece), gridWith({{5, 3}}));
    // Yellow wall 15 ('o'); the wall tile typed "RedSquareTag" places nothing.
    EXPECT_EQ(rowsOf(level.colourWall), gridWith({{4, 2}}, 'o'));
    // Red preset 3 ('c'); the preset tile typed "NavyWallTag" places nothing.
    EXPECT_EQ(rowsOf(level.colourSquare), gridWith({{1, 3}}, 'c'));
    EXPECT_EQ(rowsOf(level.colourStep), gridWith({{3, 3}}, 'e'));  // green countdown piece 5

    // Normal: every board cell without a piece-layer thing; lock and bubble lie over a normal piece, and
    // tiles whose "Type" matched nothing leave their cell normal.
    Grid normal = rowsOf(level.back);
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {3, 1}, {4, 1}, {5, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {3, 3}, {4, 3}, {5, 3}}) {
        normal[y][x] = '.';
    }
    EXPECT_EQ(rowsOf(level.normal), normal);
    EXPECT_TRUE(level.normal[1][1] && level.lock[1][1]);

    // Property values of the back layer, in the engine's (name) order; a string value reads as its int.
    EXPECT_THAT(level.pieceTypes, ElementsAre(1, 4, 6));
    EXPECT_EQ(level.nutCount, 3);
    EXPECT_TRUE(level.iceGrows);
    EXPECT_EQ(level.mode, "Move");
    EXPECT_EQ(level.moveLimit, 25);
    EXPECT_EQ(level.timeLimit, 0);
    EXPECT_EQ(level.goals, (GoalMap{{3, 20}, {12, 1}, {21, 1}, {37, 1}}));
    EXPECT_TRUE(StepLimitSquare::_isStepLimitMode);
    EXPECT_EQ(StepLimitSquare::_newStep, 10);
    EXPECT_EQ(StepLimitSquare::_overPlusmStep, 8);
}

TEST_F(MapArrayFile, TimeLevelWithoutOptionalLayersOrSettings) {
    StepLimitSquare::_newStep = 7;
    StepLimitSquare::_overPlusmStep = 2;
    StepLimitSquare::_isStepLimitMode = true;
    MapArray level = read("time_level.tmx");
    ASSERT_TRUE(level.tileMap);
    EXPECT_EQ(level.mode, "Time");
    EXPECT_EQ(level.timeLimit, 90);
    EXPECT_EQ(level.moveLimit, 0);
    EXPECT_EQ(level.goals, (GoalMap{{37, 4}}));
    EXPECT_EQ(rowsOf(level.hole), gridWith({}));
    EXPECT_EQ(level.nutCount, 0);  // "is_spot" false: no nuts, whatever "spot_number" says
    EXPECT_EQ(rowsOf(level.colourWall), (Grid{".pt......", ".........", ".........", ".........", ".........",
                                              ".........", ".........", ".........", "........."}));
    EXPECT_TRUE(level.pieceTypes.empty());
    EXPECT_FALSE(level.iceGrows);
    // Without a countdown layer the mode is off; the old values stay.
    EXPECT_FALSE(StepLimitSquare::_isStepLimitMode);
    EXPECT_EQ(StepLimitSquare::_newStep, 7);
    EXPECT_EQ(StepLimitSquare::_overPlusmStep, 2);
    EXPECT_TRUE(texts().empty());
}

TEST_F(MapArrayFile, TypedTileWithoutTypeShowsItsBoxAndPlacesNothing) {
    StepLimitSquare::_newStep = 7;
    MapArray level = read("missing_type.tmx");
    ASSERT_TRUE(level.tileMap);
    // One box per typed tile without "Type", in reading order; reading goes on.
    EXPECT_EQ(texts(), (std::vector<std::string>{kTileWithoutType, kTileWithoutType, kTileWithoutType}));
    EXPECT_EQ(rowsOf(level.colourStep), gridWith({}));
    EXPECT_EQ(rowsOf(level.colourSquare), gridWith({}));
    EXPECT_EQ(rowsOf(level.colourWall), gridWith({}));
    EXPECT_EQ(rowsOf(level.normal), gridWith({{0, 0}, {1, 0}, {2, 0}}));
    // A countdown layer without settings switches the mode on and keeps the old values.
    EXPECT_TRUE(StepLimitSquare::_isStepLimitMode);
    EXPECT_EQ(StepLimitSquare::_newStep, 7);
    EXPECT_EQ(level.mode, "Move");
}

TEST_F(MapArrayFile, UnknownGoalNamesShowTheirBoxAndBecomeGoalZero) {
    MapArray level = read("bad_goal_names.tmx");
    ASSERT_TRUE(level.tileMap);
    EXPECT_EQ(texts(), (std::vector<std::string>{kUnknownGoal, kUnknownGoal}));
    // Both names become code 0; the first read ("Bogus") keeps its quantity.
    EXPECT_EQ(level.goals, (GoalMap{{0, 2}}));
    EXPECT_EQ(level.moveLimit, 10);
}

TEST_F(MapArrayFile, WithBothMoveAndTimeTheLastReadWins) {
    MapArray level = read("move_and_time.tmx");
    EXPECT_EQ(level.mode, "Time");
    EXPECT_EQ(level.timeLimit, 60);
    EXPECT_EQ(level.moveLimit, 0);
}

TEST_F(MapArrayFile, LoadsAFileWhosePathIsLongerThanTheNameBuffer) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        "a_folder_whose_name_alone_is_longer_than_the_sixty_four_byte_buffer";
    std::filesystem::create_directories(folder);
    for (const char* name : {"time_level.tmx", "tiles.tsx"}) {
        std::filesystem::copy_file(kDir + name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string path = (folder / "time_level.tmx").string();
    MapArray level;
    level.initMapArray();
    level.setMapArrayData(path.c_str());
    ASSERT_TRUE(level.tileMap);
    EXPECT_EQ(level.fileName, keptName(path));
    EXPECT_EQ(level.timeLimit, 90);
}

TEST_F(MapArrayFile, ReadsTheCurrentLevelsFileFromTheResourceFolder) {
    engine::FileUtils::getInstance().setResourceRoot(kDir);
    PageData::getInstance()->currentLevel = 3;
    MapArray level;
    level.initMapArray();
    level.setMapArrayData();
    engine::FileUtils::getInstance().setResourceRoot("");
    PageData::getInstance()->currentLevel = 0;
    ASSERT_TRUE(level.tileMap);
    EXPECT_STREQ(level.fileName, "tiled/TiledMap3.tmx");
    EXPECT_EQ(level.getMapSize(), engine::Size(2, 2));
    EXPECT_EQ(rowsOf(level.hole), gridWith({{0, 1}}));
    EXPECT_EQ(level.goals, (GoalMap{{5, 6}}));
}

// Files the level screen must not start: each shows one box naming the file and leaves nothing.
struct Refusal {
    const char* file;
    std::string boxText;  // GBK
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.file;
}

class MapArrayRefusal : public MapArrayFile, public testing::WithParamInterface<Refusal> {};

TEST_P(MapArrayRefusal, ShowsOneBoxAndLeavesAnEmptyLevel) {
    StepLimitSquare::_isStepLimitMode = true;
    MapArray level = read(GetParam().file);
    EXPECT_EQ(texts(), std::vector<std::string>{GetParam().boxText});
    EXPECT_EQ(level.fileName, keptName(kDir + GetParam().file));
    expectEmpty(level);
    EXPECT_FALSE(StepLimitSquare::_isStepLimitMode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MapArrayRefusal,
    testing::Values(
        // 关卡文件读取失败:<file>
        Refusal{"missing.tmx",
                "\xB9\xD8\xBF\xA8\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:" + kDir + "missing.tmx"},
        Refusal{"broken.tmx",
                "\xB9\xD8\xBF\xA8\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC:" + kDir + "broken.tmx"},
        // 关卡地图太大:<file> 有 10×9 格,最多 9×9
        Refusal{"too_large.tmx", "\xB9\xD8\xBF\xA8\xB5\xD8\xCD\xBC\xCC\xAB\xB4\xF3:" + kDir +
                                     "too_large.tmx \xD3\xD0 10\xA1\xC1"
                                     "9 \xB8\xF1,\xD7\xEE\xB6\xE0 9\xA1\xC1"
                                     "9"},
        // 关卡图层大小与地图不符:<file> 的 WoodLayer 有 7×7 格,地图 9×9
        Refusal{"layer_size.tmx",
                "\xB9\xD8\xBF\xA8\xCD\xBC\xB2\xE3\xB4\xF3\xD0\xA1\xD3\xEB\xB5\xD8\xCD\xBC\xB2\xBB\xB7\xFB:" +
                    kDir +
                    "layer_size.tmx \xB5\xC4 WoodLayer \xD3\xD0 7\xA1\xC1"
                    "7 \xB8\xF1,\xB5\xD8\xCD\xBC 9\xA1\xC1"
                    "9"},
        // 关卡没有格子:<file>
        Refusal{"no_cells.tmx", "\xB9\xD8\xBF\xA8\xC3\xBB\xD3\xD0\xB8\xF1\xD7\xD3:" + kDir + "no_cells.tmx"},
        // 关卡目标太多:<file> 有 5 个,最多 4 个
        Refusal{"too_many_goals.tmx",
                "\xB9\xD8\xBF\xA8\xC4\xBF\xB1\xEA\xCC\xAB\xB6\xE0:" + kDir +
                    "too_many_goals.tmx \xD3\xD0 5 \xB8\xF6,\xD7\xEE\xB6\xE0 4 \xB8\xF6"}),
    [](const testing::TestParamInfo<Refusal>& param) {
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(MapArraySize, IsNineByNineBeforeAnyFileLoads) {
    MapArray level;
    level.initMapArray();
    EXPECT_EQ(level.mapSize, engine::Size());
    EXPECT_EQ(level.getMapSize(), engine::Size(9, 9));
}

}  // namespace
