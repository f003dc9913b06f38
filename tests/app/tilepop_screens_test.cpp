// Runs the built tilepop game with --screen: every screen name is listed by --help, an unknown one is
// refused with exit status 2, and a named screen comes up offscreen (its scene logged as it is made) and
// is written as a screenshot; the screens over a level come up over the record's current level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "../engine/temp_directory.h"
#include "Classes/ScreenCatalog.h"

namespace {

struct GameRun {
    int status = -1;
    std::string out, err;
};

GameRun runGame(const TempDirectory& dir, const std::string& arguments) {
    const std::string out = dir / "out.txt", err = dir / "err.txt";
    const std::string command = "TILEPOP_DATA_DIR='" + dir.path().string() + "' SDL_AUDIODRIVER=dummy '" +
                                TILEPOP_EXECUTABLE "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

TEST(TilepopScreens, HelpListsEveryScreenAndAnUnknownOneIsRefused) {
    TempDirectory dir;
    GameRun help = runGame(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const std::string& name : screenNames()) EXPECT_THAT(help.out, testing::HasSubstr(name));
    GameRun unknown = runGame(dir, "--screen nosuch --headless");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, testing::HasSubstr("unknown screen 'nosuch'"));
}

TEST(TilepopScreens, NamedScreensComeUpOffscreen) {
    struct Case {
        const char* screen;
        std::vector<const char*> scenes;  // logged in this order
    } cases[] = {{"main", {"PageMain"}},
                 {"failure", {"PageRun", "PageDefeat"}},
                 {"boosters", {"PageMap"}},
                 {"signin", {"PageMap"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        TempDirectory dir;
        const std::string shot = dir / "shot.png";
        GameRun run = runGame(dir, std::string("--headless --width 180 --height 320 --level 11 --screen ") +
                                       c.screen + " --screenshot '" + shot + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        std::size_t at = 0;
        for (const char* scene : c.scenes) {
            at = run.err.find(std::string("★创建场景★ ") + scene, at);
            EXPECT_NE(at, std::string::npos) << scene << " in\n" << run.err;
        }
        // A PNG file of the frame's size: the signature, then the IHDR chunk's width and height.
        const std::string png = readFile(shot);
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        const auto word = [&png](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(word(16), 180);
        EXPECT_EQ(word(20), 320);
    }
}

}  // namespace
