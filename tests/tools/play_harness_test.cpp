// The play library on the real level screen: the harness opens built levels and level files headless,
// the board reads back as the layers hold it, the invariant checker finds planted faults, the bot
// chooses by its strategy, and tap recordings (taps and presses) survive a round trip and refuse broken
// files.
#include <gtest/gtest.h>

#include <functional>

#include "../engine/temp_directory.h"
#include "Classes/PageData.h"
#include "Classes/replay/TapRecording.h"
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "framework/vv.h"
#include "play_harness_environment.h"
#include "tools/play/Bot.h"
#include "tools/play/InvariantChecker.h"

namespace {

using play::BoardSnapshot;
using play::LevelSource;
using play::PlayHarness;
using play_test::harness;
using play_test::kFixed;
// A level file that open() has to turn down for its content, as against a path where no file
// exists.
const std::string kRefused = PROJECT_TEST_DATA_DIR "/game/levelstart/tiled/too_many_goals.tmx";

// A sprite of the level screen's pieces, as the board model makes them.
VVSprite* pieceSprite(int code) {
    // The picture is the same for every code. What a piece is comes from the code in its user
    // data, so a test can turn one piece into another with setUserData alone.
    VVSprite* sprite = VVSprite::create("p10-01.png");
    sprite->setUserData(code);
    return sprite;
}

// A sprite of code planted in a layer at the centre of cell tag, as the board rules place them.
VVSprite* plant(PageRun& page, engine::Layer* layer, int code, int tag) {
    // Position and tag must name the same cell. With a mismatch the checker would also report a
    // piece away from its cell's centre, and the cases below expect a single violation. The new
    // sprite does not replace one already carrying the tag, which is how two sprites come to share
    // a cell.
    VVSprite* sprite = pieceSprite(code);
    sprite->setPosition(page.TagConverPoint(tag));
    layer->addChild(sprite, 0, tag);
    return sprite;
}

// The list mixes numbered levels with a level file, since both kinds of source must reach the same
// state: input open, no guide pending and a board without violations.
TEST(PlayHarness, OpensBuiltLevelsAndFilesUntilInputOpens) {
    for (const LevelSource& source :
         {LevelSource::number(1), LevelSource::number(23), LevelSource::path(kFixed)}) {
        SCOPED_TRACE(source.describe());
        ASSERT_TRUE(harness->open(source, 5)) << harness->error();
        EXPECT_TRUE(harness->page()->inputOpen);
        EXPECT_GT(harness->frame(), 60u);  // the opening animation ran
        EXPECT_TRUE(std::all_of(PageData::getInstance()->guidePending.begin(),
                                PageData::getInstance()->guidePending.end(),
                                [](auto flag) { return flag == 0; }));
        const BoardSnapshot board = harness->board();
        EXPECT_EQ(board.width, static_cast<int>(harness->page()->levelData.mapSize.width));
        EXPECT_TRUE(play::InvariantChecker::checkBoard(*harness->page()).empty());
    }
    // The level number of a file comes from its name. TiledMap17 gives 17, while a name of another
    // form, or a number out of range such as 151, gives 0. The /x/ paths show that this needs no
    // opened level.
    EXPECT_EQ(LevelSource::path(kFixed).level, 0);
    EXPECT_EQ(LevelSource::path("/x/TiledMap17.tmx").level, 17);
    EXPECT_EQ(LevelSource::path("/x/TiledMap151.tmx").level, 0);
}

// The seed has to settle the whole opening: not only the pieces but also the number of frames
// until input opens. Replays rely on both, because a recorded tap is tied to a frame.
TEST(PlayHarness, SameSeedSameBoardOtherSeedOtherBoard) {
    ASSERT_TRUE(harness->open(LevelSource::number(23), 11));
    const BoardSnapshot first = harness->board();
    // Equal counts after the second open also show that the frame counter starts afresh with each
    // game.
    const unsigned frames = harness->frame();
    ASSERT_TRUE(harness->open(LevelSource::number(23), 11));
    EXPECT_EQ(harness->board(), first) << harness->board().text() << "\n" << first.text();
    EXPECT_EQ(harness->frame(), frames);
    ASSERT_TRUE(harness->open(LevelSource::number(23), 12));
    EXPECT_NE(harness->board(), first);
}

TEST(PlayHarness, RefusedOrMissingLevelIsAnErrorAndTheNextGameStillOpens) {
    // The first file is refused and the second cannot be found. Both must end alike, with the path
    // in the error and no page left behind.
    for (const std::string& file : {kRefused, std::string("/no/such/folder/TiledMap7.tmx")}) {
        EXPECT_FALSE(harness->open(LevelSource::path(file), 1));
        EXPECT_NE(harness->error().find(file), std::string::npos) << harness->error();
        EXPECT_EQ(harness->page(), nullptr);
    }
    // A failed open must not spoil the harness, which the whole test program shares.
    EXPECT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
}

TEST(PlayHarness, ATurnThatNeverReopensInputIsReportedAfterTheFrameCap) {
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    harness->page()->inputOpen = false;  // as a turn whose end never comes
    const unsigned frame = harness->frame();
    EXPECT_EQ(harness->settle(), PlayHarness::Settled::Stuck);
    // settle() gives up after exactly kTurnFrameCap frames instead of waiting without end.
    EXPECT_EQ(harness->frame(), frame + PlayHarness::kTurnFrameCap);
    // With input open again, settle() returns at once and runs no frame, so the counter stays
    // where the capped wait left it.
    harness->page()->inputOpen = true;
    EXPECT_EQ(harness->settle(), PlayHarness::Settled::InputOpen);
    EXPECT_EQ(harness->frame(), frame + PlayHarness::kTurnFrameCap);
}

// A cell's tag is 20 * column + row, with row 0 printed first. The first line thus shows cells 0,
// 20, 40 and 60, and "5/14" is cell 61: piece 5 under cover 14, the lock. "##" is the hole, cell
// 3.
TEST(BoardSnapshot, ReadsPiecesCoversAndHolesOfTheLayers) {
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    const BoardSnapshot board = harness->board();
    EXPECT_EQ(board.text(),
              "1 1 2 12\n"
              "3 4 2 5/14\n"
              "4 6 2 5\n"
              "## 3 6 1\n");
    EXPECT_TRUE(board.at(3).hole);
    // The board is 4 x 4. Tag 4 would be a fifth row of column 0 and tag 80 a fifth column, so a
    // tag below the highest one on the board can still lie outside it.
    EXPECT_FALSE(board.contains(4));
    EXPECT_FALSE(board.contains(80));
    EXPECT_FALSE(board.contains(-1));
}

// Each case plants one fault in the board of the preset level (or none) and names what must be found.
struct PlantedFault {
    const char* name;
    // Changes the live page directly, without the game's rules, so that a state normal play should
    // not produce can be set up.
    std::function<void(PageRun&)> plant;
    const char* expected;  // a part of the one violation expected, "" for none
};

TEST(InvariantChecker, FindsEachPlantedBoardFault) {
    // Tags read as 20 * column + row: 23 is column 1, row 3. An empty cell counts as a fault where
    // its column is open to the top, as in 40 and 23. Cells 62 and 63 lie below the wood in 60 and
    // the lock in 61, which keep new pieces from falling in, so there an empty cell is allowed.
    // The untouched case shows that the preset board itself raises nothing.
    const PlantedFault cases[] = {
        {"untouched", [](PageRun&) {}, ""},
        {"second piece in a cell", [](PageRun& page) { plant(page, page.pieceLayer, 1, 21); },
         "two sprites of the piece layer share cell 21"},
        {"second cover in a cell", [](PageRun& page) { plant(page, page.coverLayer, 7, 61); },
         "two sprites of the cover layer share cell 61"},
        {"piece on the hole", [](PageRun& page) { plant(page, page.pieceLayer, 2, 3); },
         "stands on the hole cell 3"},
        {"empty top cell", [](PageRun& page) { page.pieceLayer->removeChildByTag(40); },
         "cell 40 (row 0, column 2) is empty"},
        {"empty cell deep in a column", [](PageRun& page) { page.pieceLayer->removeChildByTag(23); },
         "cell 23 (row 3, column 1) is empty"},
        {"empty cell under wood", [](PageRun& page) { page.pieceLayer->removeChildByTag(62); }, ""},
        {"empty cell under a lock", [](PageRun& page) { page.pieceLayer->removeChildByTag(63); }, ""},
        {"leaving sprite left behind",
         [](PageRun& page) { page.cellLayer->addChild(pieceSprite(4), 0, PageRun::kLeavingTag); },
         "carries the leaving tag but is going nowhere"},
        {"hidden piece", [](PageRun& page) { page.pieceLayer->getChildByTag(0)->setVisible(false); },
         "in cell 0 (row 0, column 0) is hidden"},
        {"piece between two cells",
         [](PageRun& page) { page.pieceLayer->getChildByTag(0)->setPosition(page.TagConverPoint(1)); },
         "in cell 0 (row 0, column 0) is away from its cell's centre"},
        {"piece left turned", [](PageRun& page) { page.pieceLayer->getChildByTag(20)->setRotation(15); },
         "in cell 20 (row 0, column 1) is turned"},
        {"lock over nothing", [](PageRun& page) { page.pieceLayer->removeChildByTag(61); },
         "the lock in cell 61 (row 1, column 3) covers nothing"},
        {"cover of a piece's code", [](PageRun& page) { plant(page, page.coverLayer, 3, 0); },
         "cell 0 (row 0, column 0) is covered by code 3"},
        {"step counter on wood",
         [](PageRun& page) { page.pieceLayer->getChildByTag(60)->addChild(pieceSprite(0), 0, 1); },
         "has a step counter or cue mark on a piece of code 12"},
        {"toy the level does not count",
         [](PageRun& page) { page.pieceLayer->getChildByTag(0)->setUserData(8); },
         "the level counts 0 toys on the board, 1 are there and 0 leaving"},
        {"leaving sprite on its way out",
         [](PageRun& page) {
             // The counterpart of the sprite left behind: the same leaving tag, but with an action
             // still to run. The toy counter is raised too, since the checker compares it with the
             // toys in cells plus those leaving, here 0 + 1.
             VVSprite* toy = pieceSprite(8);
             page.pieceLayer->addChild(toy, 0, PageRun::kLeavingTag);
             ++page.toysOnBoard;  // a toy counts until it reaches its goal
             // No frame runs between planting and checking, so the one-second delay is still
             // pending and the toy counts as under way.
             toy->runAction(
                 engine::Sequence::create(engine::DelayTime::create(1), engine::RemoveSelf::create()));
         },
         ""},
    };
    for (const PlantedFault& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the level again with the same seed, so faults do not pile up and every
        // case starts from the same board.
        ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
        c.plant(*harness->page());
        const std::vector<std::string> found = play::InvariantChecker::checkBoard(*harness->page());
        if (*c.expected == '\0') {
            // The message is only built when the check fails, and then the list has a first entry
            // to show.
            EXPECT_TRUE(found.empty()) << found.front();
        } else {
            // Exactly one violation: a planted fault must not set off other checks as well. On
            // failure the list may be empty, hence the test before back().
            ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.back());
            EXPECT_NE(found.front().find(c.expected), std::string::npos) << found.front();
        }
    }
}

