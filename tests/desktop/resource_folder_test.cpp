// Finding the resource folder from the program's own place: an installed layout (games/tilepop beside
// share/tilepop) first, then $TILEPOP_RESOURCES, then a build's "resources" up to three folders above the
// program; a folder without vvfiles.dat never counts.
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
        return desktop::findResourceFolder(program).value_or("none");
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
    setenv("TILEPOP_RESOURCES", (root / "nowhere").c_str(), 1);
    testing::internal::CaptureStderr();
    makeResources(root / "resources");  // three folders above root/usr/games/x/tilepop's folder
    EXPECT_EQ(found(root / "usr" / "games" / "x" / "tilepop"), (root / "resources").string());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("holds no vvfiles.dat"), std::string::npos);
    EXPECT_EQ(found(root / "a" / "b" / "c" / "d" / "e" / "tilepop"), "none");  // too far above
    EXPECT_EQ(found(""), "none");
}

}  // namespace
