// The desktop settings file: written and read back, its place under XDG_CONFIG_HOME (else ~/.config),
// a broken file read leniently (each problem named with its line, the sound settings still read), and a
// failed write reported without touching the old file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../engine/temp_directory.h"
#include "DesktopSettings.h"

namespace {

using desktop::DesktopSettings;

TEST(DesktopSettings, WritesAndReadsBack) {
    TempDirectory dir;
    const auto file = dir.path() / "nested" / "settings.ini";
    std::vector<std::string> warnings;
    EXPECT_EQ(desktop::readDesktopSettings(file, warnings), DesktopSettings{});  // no file: defaults
    const DesktopSettings kept{640, 900, -20, 35, true};
    std::string error;
    ASSERT_TRUE(desktop::writeDesktopSettings(file, kept, error)) << error;
    EXPECT_EQ(desktop::readDesktopSettings(file, warnings), kept);
    EXPECT_TRUE(warnings.empty());
}

TEST(DesktopSettings, LivesUnderTheXdgConfigHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig ? oldConfig : "",
                      home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(desktop::desktopSettingsPath(), "/cfg/tilepop/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(desktop::desktopSettingsPath(), "/home/p/.config/tilepop/settings.ini");
    setenv("HOME", home.c_str(), 1);
    if (oldConfig) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(DesktopSettings, ReadsABrokenFileLeniently) {
    TempDirectory dir;
    const auto file = dir.path() / "settings.ini";
    std::ofstream(file)
        << "# comment\n[window]\nwidth = 500\nheight = 99999\nx = 12\ny=7\nfullscreen = maybe\n"
           "garbage\ncolour = blue\n[other]\nwidth = 3\n";
    std::vector<std::string> warnings;
    const DesktopSettings read = desktop::readDesktopSettings(file, warnings);
    EXPECT_EQ(read.width, 500);
    EXPECT_FALSE(read.height);
    EXPECT_EQ(read.x, 12);
    EXPECT_EQ(read.y, 7);
    EXPECT_FALSE(read.fullscreen);
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[0].find(":4: bad value for height"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find(":7: fullscreen is true or false"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find(":8: not a setting"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find(":9: unknown setting: colour"), std::string::npos) << warnings[3];
    EXPECT_NE(warnings[4].find(":10: unknown section"), std::string::npos) << warnings[4];
    EXPECT_NE(warnings[5].find(":11: setting outside [window]"), std::string::npos) << warnings[5];
}

TEST(DesktopSettings, AFailedWriteLeavesTheOldFile) {
    TempDirectory dir;
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_FALSE(
        desktop::writeDesktopSettings(blocker / "tilepop" / "settings.ini", DesktopSettings{}, error));
    EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
    // The target is a folder: the rename fails and the temporary file goes.
    std::filesystem::create_directories(dir.path() / "busy" / "settings.ini" / "inside");
    EXPECT_FALSE(
        desktop::writeDesktopSettings(dir.path() / "busy" / "settings.ini", DesktopSettings{}, error));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "busy"), {}), 1);
}

}  // namespace