TEST(InvariantChecker, GoalsThatRiseAndTurnsThatNeverReopenInput) {
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    PageRun& page = *harness->page();
    // The checker carries state: beforeTurn() notes the goals, and afterTurn() compares the page
    // with that note.
    play::InvariantChecker checker;
    checker.beforeTurn(page);
    EXPECT_TRUE(checker.afterTurn(page, PlayHarness::Settled::InputOpen, 1).empty());
    page.remainingGoals.goals[1] = 9;  // counted down: fine
    EXPECT_TRUE(checker.afterTurn(page, PlayHarness::Settled::InputOpen, 1).empty());
    // Takes 9 as the new starting value. Without this call the 10 below would equal the level's
    // first value and not count as a rise.
    checker.beforeTurn(page);
    page.remainingGoals.goals[1] = 10;
    // A goal the level did not have when the turn began is reported in words of its own, not as a
    // rise from 0.
    page.remainingGoals.goals[12] = 1;
    const std::vector<std::string> found = checker.afterTurn(page, PlayHarness::Settled::Stuck, 4);
    // Three findings and no more: the stuck turn first, then the two goals. The board itself is
    // untouched and adds none.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].rfind("turn 4: input did not open again", 0), 0u) << found[0];
    EXPECT_EQ(found[1], "turn 4: goal 1 rose from 9 to 10");
    EXPECT_EQ(found[2], "turn 4: goal 12 appeared during the turn");
}

