// Special pieces through the real tap path on a 7 x 7 level screen: once input is open the fixture's
// first fill is taken off and a board is laid by hand, a special piece is tapped and the frames run until
// input opens again. Per case: which pieces left the board, which locks went while their piece stayed,
// what toys and nut walls kept, the score (100 per cell), no move counted, and the sounds asked for.
// Seeds are fixed; the colour + line case draws its line bombs from the generator, so it is checked by
// what must hold for any draw.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "page_run_fixture.h"

namespace {

using page_run_test::LevelScreen;

const std::string kBoard = PROJECT_TEST_DATA_DIR "/game/specials/tiled/board7.tmx";
constexpr int kSide = 7;
constexpr std::uint32_t kSeed = 11;

int tagAt(int row, int column) {
    return PageRun::ColandRowChangeTag(row, column);
}

int codeOf(const engine::Node* node) {
    return static_cast<int>(node->getUserData());
}

// Board characters: '1'-'6' colours, 'W' wood, 'T' toy one, 'N' nut wall, 'V' vertical bomb,
// 'H' horizontal bomb, 'S' sudoku bomb, 'a'-'f' same-colour bombs of colours 1-6.
int codeFor(char c) {
    if (c >= '1' && c <= '6') return c - '0';
    if (c >= 'a' && c <= 'f') return 25 + (c - 'a');
    switch (c) {
        case 'W':
            return 12;
        case 'T':
            return 8;
        case 'N':
            return 21;
        case 'V':
            return 22;
        case 'H':
            return 23;
        case 'S':
            return 24;
        default:
            return 0;
    }
}

using Grid = std::vector<std::string>;

// Vertical stripes of colours 2 and 3: every column is one group, so no turn ends on a dead board.
Grid stripes() {
    return Grid(kSide, "2323232");
}
Grid with(Grid grid, std::initializer_list<std::pair<int, char>> cells) {
    for (const auto& [tag, c] : cells) grid[tag % 20][tag / 20] = c;
    return grid;
}

class Specials : public LevelScreen {
protected:
    void SetUp() override {
        LevelScreen::SetUp();
        VVPlayer::getInstance()->setSoundEnableFunc([] { return true; });
    }
    void TearDown() override {
        VVPlayer::getInstance()->setSoundEnableFunc(nullptr);
        pieces_.clear();
        covers_.clear();
        LevelScreen::TearDown();
    }

    // Opens the board, waits for input and lays the grid; locks go over the pieces of `locks`, nut walls
    // carry `nuts` nuts each.
    PageRun* lay(const Grid& grid, const std::vector<int>& locks = {}, int nuts = 2) {
        PageRun* page = open(kBoard, kSeed);
        if (!page) return nullptr;
        stage(1);
        if (!untilInputOpen(page)) return nullptr;
        page->pieceLayer->removeAllChildren();
        page->coverLayer->removeAllChildren();
        page->nutWallHits.clear();
        pieces_.clear();
        covers_.clear();
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const int code = codeFor(grid[row][column]);
                if (!code) continue;
                engine::Node* sprite = place(page, page->pieceLayer, code, row, column);
                if (code == 21) {
                    for (int n = 1; n <= nuts; ++n) sprite->addChild(VVSprite::create("p9-09-01.png1"), 0, n);
                    page->nutWallHits[tagAt(row, column)] = nuts;
                }
            }
        }
        for (int tag : locks) place(page, page->coverLayer, 14, tag % 20, tag / 20);
        audio().calls.clear();
        PageData::getInstance()->score = 0;
        return page;
    }
    engine::Node* place(PageRun* page, engine::Layer* layer, int code, int row, int column) {
        VVSprite* sprite = VVSprite::create(code >= 22 ? "p9-14.png1" : "p9-01.png1");
        page->EstablishSquare(layer, sprite, code, row, column);
        sprite->setVisible(true);
        (layer == page->pieceLayer ? pieces_ : covers_)[tagAt(row, column)] = sprite;
        return sprite;
    }

    static engine::NullAudioEngine& audio() {
        return dynamic_cast<engine::NullAudioEngine&>(*engine::AudioEngine::getInstance());
    }
    static int played(const std::string& file) {
        const std::vector<std::string> effects = audio().playedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), "music/" + file));
    }
    bool pieceGone(int tag) const { return pieces_.at(tag)->getParent() == nullptr; }
    bool coverGone(int tag) const { return covers_.at(tag)->getParent() == nullptr; }
    // Codes of the special pieces (22-30) on the board, by cell.
    static std::map<int, int> specialsOn(const PageRun* page) {
        std::map<int, int> specials;
        for (engine::Node* child : page->pieceLayer->getChildren()) {
            const int code = codeOf(child);
            if (child->getTag() != PageRun::kLeavingTag && code >= 22 && code <= 30)
                specials[child->getTag()] = code;
        }
        return specials;
    }

    std::map<int, engine::RefPtr<engine::Node>> pieces_, covers_;  // the laid sprites by cell
};

