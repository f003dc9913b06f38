// The shipped tilepop binary, run headless against scratch resource folders: an unusable folder
// (missing, not a folder, without vvfiles.dat, a garbage or empty list, listed sheets missing) stops
// the game before its first frame with exit status 1 and one line on stderr saying what is missing
// and where; the real built folder plays its frames.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"

namespace {

struct GameRun {
    int status = -1;
    std::string out, err;
};

class DesktopStart : public testing::Test {
protected:
    // tilepop --headless --frames 3 with TILEPOP_RESOURCES=resources and its saves in the scratch folder.
    GameRun tilepop(const std::string& resources) {
        const std::string out = dir_ / "run.out", err = dir_ / "run.err";
        const std::string command = "TILEPOP_RESOURCES='" + resources + "' TILEPOP_DATA_DIR='" +
                                    (dir_ / "data") + "' '" TILEPOP_EXECUTABLE "' --headless --frames 3 >'" +
                                    out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        GameRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }

    // A resource folder whose vvfiles.dat (zlib) lists `listed`; of those, only `present` exist.
    std::string folderListing(const std::vector<std::string>& listed,
                              const std::vector<std::string>& present) {
        std::string text;
        for (const std::string& path : listed) text += path + "\n";
        uLongf size = compressBound(text.size());
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                 text.size());
        packed.resize(size);
        writeFile(dir_.path() / "res/vvfiles.dat", packed);
        for (const std::string& path : present) writeFile(dir_.path() / "res" / path, "present");
        return dir_ / "res";
    }

    TempDirectory dir_;
};

TEST_F(DesktopStart, AnUnusableResourceFolderStopsWithOneLineSayingWhy) {
    const std::string res = dir_ / "res";
    const std::vector<std::string> sheets = {"sheets/board.plist", "sheets/board.png", "sheets/hud.plist",
                                             "sheets/hud.png"};
    struct Case {
        const char* what;
        std::function<std::string()> makeFolder;
        std::string why;  // after: the resource folder "<res>" (from TILEPOP_RESOURCES) is unusable:
    } cases[] = {
        {"missing", [&] { return res; }, "it does not exist"},
        {"a file",
         [&] {
             writeFile(res, "x");
             return res;
         },
         "it is not a folder"},
        {"no list",
         [&] {
             writeFile(dir_.path() / "res/sheets/board.png", "x");
             return res;
         },
         "vvfiles.dat is missing"},
        {"garbage list",
         [&] {
             writeFile(dir_.path() / "res/vvfiles.dat", "garbage, not zlib\n");
             return res;
         },
         "vvfiles.dat cannot be inflated (not zlib or gzip, cut short, or too big)"},
        {"empty list",
         [&] {
             return folderListing({"", ""}, {});
         },
         "vvfiles.dat lists no files"},
        {"sheets missing",
         [&] {
             return folderListing(sheets, {"sheets/board.plist", "sheets/hud.plist"});
         },
         "files missing (2 of the 4 that vvfiles.dat lists): sheets/board.png and sheets/hud.png"},
        {"many missing",
         [&] {
             return folderListing({"a", "b", "c", "d", "e", "f", "g", "h"}, {"c"});
         },
         "files missing (7 of the 8 that vvfiles.dat lists): a, b, d, e, f and 2 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(res);
        const GameRun run = tilepop(c.makeFolder());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tilepop: cannot start: the resource folder \"" + res +
                               "\" (from TILEPOP_RESOURCES) is unusable: " + c.why + "\n");
        EXPECT_EQ(run.out, "");  // not a frame was run
    }
}

TEST_F(DesktopStart, TheBuiltResourceFolderPlays) {
    const GameRun run = tilepop(PROJECT_RESOURCES_DIR);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "tilepop: ran 3 frames headless\n");
    EXPECT_EQ(run.err.find("cannot start"), std::string::npos) << run.err;
}

}  // namespace