TEST(Bot, LegalTapsAreTheGroupsAndSpecialPiecesAndTheWorkingSetsStay) {
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    PageRun& page = *harness->page();
    // A marker whose tag lies outside the 4 x 4 board. Finding groups uses the page's own working
    // sets, so legalMoves() has to put them back as they were, or asking for moves would disturb
    // the game.
    page.visitedSet = {77};
    std::vector<int> tags;
    for (const play::Move& move : play::legalMoves(page)) tags.push_back(move.tag);
    // Every cell of a group is a move of its own: the two yellow cells 0 and 20 and the three
    // fuchsia cells 40, 41 and 42 make five moves. Equal pieces that touch only at a corner, such
    // as the 4s in cells 2 and 21, form no group.
    EXPECT_EQ(tags, (std::vector<int>{0, 20, 40, 41, 42}));  // the lock keeps 61 and 62 apart
    EXPECT_EQ(page.visitedSet, PageRun::TagSet{77});
    EXPECT_TRUE(page.clearedGroup.empty());

    // A sudoku bomb in place of the lone navy piece 22.
    page.pieceLayer->removeChildByTag(22);
    // The old piece is removed first so that cell 22 holds one sprite. The bomb needs no equal
    // neighbour to be a legal tap.
    page.pieceLayer->addChild(pieceSprite(24), 0, 22);
    const std::vector<play::Move> moves = play::legalMoves(page);
    const auto bomb =
        std::find_if(moves.begin(), moves.end(), [](const play::Move& m) { return m.tag == 22; });
    ASSERT_NE(bomb, moves.end());
    // The bomb clears the 3 x 3 block around itself, its own cell included: columns 0 to 2 and
    // rows 1 to 3 make nine cells, less the hole.
    EXPECT_EQ(bomb->cells, (std::set<int>{1, 2, 21, 22, 23, 41, 42, 43}));  // not the hole 3
}