TEST_F(Specials, BombGroupIsEverySpecialEdgeConnectedToTheTappedOne) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, char>> specials;
        int tapped;
        PageRun::CellSet group;
    } cases[] = {
        {"a lone special leaves the group empty", {{tagAt(3, 3), 'V'}}, tagAt(3, 3), {}},
        {"two side by side",
         {{tagAt(3, 3), 'V'}, {tagAt(3, 4), 'H'}},
         tagAt(3, 3),
         {{tagAt(3, 3), 22}, {tagAt(3, 4), 23}}},
        {"a chain with bends",
         {{tagAt(3, 3), 'V'}, {tagAt(3, 4), 'H'}, {tagAt(4, 4), 'S'}, {tagAt(5, 4), 'a'}, {tagAt(5, 3), 'c'}},
         tagAt(5, 3),
         {{tagAt(3, 3), 22}, {tagAt(3, 4), 23}, {tagAt(4, 4), 24}, {tagAt(5, 4), 25}, {tagAt(5, 3), 27}}},
        {"diagonal neighbours do not join", {{tagAt(3, 3), 'V'}, {tagAt(4, 4), 'S'}}, tagAt(3, 3), {}},
        {"a piece between breaks the chain", {{tagAt(3, 3), 'V'}, {tagAt(3, 5), 'S'}}, tagAt(3, 3), {}},
        {"along the top and left edges",
         {{tagAt(0, 0), 'S'}, {tagAt(1, 0), 'H'}, {tagAt(0, 6), 'V'}},
         tagAt(0, 0),
         {{tagAt(0, 0), 24}, {tagAt(1, 0), 23}}},
        {"along the bottom and right edges",
         {{tagAt(6, 6), 'S'}, {tagAt(6, 5), 'b'}, {tagAt(5, 6), 'V'}},
         tagAt(6, 6),
         {{tagAt(6, 6), 24}, {tagAt(6, 5), 26}, {tagAt(5, 6), 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun* page = lay(with(stripes(), c.specials));
        ASSERT_NE(page, nullptr);
        page->BombCombination(c.tapped, codeOf(page->pieceLayer->getChildByTag(c.tapped)));
        EXPECT_EQ(page->bombGroup, c.group);
        page->bombGroup.clear();
        page->visitedSet.clear();
    }
}

TEST_F(Specials, EachEffectTakesItsCellsThroughTheTap) {
    // Expected grids: 'x' the piece left, 'u' the lock left and its piece stayed, '.' all stayed.
    struct Case {
        const char* name;
        Grid board;
        std::vector<int> locks;
        int tapped;
        Grid expected;
        std::map<std::string, int> sounds;     // file -> times played
        std::map<int, int> nutsLeft;           // nut wall (laid with 2 nuts) -> nuts it still carries
        std::map<int, int> specialsLeft = {};  // live special pieces after the turn
    } cases[] = {
        {"vertical bomb: its column; a toy and a nut wall with nuts stay, a lock goes",
         with(stripes(), {{tagAt(0, 3), 'T'}, {tagAt(3, 3), 'V'}, {tagAt(6, 3), 'N'}}),
         {tagAt(5, 3)},
         tagAt(3, 3),
         {"...", "...x", "...x", "...x", "...x", "...u", "..."},
         {{"bonb_anyway.wav", 1}, {"lock.wav", 1}},
         {{tagAt(6, 3), 1}}},
        {"horizontal bomb: its row, wood included, the toy stays",
         with(stripes(), {{tagAt(3, 2), 'T'}, {tagAt(3, 3), 'H'}, {tagAt(3, 5), 'W'}}),
         {},
         tagAt(3, 3),
         {"", "", "", "xx.xxxx"},
         {{"bonb_anyway.wav", 1}},
         {}},
        {"sudoku bomb: the 3 x 3 block",
         with(stripes(), {{tagAt(3, 3), 'S'}}),
         {tagAt(2, 2)},
         tagAt(3, 3),
         {"", "", "..uxx", "..xxx", "..xxx"},
         {{"bomb_sudoku.mp3", 1}, {"lock.wav", 1}},
         {}},
        {"sudoku bomb in a corner: what of the block is on the board",
         with(stripes(), {{tagAt(0, 0), 'S'}}),
         {},
         tagAt(0, 0),
         {"xx", "xx"},
         {{"bomb_sudoku.mp3", 1}},
         {}},
        {"same-colour bomb: its colour, locked pieces of it unlocked, and itself",
         with(stripes(), {{tagAt(0, 0), '1'}, {tagAt(6, 6), '1'}, {tagAt(2, 5), '1'}, {tagAt(3, 3), 'a'}}),
         {tagAt(2, 5)},
         tagAt(3, 3),
         {"x", "", ".....u", "...x", "", "", "......x"},
         {{"color_bomb.wav", 1}, {"lock.wav", 1}},
         {}},
        {"same-colour bomb whose colour is not on the board: only itself",
         with(stripes(), {{tagAt(3, 3), 'd'}}),
         {},
         tagAt(3, 3),
         {"", "", "", "...x"},
         {{"color_bomb.wav", 1}},
         {}},
        {"two line bombs (cross), gathered through a bend: the member off the cross stays",
         with(stripes(), {{tagAt(3, 3), 'V'}, {tagAt(3, 4), 'H'}, {tagAt(4, 4), 'V'}}),
         {},
         tagAt(3, 3),
         {"...x", "...x", "...x", "xxxxxxx", "...x", "...x", "...x"},
         {{"bonb_anyway.wav", 2}},
         {},
         {{tagAt(4, 4), 22}}},
        {"line and sudoku: three rows and three columns; a nut wall in a row and a column is hit twice",
         with(stripes(), {{tagAt(3, 3), 'V'}, {tagAt(3, 4), 'S'}, {tagAt(2, 2), 'N'}}),
         {},
         tagAt(3, 3),
         {"..xxx", "..xxx", "xx.xxxx", "xxxxxxx", "xxxxxxx", "..xxx", "..xxx"},
         {{"bonb_anyway.wav", 10}},
         {{tagAt(2, 2), 0}}},
        {"line and sudoku at the corner: only the rows and columns that exist",
         with(stripes(), {{tagAt(0, 0), 'V'}, {tagAt(0, 1), 'S'}}),
         {},
         tagAt(0, 0),
         {"xxxxxxx", "xxxxxxx", "xx", "xx", "xx", "xx", "xx"},
         {{"bonb_anyway.wav", 6}},
         {}},
        {"two sudoku bombs: the 5 x 5 block, and the member beyond it leaves too",
         with(stripes(), {{tagAt(3, 3), 'S'}, {tagAt(4, 3), 'S'}, {tagAt(5, 3), 'S'}, {tagAt(6, 3), 'S'}}),
         {},
         tagAt(3, 3),
         {"", ".xxxxx", ".xxxxx", ".xxxxx", ".xxxxx", ".xxxxx", "...x"},
         {{"bomb_sudoku.mp3", 1}},
         {}},
        {"two same-colour bombs: the whole board but the toy, the nut wall and the locked piece",
         with(stripes(), {{tagAt(0, 0), 'T'}, {tagAt(3, 3), 'a'}, {tagAt(3, 4), 'b'}, {tagAt(6, 6), 'N'}}),
         {tagAt(1, 1)},
         tagAt(3, 3),
         {".xxxxxx", "xuxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxx."},
         {{"full_screen_bomb.wav", 1}, {"lock.wav", 1}},
         {{tagAt(6, 6), 1}}},
        {"colour and sudoku: each piece of the colour becomes a sudoku bomb and goes off",
         with(stripes(), {{tagAt(0, 0), '1'},
                          {tagAt(1, 0), 'T'},
                          {tagAt(0, 6), '1'},
                          {tagAt(6, 3), '1'},
                          {tagAt(6, 6), '1'},
                          {tagAt(3, 3), 'S'},
                          {tagAt(3, 4), 'a'}}),
         {tagAt(1, 1), tagAt(6, 3)},  // a locked piece of the colour is left alone
         tagAt(3, 3),
         {"xx...xx", ".u...xx", "", "...xx", "", ".....xx", ".....xx"},
         {{"colorandsudoku.wav", 1}},  // by the second of the three
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun* page = lay(c.board, c.locks);
        ASSERT_NE(page, nullptr);
        const std::map<int, int> nutsBefore = page->nutWallHits;
        tapCell(page, c.tapped);
        ASSERT_TRUE(untilInputOpen(page)) << "input never reopened";
        int cleared = 0;
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const int tag = tagAt(row, column);
                const std::string& line = row < static_cast<int>(c.expected.size()) ? c.expected[row] : "";
                const char want = column < static_cast<int>(line.size()) ? line[column] : '.';
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
                EXPECT_EQ(pieceGone(tag), want == 'x');
                if (covers_.contains(tag)) {
                    EXPECT_EQ(coverGone(tag), want == 'u');
                }
                if (want != '.') ++cleared;
            }
        }
        for (const auto& [tag, nuts] : c.nutsLeft) {
            EXPECT_EQ(page->nutWallHits.at(tag), nuts) << "nut wall " << tag << " had " << nutsBefore.at(tag);
            EXPECT_EQ(page->pieceLayer->getChildByTag(tag), pieces_.at(tag).get());
        }
        for (const auto& [file, times] : c.sounds) EXPECT_EQ(played(file), times) << file;
        EXPECT_EQ(specialsOn(page), c.specialsLeft);
        EXPECT_EQ(PageData::getInstance()->score, 100 * cleared);
        EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
        EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
        EXPECT_TRUE(page->bombGroup.empty());
        EXPECT_TRUE(page->visitedSet.empty());
    }
}

TEST_F(Specials, InputReopensWhenTheEffectsSequenceEnds) {
    // Seconds from the tap to open input: the clearing routine opens it 0.6 s after it starts; the
    // colour sequence 1.5 s after its last detonation, which comes 0.3 + 0.15 k s after the last of its
    // new bombs is placed (1.2 s after the tap).
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, char>> specials;
        double seconds;
    } cases[] = {
        {"vertical bomb", {{tagAt(3, 3), 'V'}}, 0.6},
        {"same-colour bomb: flight and wobble first", {{tagAt(3, 3), 'b'}}, 0.3 + 0.8 + 0.6},
        {"two sudoku bombs: gathering and the big bomb first",
         {{tagAt(3, 3), 'S'}, {tagAt(3, 4), 'S'}},
         0.15 + 0.3 + 0.6},
        {"two same-colour bombs: after 0.1 s", {{tagAt(3, 3), 'b'}, {tagAt(3, 4), 'c'}}, 0.1 + 0.6},
        {"colour and sudoku on three pieces",
         {{tagAt(0, 0), '1'}, {tagAt(0, 6), '1'}, {tagAt(6, 6), '1'}, {tagAt(3, 3), 'S'}, {tagAt(3, 4), 'a'}},
         1.2 + 0.3 + 3 * 0.15 + 1.5},
        {"colour and line without targets", {{tagAt(3, 3), 'H'}, {tagAt(3, 4), 'a'}}, 0.3 + 0.15 + 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun* page = lay(with(stripes(), c.specials));
        ASSERT_NE(page, nullptr);
        tapCell(page, tagAt(3, 3));
        const unsigned tapped = framesRun();
        ASSERT_FALSE(page->inputOpen);
        ASSERT_TRUE(untilInputOpen(page));
        // A sequence that starts another one (a call step running an action, a one-shot call) starts it
        // on the next frame: up to three such hand-overs lie on the longest paths.
        const long frames = static_cast<long>(framesRun() - tapped);
        EXPECT_LE(std::labs(frames - std::lround(c.seconds * 60)), 3L) << frames << " frames";
    }
}

TEST_F(Specials, ColourAndLineTurnsTheColourIntoLineBombsThatAllGoOff) {
    // The bits that choose vertical or horizontal come from the generator: whichever they are, each
    // target's row or column is gone, no made bomb stays, and the locked piece of the colour, on no
    // target's row or column, keeps its lock.
    for (std::uint32_t seed : {kSeed, 12u, 13u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        PageRun* page = lay(with(stripes(), {{tagAt(0, 0), '1'},
                                             {tagAt(6, 6), '1'},
                                             {tagAt(5, 2), '1'},
                                             {tagAt(3, 3), 'V'},
                                             {tagAt(3, 4), 'a'}}),
                            {tagAt(5, 2)});
        ASSERT_NE(page, nullptr);
        vv_randSeed(seed);
        tapCell(page, tagAt(3, 3));
        ASSERT_TRUE(untilInputOpen(page));
        for (int target : {tagAt(0, 0), tagAt(6, 6)}) {
            const int row = target % 20, column = target / 20;
            bool rowGone = true, columnGone = true;
            for (int i = 0; i < kSide; ++i) {
                rowGone = rowGone && pieceGone(tagAt(row, i));
                columnGone = columnGone && pieceGone(tagAt(i, column));
            }
            EXPECT_TRUE(rowGone || columnGone) << "target " << target;
        }
        EXPECT_TRUE(pieceGone(tagAt(3, 3)));
        EXPECT_TRUE(pieceGone(tagAt(3, 4)));
        EXPECT_FALSE(pieceGone(tagAt(5, 2)));
        EXPECT_FALSE(coverGone(tagAt(5, 2)));
        EXPECT_THAT(specialsOn(page), testing::IsEmpty());
        EXPECT_EQ(played("lock.wav"), 0);  // the quiet removal plays no clearing sound
        EXPECT_GT(PageData::getInstance()->score, 0);
        EXPECT_EQ(PageData::getInstance()->score % 100, 0);
        EXPECT_EQ(PageData::getInstance()->movesUsed, 0);
        EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
        EXPECT_TRUE(page->combinationLeftovers.empty());
    }
}

TEST_F(Specials, AColourCombinationWithoutTargetsStillEndsTheTurn) {
    for (char line : {'V', 'S'}) {
        SCOPED_TRACE(line);
        // Colour 4 is nowhere on the board.
        PageRun* page = lay(with(stripes(), {{tagAt(3, 3), line}, {tagAt(3, 4), 'd'}}));
        ASSERT_NE(page, nullptr);
        tapCell(page, tagAt(3, 3));
        ASSERT_TRUE(untilInputOpen(page));
        EXPECT_TRUE(pieceGone(tagAt(3, 3)));
        EXPECT_TRUE(pieceGone(tagAt(3, 4)));
        // Dropped and refilled: the two cells hold new pieces of the level's colours.
        for (int tag : {tagAt(3, 3), tagAt(3, 4)}) {
            const engine::Node* piece = page->pieceLayer->getChildByTag(tag);
            ASSERT_NE(piece, nullptr) << tag;
            EXPECT_THAT(codeOf(piece), testing::AllOf(testing::Ge(1), testing::Le(3)));
        }
        EXPECT_THAT(specialsOn(page), testing::IsEmpty());
        EXPECT_EQ(PageData::getInstance()->score, 200);
        EXPECT_TRUE(page->bombGroup.empty());
        EXPECT_EQ(page->outcome, PageRun::Outcome::Playing);
    }
}

}  // namespace
