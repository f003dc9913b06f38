// Runs the real tmxinfo executable on the TMX files of tests/data/tmx/ and checks what it prints and its
// exit status: whole reports for a finite, an infinite and an object map, properties of every type,
// and refused files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testing::HasSubstr;

// Both macros, this one and TMXINFO_EXECUTABLE, must be string literals: the path is joined at
// compile time. The closing slash lets a test append a bare file name.
const std::string kDir = PROJECT_TEST_DATA_DIR "/tmx/";

// A status of -1 means that no exit code was obtained, so it can't be mistaken for the tool's own
// 0, 1 or 2.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// A file that can't be opened reads as an empty string, with no error raised.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool through the shell and collects both streams from files. The arguments go into the
// command as they are, so one string can hold several options, and a path in it has to go through
// quoted() first. Call it only inside a running test: the file names come from the current test's
// name, and there is no current test elsewhere.
ToolRun tmxinfo(const std::string& arguments) {
    // ctest runs the cases of this file side by side: each writes files of its own.
    const std::string stem =
        testing::TempDir() + "tmxinfo_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    // A second call in the same test writes to the same two files. The redirection empties them
    // first and the text is read before returning, so each ToolRun keeps its own output.
    const std::string out = stem + ".out", err = stem + ".err";
    const std::string command =
        std::string("'") + TMXINFO_EXECUTABLE + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2. A failure to start the shell also ends up as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

// Single quotes keep spaces and dollar signs from the shell. The path itself must not hold a
// single quote, which would end the quoting early.
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// The whole text is compared, so order and indentation count too. A gid is the set's first gid
// plus the tile's local id: tile 3 of "pieces" is 9 + 3 = 12.
TEST(Tmxinfo, PrintsSizesTileSetsLayerRowsAndProperties) {
    ToolRun run = tmxinfo(quoted(kDir + "encoding_gzip.tmx"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "map 5 x 4 tiles, tile 32 x 16, orthogonal\n"
              "  property Move = 25\n"
              "  property RedSquareTag = 20\n"
              "tileset \"terrain\": first gid 1, 8 tiles\n"
              "  tile 2 (gid 3)\n"
              "    property Type = RedSquareTag\n"
              "  tile 5 (gid 6)\n"
              "    property Type = GreenWallTag\n"
              "tileset \"pieces\": first gid 9, 6 tiles, from tilesets/pieces.tsx\n"
              "  property sheet = pieces\n"
              "  tile 0 (gid 9)\n"
              "    property Type = YellowSquareTag\n"
              "  tile 3 (gid 12)\n"
              "    property Type = NavySquareTag\n"
              "    property score = 50\n"
              "layer \"Ground\": 5 x 4\n"
              "  property colour = 3\n"
              "  1 2 3 4 5\n"
              "  6 7 8 9 10\n"
              "  0 0 11 0 14\n"
              "  3 4 5 6 12\n"  // flipped tiles, flags masked off
              "layer \"Items\": 5 x 4\n"
              "  0 0 0 0 0\n"
              "  0 9 0 13 0\n"
              "  0 0 0 0 0\n"
              "  2 0 0 0 0\n");
}

// The printed grid starts at -4,-4, so its 12 columns are -4 to 7 and its 8 rows -4 to 3. Both
// layers use these shared bounds: "Front" has tiles only in a 4 x 4 block, yet prints in full,
// with 0 where it has none.
TEST(Tmxinfo, PrintsInfiniteMapsOnTheBoundsOfTheirChunks) {
    ToolRun run = tmxinfo(quoted(kDir + "infinite.tmx"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "map 12 x 8 tiles, tile 32 x 16, orthogonal, infinite, tile 0,0 at -4,-4\n"
              "tileset \"numbers\": first gid 1, 64 tiles\n"
              "layer \"Back\": 12 x 8\n"
              "  1 2 3 4 0 0 0 0 0 0 0 0\n"
              "  5 6 7 8 0 0 0 0 0 0 0 0\n"
              "  9 10 11 12 0 0 0 0 0 0 0 0\n"
              "  13 14 15 16 0 0 0 0 0 0 0 0\n"
              "  0 0 0 0 0 0 0 0 17 18 19 20\n"
              "  0 0 0 0 0 0 0 0 21 22 23 24\n"
              "  0 0 0 0 0 0 0 0 25 26 27 28\n"
              "  0 0 0 0 0 0 0 0 29 30 31 32\n"
              "layer \"Front\": 12 x 8\n"
              "  0 0 0 0 33 34 35 36 0 0 0 0\n"
              "  0 0 0 0 37 38 39 40 0 0 0 0\n"
              "  0 0 0 0 41 42 43 44 0 0 0 0\n"
              "  0 0 0 0 45 46 47 48 0 0 0 0\n"
              "  0 0 0 0 0 0 0 0 0 0 0 0\n"
              "  0 0 0 0 0 0 0 0 0 0 0 0\n"
              "  0 0 0 0 0 0 0 0 0 0 0 0\n"
              "  0 0 0 0 0 0 0 0 0 0 0 0\n");
}

// Rotation, type and "hidden" appear only on the objects that have them. The flipped tile shows
// its plain gid, 10, with the flip named apart.
TEST(Tmxinfo, PrintsObjectsOfEveryShape) {
    ToolRun run = tmxinfo(quoted(kDir + "objects.tmx"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out,
                HasSubstr("objectgroup \"Shapes\": 7 objects\n"
                          "  property kind = shapes\n"
                          "  object 1 \"box\": rectangle at 10, 20, size 30 x 40, rotation 15, type Door\n"
                          "    property locked = true\n"
                          "    property x = shadowed\n"
                          "  object 2 \"oval\": ellipse at 5.5, 6.25, size 8 x 4\n"
                          "  object 3 \"spot\": point at 12, 14, type Spawn\n"
                          "  object 4 \"triangle\": polygon at 100, 50, points 0,0 10,0 10,-10.5\n"
                          "  object 5 \"path\": polyline at 0, 0, points 0,0 4,4 8,0 12,4, hidden\n"
                          "  object 6 \"flag\": tile at 64, 32, size 32 x 16, gid 10, flipped horizontal\n"
                          "  object 7 \"sign\": text at 1, 2, size 50 x 10, text \"Hello, world\"\n"
                          "objectgroup \"Empty\": 0 objects\n"));
}

// The expected text has a backslash and an n where the value has a line break, which keeps one
// property to a line. A value that doesn't fit its type is no failure: the status stays 0 and the
// raw text is printed.
TEST(Tmxinfo, PrintsEveryPropertyOnOneLineAndWarnsAboutUnreadableValues) {
    ToolRun run = tmxinfo(quoted(kDir + "properties.tmx"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("map 2 x 1 tiles, tile 32 x 16, orthogonal\n"
                                   "  property aBool = true\n"
                                   "  property aClass = {count: 3, open: false}\n"
                                   "  property aColor = #ff102030\n"
                                   "  property aFile = images/a.png\n"
                                   "  property aFloat = 2.5\n"
                                   "  property aString = hello\n"
                                   "  property anInt = -42\n"
                                   "  property anObject = 7\n"
                                   "  property badInt = twelve\n"
                                   "  property multiLine = line one\\nline two\n"
                                   "tileset \"t\": first gid 1, 4 tiles\n"
                                   "  tile 1 (gid 2)\n"
                                   "    property aBool = true\n"));
    // Warnings go to the error stream, so the report on standard output stays unmixed.
    EXPECT_THAT(run.err, HasSubstr("tmxinfo: warning: "));
    EXPECT_THAT(run.err, HasSubstr("property \"badInt\" of type int has the value \"twelve\"; kept as text"));
}

// A refused file leaves standard output empty, so a caller never gets part of a report.
TEST(Tmxinfo, RefusedFileExitsWithOneAndTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // A gid takes 4 bytes, so 80 bytes are 20 tiles and 76 are one tile short.
    for (const Case& c : {Case{"hostile_zstd_short.tmx", "zstd data holds 76 bytes, 80 expected"},
                          Case{"hostile_missing_tsx.tmx", "nowhere.tsx"},
                          Case{"no_such_map.tmx", "no_such_map.tmx: no such file"}}) {
        ToolRun run = tmxinfo(quoted(kDir + c.file));
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_THAT(run.err, HasSubstr(c.reason)) << c.file;
        EXPECT_THAT(run.err, testing::StartsWith("tmxinfo: ")) << c.file;
    }
}

// Status 2 sets a wrong command line apart from a refused file, which gives 1.
TEST(Tmxinfo, WrongCommandLineExitsWithTwo) {
    ToolRun run = tmxinfo("");
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("usage: tmxinfo FILE.tmx"));
}

TEST(Tmxinfo, ReadsItsCommandLineTheGnuWay) {
    ToolRun help = tmxinfo("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: tmxinfo [OPTION]... FILE.tmx"));
    ToolRun version = tmxinfo("-V");
    EXPECT_EQ(version.status, 0);
    // MatchesRegex has to match the whole output, unlike HasSubstr, so extra text before the name
    // fails the test.
    EXPECT_THAT(version.out, testing::MatchesRegex("tmxinfo [0-9.]+\nLicence: .+\n"));
    // The file name after the bad option doesn't change the outcome: the option is reported, with
    // status 2.
    ToolRun unknown = tmxinfo("--bogus x.tmx");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("tmxinfo: unrecognized option '--bogus'\nTry 'tmxinfo --help'"));
    // Two files count as a wrong command line, hence 2 and not the 1 of a missing file.
    ToolRun two = tmxinfo("a.tmx b.tmx");
    EXPECT_EQ(two.status, 2);
}

}  // namespace