TEST(Bot, EachStrategyChoosesItsTap) {
    struct Case {
        play::Strategy strategy;
        // The tags the strategy may choose. Cells 40, 41 and 42 clear the same group, yet only 40
        // is accepted, so Largest must settle on the lowest tag of a group; the same holds for
        // Greedy with 0 and 20.
        std::set<int> allowed;
    };
    const Case cases[] = {
        {play::Strategy::Largest, {40}},                // three fuchsia beat two yellow
        {play::Strategy::Greedy, {0}},                  // two yellow cells and two yellow goals
        {play::Strategy::Random, {0, 20, 40, 41, 42}},  // any legal tap
    };
    // One open serves all cases, because choose() only names a tap and does not play it.
    ASSERT_TRUE(harness->open(LevelSource::path(kFixed), 1)) << harness->error();
    for (const Case& c : cases) {
        SCOPED_TRACE(play::strategyName(c.strategy));
        std::set<int> chosen;
        // Largest and Greedy must give the same tap for all twenty seeds, while Random has to vary
        // with them.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            play::Bot bot(c.strategy, seed);
            // Seeds the game's generator and notes its first number, then seeds it again before
            // the bot chooses. If the bot drew even one number, the next vv_rand() would be the
            // second of the series, and a game with a bot would part from its replay.
            vv_randSeed(99);
            const std::uint32_t untouched = vv_rand();
            vv_randSeed(99);
            chosen.insert(*bot.choose(*harness->page()));
            EXPECT_EQ(vv_rand(), untouched);  // the bot draws nothing from the game's generator
        }
        // std::includes needs sorted ranges, which std::set gives.
        EXPECT_TRUE(std::includes(c.allowed.begin(), c.allowed.end(), chosen.begin(), chosen.end()));
        if (c.strategy == play::Strategy::Random) {
            // At least three different taps out of twenty seeds, so a bot that sticks to one cell
            // does not pass as random.
            EXPECT_GT(chosen.size(), 2u);
        }
    }
}

