/*
 * Checks file lookup, reading, writing and directory handling of the shared FileUtils against real
 * files in a temporary tree. A name is resolved through the converter, the search paths and the
 * resource root, and the reading calls build on that result. Because the object under test
 * outlives each test, the fixture sets a root before and puts the settings back afterwards.
 * Failures are expected as empty or false results along with a message on stderr, which the tests
 * capture. One test forks a child process and kills it in the middle of writing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/services/FileUtils.h"
#include "scoped_environment.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

// Points the shared FileUtils at a temp tree and restores its defaults afterwards.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = temp_ / "res";
        fs::create_directories(root_);
        files_.setResourceRoot(root_);
    }
    // Empty values mean "use the default", not "use nothing": the root and the writable path are
    // then worked out from the environment again. A setting left behind would alter lookups in
    // later tests.
    void TearDown() override {
        files_.setResourceRoot("");
        files_.setSearchPaths({});
        files_.setFileNameConverter({});
        files_.setWritablePath("");
    }

    FileUtils& files_ = FileUtils::getInstance();
    TempDirectory temp_;
    std::string root_;
};

TEST_F(FileUtilsTest, LooksUpSearchPathsInOrderThenTheRoot) {
    const std::string outside = temp_ / "outside";
    for (const char* name : {"a.txt", "hd/a.txt", "hd/b.txt", "sub/d.txt"}) {
        writeFile(fs::path(root_) / name, name);
    }
    writeFile(fs::path(outside) / "c.txt", "c");
    files_.setSearchPaths({"hd", outside});

    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"a.txt", root_ + "/hd/a.txt"},  // first search path wins over the root
        {"b.txt", root_ + "/hd/b.txt"},
        {"c.txt", outside + "/c.txt"},         // absolute search path
        {"sub/d.txt", root_ + "/sub/d.txt"},   // the root is searched last
        {root_ + "/a.txt", root_ + "/a.txt"},  // absolute names are used as they are
        {"missing.txt", ""},
        {root_ + "/missing.txt", ""},
        {"hd", ""},  // a directory is not a file
        {"", ""},
    };
    // Both calls must agree: a file exists exactly when its lookup gives a path that is not empty.
    for (const Case& c : cases) {
        EXPECT_EQ(files_.fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files_.isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

// Search paths are stored as given and joined to the root at lookup. The first root has neither
// directory, so the lookup fails; after the root changes, the same list finds both, and "hd" wins
// because true put it in front.
TEST_F(FileUtilsTest, RelativeSearchPathsFollowTheRootAndKeepTheirOrder) {
    const std::string otherRoot = temp_ / "other";
    writeFile(fs::path(otherRoot) / "hd/a.txt", "hd");
    writeFile(fs::path(otherRoot) / "sd/a.txt", "sd");
    files_.setSearchPaths({"sd"});
    files_.addSearchPath("hd", true);
    EXPECT_EQ(files_.getSearchPaths(), (std::vector<std::string>{"hd", "sd"}));
    EXPECT_EQ(files_.fullPathForFilename("a.txt"), "");
    files_.setResourceRoot(otherRoot);
    EXPECT_EQ(files_.getResourceRoot(), otherRoot);
    EXPECT_EQ(files_.getStringFromFile("a.txt"), "hd");
}

// With the converter set, "level" is looked up as "level.gbk", while the absolute path skips it.
// Once it is removed the same name must give the plain file, so no earlier lookup may linger.
TEST_F(FileUtilsTest, ConverterRewritesRelativeNamesOnly) {
    writeFile(fs::path(root_) / "level.gbk", "converted");
    writeFile(fs::path(root_) / "level", "plain");
    files_.setFileNameConverter([](const std::string& name) { return name + ".gbk"; });
    EXPECT_EQ(files_.getStringFromFile("level"), "converted");
    EXPECT_EQ(files_.getStringFromFile(root_ + "/level"), "plain");
    files_.setFileNameConverter({});
    EXPECT_EQ(files_.getStringFromFile("level"), "plain");
}

TEST_F(FileUtilsTest, ReadsExactBytes) {
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. Eleven written characters and the literal's own closing zero make twelve.
    const std::string bytes("\0\x01\xff text\r\n\0", 12);
    writeFile(fs::path(root_) / "blob.bin", bytes);
    EXPECT_EQ(files_.getStringFromFile("blob.bin"), bytes);
    EXPECT_EQ(files_.getDataFromFile("blob.bin"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    writeFile(fs::path(root_) / "empty.txt", "");
    EXPECT_TRUE(files_.getDataFromFile("empty.txt").empty());
}

TEST_F(FileUtilsTest, MissingOrOversizedFilesReadAsEmptyWithAMessage) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(files_.getDataFromFile("nope.bin").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("engine: cannot find file 'nope.bin'"),
              std::string::npos);

    // A sparse file: huge in size, cheap on disk. It must be refused without being read.
    const fs::path huge = fs::path(root_) / "huge.bin";
    writeFile(huge, "");
    // One byte over the limit, so the refusal depends on the size check alone.
    fs::resize_file(huge, FileUtils::kMaxReadSize + 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(files_.getStringFromFile("huge.bin").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refusing to read"), std::string::npos);
}

TEST_F(FileUtilsTest, WriteReplacesAtomicallyAndLeavesNoTemporaryFile) {
    const std::string dir = temp_ / "out";
    fs::create_directories(dir);
    const std::string path = dir + "/save.txt";
    ASSERT_TRUE(files_.writeStringToFile("old contents", path));
    // The new contents are shorter than the old, so a write over the old bytes would leave a tail.
    // The listing afterwards would show any helper file left next to the target.
    ASSERT_TRUE(files_.writeDataToFile({'n', 'e', 'w', 0}, path));
    EXPECT_EQ(readFile(path), std::string("new\0", 4));
    EXPECT_EQ(files_.listFiles(dir), std::vector<std::string>{path});
}

// A writer killed at random moments leaves the old or the new file, never a short or mixed one.
// The child only writes and leaves by the kill, so no test state of the parent runs twice.
TEST_F(FileUtilsTest, KilledWriterLeavesAWholeFile) {
    const std::string path = temp_ / "save.txt";
    // Length and filler letter both depend on i, so a cut or mixed file matches no number. For i =
    // 8 the text is "8:" followed by 205000 times the letter i.
    auto contentsFor = [](int i) {
        return std::to_string(i) + ":" + std::string(200000 + i % 7 * 5000, 'a' + i % 26);
    };
    // Written before the first fork, so even a child killed before its first write leaves a whole
    // file to read.
    ASSERT_TRUE(files_.writeStringToFile(contentsFor(0), path));
    for (int round = 0; round < 10; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, which keeps the child from returning into the test framework
            // and running the rest of the tests a second time.
            for (int i = 1;; ++i) files_.writeStringToFile(contentsFor(i), path);
        }
        // The delay grows from 5 ms to 32 ms over the ten rounds, to hit different points of the
        // writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
        kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it has ended before the file is read.
        waitpid(child, nullptr, 0);
        const std::string contents = readFile(path);
        // The leading number tells which version the file claims to be, and the whole text is then
        // built again from it. An empty file reads as 0 and fails against the long text for 0.
        EXPECT_EQ(contents, contentsFor(std::atoi(contents.c_str()))) << "round " << round;
    }
}

TEST_F(FileUtilsTest, FailedWriteReportsAndLeavesTheDirectoryClean) {
    const std::string dir = temp_ / "out";
    fs::create_directories(dir + "/taken/child");  // a directory where the file should go
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files_.writeStringToFile("x", dir + "/taken"));
    EXPECT_FALSE(files_.writeStringToFile("x", dir + "/no/such/dir/file.txt"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    // Directories are listed with a trailing slash. Finding only "taken/" shows that the failed
    // writes left nothing beside it.
    EXPECT_EQ(files_.listFiles(dir), std::vector<std::string>{dir + "/taken/"});
    EXPECT_TRUE(fs::is_directory(dir + "/taken/child"));
}

TEST_F(FileUtilsTest, CreatesListsAndRemoves) {
    ASSERT_TRUE(files_.createDirectory(root_ + "/a/b/c"));
    EXPECT_TRUE(files_.createDirectory(root_ + "/a/b/c"));  // existing is fine
    EXPECT_TRUE(files_.isDirectoryExist(root_ + "/a/b"));
    EXPECT_TRUE(files_.isDirectoryExist("a/b"));  // relative: through the root
    EXPECT_FALSE(files_.isDirectoryExist("a/x"));
    writeFile(fs::path(root_) / "a/z.txt", "z");
    writeFile(fs::path(root_) / "a/m.txt", "m");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(files_.createDirectory(root_ + "/a/z.txt/sub"));  // a file is in the way
    EXPECT_FALSE(files_.removeFile(root_ + "/a/b"));               // directories are not removed
    EXPECT_NE(testing::internal::GetCapturedStderr().find("engine: "), std::string::npos);

    // The listing is sorted, though z.txt was written before m.txt, and gives full paths even for
    // a relative directory.
    EXPECT_EQ(files_.listFiles("a"),
              (std::vector<std::string>{root_ + "/a/b/", root_ + "/a/m.txt", root_ + "/a/z.txt"}));
    EXPECT_TRUE(files_.removeFile(root_ + "/a/m.txt"));
    EXPECT_FALSE(files_.removeFile(root_ + "/a/m.txt"));
    EXPECT_TRUE(files_.isDirectoryExist(root_ + "/a/b"));
    EXPECT_EQ(files_.listFiles("a").size(), 2u);
    // Captured only to keep the expected message out of the test output; its text is not checked.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(files_.listFiles("absent").empty());
    testing::internal::GetCapturedStderr();
}

TEST_F(FileUtilsTest, WritablePathComesFromOverrideThenEnvironment) {
    const std::string home = temp_ / "home";
    fs::create_directories(home);
    struct Case {
        std::optional<std::string> dataDir, dataHome;
        std::string expected;
    };
    const Case cases[] = {
        {temp_ / "data", temp_ / "xdg", temp_ / "data/"},
        {std::nullopt, temp_ / "xdg", temp_ / "xdg/tilepop/"},
        {std::nullopt, "relative/xdg", home + "/.local/share/tilepop/"},  // relative XDG_DATA_HOME is ignored
        {std::nullopt, std::nullopt, home + "/.local/share/tilepop/"},
    };
    // Points HOME into the temporary tree, so the fallback cases do not create directories in the
    // real home.
    ScopedEnvironment homeVariable("HOME", home);
    for (const Case& c : cases) {
        ScopedEnvironment dataDir("TILEPOP_DATA_DIR", c.dataDir);
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(files_.getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;  // created on first use
        // The last two cases expect the same directory, so it has to go before the next case can
        // prove that it is created anew.
        fs::remove_all(c.expected);
    }
    ScopedEnvironment dataDir("TILEPOP_DATA_DIR", temp_ / "data");
    // A path set by hand beats the environment variable, and clearing it brings the variable back
    // into force. The closing slash is added when missing.
    files_.setWritablePath(temp_ / "chosen");
    EXPECT_EQ(files_.getWritablePath(), temp_ / "chosen/");
    files_.setWritablePath("");
    EXPECT_EQ(files_.getWritablePath(), temp_ / "data/");
}

TEST_F(FileUtilsTest, DefaultRootComesFromEnvironmentElseBesideExecutableElseCurrentDirectory) {
    {
        ScopedEnvironment resources("TILEPOP_RESOURCES", temp_ / "assets");
        files_.setResourceRoot("");
        EXPECT_EQ(files_.getResourceRoot(), temp_ / "assets");
    }
    // Unsets the variable for the rest of the test, in case the surrounding environment defines
    // it.
    ScopedEnvironment resources("TILEPOP_RESOURCES", std::nullopt);
    files_.setResourceRoot("");
    // Whether this directory exists depends on where the test binary was built, so the expected
    // value is chosen at run time.
    const fs::path besideExecutable = fs::read_symlink("/proc/self/exe").parent_path() / "resources";
    EXPECT_EQ(files_.getResourceRoot(),
              fs::is_directory(besideExecutable) ? besideExecutable.string() : fs::current_path().string());
}

}  // namespace
