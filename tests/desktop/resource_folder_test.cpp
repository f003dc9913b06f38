// Finding the resource folder from the program's own place: an installed layout (games/tilepop beside
// share/tilepop) first, then $TILEPOP_RESOURCES (when set, that folder only: its check reports a wrong
// one), then a build's "resources" up to three folders above the program; a folder without vvfiles.dat
// never counts as found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../engine/temp_directory.h"
#include "ResourceFolder.h"

namespace {

namespace fs = std::filesystem;

void makeResources(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "vvfiles.dat") << "x";
}

class ResourceFolder : public testing::Test {
protected:
    void SetUp() override { unsetenv("TILEPOP_RESOURCES"); }
    void TearDown() override { unsetenv("TILEPOP_RESOURCES"); }
    std::string found(const fs::path& program) {
        std::string problem;
        const std::optional<desktop::FoundFolder> folder = desktop::findResourceFolder(program, problem);
        return folder ? folder->path : "none";
    }
    TempDirectory dir_;
};

TEST_F(ResourceFolder, PrefersTheInstalledLayoutThenTheEnvironmentThenTheBuild) {
    const fs::path root = dir_.path();
    const fs::path program = root / "usr" / "games" / "tilepop";
    EXPECT_EQ(found(program), "none");

    makeResources(root / "usr" / "resources");  // a build's folder one above the program
    EXPECT_EQ(found(program), (root / "usr" / "resources").string());

    makeResources(root / "elsewhere");
    setenv("TILEPOP_RESOURCES", (root / "elsewhere").c_str(), 1);
    EXPECT_EQ(found(program), (root / "elsewhere").string());

    makeResources(root / "usr" / "share" / "tilepop");
    EXPECT_EQ(found(program), (root / "usr" / "share" / "tilepop").string());
}

TEST_F(ResourceFolder, SkipsFoldersWithoutTheResourceList) {
    const fs::path root = dir_.path();
    fs::create_directories(root / "usr" / "share" / "tilepop");  // empty: an unfinished install
    makeResources(root / "resources");  // three folders above root/usr/games/x/tilepop's folder
    EXPECT_EQ(found(root / "usr" / "games" / "x" / "tilepop"), (root / "resources").string());
    EXPECT_EQ(found(root / "a" / "b" / "c" / "d" / "e" / "tilepop"), "none");  // too far above
    EXPECT_EQ(found(""), "none");
}

TEST_F(ResourceFolder, ASetTilepopResourcesIsUsedAsGivenAndItsCheckSaysWhatIsWrong) {
    const fs::path root = dir_.path();
    makeResources(root / "resources");
    setenv("TILEPOP_RESOURCES", (root / "nowhere").c_str(), 1);
    EXPECT_EQ(found(root / "games" / "tilepop"), (root / "nowhere").string());
    EXPECT_EQ(desktop::checkResourceFolder((root / "nowhere").string()), "it does not exist");

    std::string problem;
    unsetenv("TILEPOP_RESOURCES");
    EXPECT_FALSE(desktop::findResourceFolder(root / "a" / "b" / "c" / "d" / "e" / "tilepop", problem));
    EXPECT_NE(problem.find("no resource folder found"), std::string::npos) << problem;
    EXPECT_NE(problem.find((root / "a" / "b" / "c" / "d" / "share" / "tilepop").string()), std::string::npos)
        << problem;
}

}  // namespace