TEST(TapRecording, RoundTripOfGamesFromLevelsAndFiles) {
    TempDirectory dir;
    // The three games cover the forms a file must carry: plain taps, presses of each button mixed
    // with a tap, and a game without taps. The last also has a space in its path, the largest
    // 32-bit seed and a turn cap of 0.
    std::vector<play::RecordedGame> games = {
        {{LevelSource::number(12), 7, play::Strategy::Greedy, 200}, {{245, 23}, {300, 44}}},
        {{LevelSource::number(25), 8, play::Strategy::Props, 50},
         {{10, 5, play::Button::Buy},
          {12, 5, play::Button::Sale},
          {14, 41},
          {16, 6, play::Button::Paint},
          {80, 2, play::Button::Use}}},
        {{LevelSource::path("/some where/TiledMap3.tmx"), 4294967295u, play::Strategy::Random, 0}, {}},
    };
    std::string error;
    ASSERT_TRUE(play::writeRecording(dir / "taps.txt", games, error)) << error;
    std::vector<play::RecordedGame> read;
    ASSERT_TRUE(play::readRecording(dir / "taps.txt", read, error)) << error;
    // The count is asserted first, because the loop indexes games by the size of what was read.
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].spec.source.level, games[i].spec.source.level);
        EXPECT_EQ(read[i].spec.source.file, games[i].spec.source.file);
        EXPECT_EQ(read[i].spec.seed, games[i].spec.seed);
        EXPECT_EQ(read[i].spec.strategy, games[i].spec.strategy);
        EXPECT_EQ(read[i].spec.turnCap, games[i].spec.turnCap);
        EXPECT_EQ(read[i].taps, games[i].taps);
    }
}

TEST(TapRecording, BrokenFilesNameTheirLineAndKeepNothing) {
    const std::string game = "tilepop taps 1\ngame level 3 seed 1 strategy random turns 9\n";
    // Each pair holds a part of the expected message and the file's text. Frames must rise
    // strictly, and taps and presses share one order: a press at frame 12 after a tap at 12 is
    // refused. substr(15) cuts off the 15 characters of the heading line, leaving a second game
    // line that comes before the first game's "end". Some values lie just past ones the round trip
    // accepts, such as paint 7 after paint 6.
    const std::pair<const char*, std::string> cases[] = {
        {":1: not a tap recording", "taps\n"},
        {"bad.txt: the file is empty", ""},
        {":2: expected \"game level", "tilepop taps 1\ngame level 151 seed 1 strategy random turns 9\n"},
        {":2: expected \"game level", "tilepop taps 1\ngame level 3 seed 1 strategy clever turns 9\n"},
        {":2: expected \"game level", "tilepop taps 1\ngame level 3 seed -1 strategy random turns 9\n"},
        {":3: expected \"tap FRAME TAG\"", game + "tap 12\n"},
        {":3: expected \"tap FRAME TAG\"", game + "tap 12 x\n"},
        {":4: tap frames must rise", game + "tap 12 3\ntap 12 4\n"},
        {":3: a game starts before", game + game.substr(15)},
        {":2: unexpected line \"end\"", "tilepop taps 1\nend\ntap 1 1\n"},
        {":3: the last game has no \"end\"", game + "tap 5 5\n"},
        {":3: the file line names no file", game + "file\n"},
        {":3: the file line names no file", game + "  file\n"},
        {":3: expected \"press FRAME", game + "press 12 use 6\n"},
        {":3: expected \"press FRAME", game + "press 12 sale 0\n"},
        {":3: expected \"press FRAME", game + "press 12 paint 7\n"},
        {":3: expected \"press FRAME", game + "press 12 close 1\n"},
        {":3: expected \"press FRAME", game + "press 12 use\n"},
        {":3: expected \"press FRAME", game + "press 12 buy 1 2\n"},
        {":4: tap frames must rise", game + "tap 12 3\npress 12 use 1\n"},
    };
    TempDirectory dir;
    for (const auto& [expected, text] : cases) {
        SCOPED_TRACE(text);
        writeFile(dir.path() / "bad.txt", text);
        // Starts with one game already in the list. A failed read must leave that list at its
        // size, even when a game line was read before the broken one.
        std::vector<play::RecordedGame> read = {{}};
        std::string error;
        EXPECT_FALSE(play::readRecording(dir / "bad.txt", read, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(read.size(), 1u);
    }
    std::string error;
    std::vector<play::RecordedGame> read;
    // A file that is not there has its own message, distinct from the one for an empty file.
    EXPECT_FALSE(play::readRecording(dir / "none.txt", read, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
