// The SQLite key-value store: values that survive reopening, text read as numbers, damaged files moved
// aside to backups that never overwrite each other, failed flushes, and writers killed mid-flush.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

class KeyValueStoreTest : public testing::Test {
protected:
    // A real store of 200 values whose pages after the first are overwritten with noise.
    void writeDamagedStore() {
        {
            KeyValueStore store(path_);
            for (int i = 0; i < 200; ++i)
                store.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        }
        std::string bytes = readFile(path_);
        for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        writeFile(path_, bytes);
    }

    TempDirectory temp_;
    const std::string path_ = temp_ / "store.sqlite";
};

// The backup path a store open logged ("moved to '<path>'"), or "" when it logged none.
std::string loggedBackup(const std::string& log) {
    const std::string marker = "moved to '";
    const std::size_t start = log.find(marker);
    if (start == std::string::npos) return {};
    const std::size_t end = log.find('\'', start + marker.size());
    return end == std::string::npos ? std::string()
                                    : log.substr(start + marker.size(), end - start - marker.size());
}

TEST_F(KeyValueStoreTest, ValuesAndDeletionsSurviveReopen) {
    const std::string withNul("a\0b", 3);
    {
        KeyValueStore store(path_);
        store.setStringForKey("name", "消除星星");
        store.setStringForKey("nul", withNul);
        store.setStringForKey("gone", "soon");
        ASSERT_TRUE(store.flush());
        store.setIntegerForKey("level", INT_MIN);
        store.setFloatForKey("volume", 0.1f);
        store.setBoolForKey("sound", true);
        store.deleteValueForKey("gone");
        EXPECT_EQ(store.getIntegerForKey("level"), INT_MIN);  // visible before any flush
        EXPECT_FALSE(store.find("gone"));
    }  // the destructor flushes
    KeyValueStore store(path_);
    EXPECT_EQ(store.getStringForKey("name"), "消除星星");
    EXPECT_EQ(store.getStringForKey("nul"), withNul);
    EXPECT_EQ(store.getIntegerForKey("level"), INT_MIN);
    EXPECT_EQ(store.getFloatForKey("volume"), 0.1f);  // exactly: stored as the shortest text that reads back
    EXPECT_EQ(store.getStringForKey("sound"), "true");
    EXPECT_EQ(store.find("gone"), std::nullopt);
}

TEST_F(KeyValueStoreTest, MissingKeysYieldTheDefaults) {
    KeyValueStore store(path_);
    EXPECT_EQ(store.getStringForKey("x"), "");
    EXPECT_EQ(store.getStringForKey("x", "fallback"), "fallback");
    EXPECT_EQ(store.getIntegerForKey("x"), 0);
    EXPECT_EQ(store.getIntegerForKey("x", 7), 7);
    EXPECT_EQ(store.getFloatForKey("x", 2.5f), 2.5f);
    EXPECT_FALSE(store.getBoolForKey("x"));
    EXPECT_TRUE(store.getBoolForKey("x", true));
    EXPECT_EQ(store.find("x"), std::nullopt);
}

TEST_F(KeyValueStoreTest, StoredTextReadsAsNumbersOnlyWhenItReadsWhole) {
    struct Case {
        const char* text;
        std::optional<int> integer;
        std::optional<float> real;
        std::optional<bool> flag;  // nullopt: the default comes back
    };
    const Case cases[] = {
        {"42", 42, 42.0f, std::nullopt},
        {"-7", -7, -7.0f, std::nullopt},
        {"1", 1, 1.0f, true},
        {"0", 0, 0.0f, false},
        {"true", std::nullopt, std::nullopt, true},
        {"false", std::nullopt, std::nullopt, false},
        {"2.5", std::nullopt, 2.5f, std::nullopt},
        {"99999999999", std::nullopt, 99999999999.0f, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt, std::nullopt},
        {"TRUE", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    {
        KeyValueStore store(path_);
        for (const Case& c : cases) store.setStringForKey(c.text, c.text);
    }
    KeyValueStore store(path_);
    for (const Case& c : cases) {
        EXPECT_EQ(store.getIntegerForKey(c.text, -99), c.integer.value_or(-99)) << '"' << c.text << '"';
        EXPECT_EQ(store.getFloatForKey(c.text, -0.5f), c.real.value_or(-0.5f)) << '"' << c.text << '"';
        EXPECT_EQ(store.getBoolForKey(c.text, false), c.flag.value_or(false)) << '"' << c.text << '"';
        EXPECT_EQ(store.getBoolForKey(c.text, true), c.flag.value_or(true)) << '"' << c.text << '"';
    }
}

// Five ways a file can fail to be a store: not SQLite at all, SQLite with damaged pages, SQLite whose
// table is not ours, SQLite whose header names a schema format this SQLite does not read, and a key
// index out of step with the table, which SQLite's quick check does not see (the last two would have the
// store refuse every save). Each is kept aside byte for byte and a working empty store takes its place.
TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndAnEmptyStoreStarts) {
    auto foreignTable = [this] {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE data(id INTEGER, blob BLOB); INSERT INTO data VALUES(1, x'00')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto unsupportedFormat = [this] {
        KeyValueStore(path_).setStringForKey("key1", "v");
        std::string bytes = readFile(path_);
        bytes[47] = 9;  // the big-endian schema format number at offset 44; 1 to 4 exist
        writeFile(path_, bytes);
    };
    auto indexOutOfStep = [this] {
        {
            KeyValueStore store(path_);
            for (int i = 0; i < 10; ++i) store.setStringForKey("key" + std::to_string(i), "v");
        }
        // The key index's record of "key5": header (3 bytes: text of 4, 8-bit integer), key, row id.
        std::string bytes = readFile(path_);
        const std::size_t record = bytes.find(std::string("\x03\x15\x01key5", 7));
        ASSERT_NE(record, std::string::npos);
        bytes[record + 7] = 0x7F;  // a row that does not exist
        writeFile(path_, bytes);
    };
    const std::function<void()> makeBadFiles[] = {
        [this] { writeFile(path_, "this is not a database, it is a note\n" + std::string(5000, 'x')); },
        [this] { writeDamagedStore(); },
        foreignTable,
        unsupportedFormat,
        indexOutOfStep,
    };
    for (const auto& makeBadFile : makeBadFiles) {
        fs::remove(path_);
        fs::remove(path_ + ".corrupt");
        makeBadFile();
        const std::string original = readFile(path_);
        testing::internal::CaptureStderr();
        {
            KeyValueStore store(path_);
            EXPECT_EQ(store.find("key1"), std::nullopt);
            store.setStringForKey("fresh", "start");
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("engine: store '" + path_ + "' is unreadable"), std::string::npos) << log;
        EXPECT_NE(log.find("moved to '" + path_ + ".corrupt'"), std::string::npos) << log;
        EXPECT_EQ(readFile(path_ + ".corrupt"), original);
        EXPECT_EQ(KeyValueStore(path_).getStringForKey("fresh"), "start");
    }
}

// Damage that comes back (a failing card, a crash in a loop) must not cost the first damaged file: each
// corruption gets a backup of its own, and the log says which one.
TEST_F(KeyValueStoreTest, EachCorruptionKeepsItsOwnBackup) {
    const std::function<void()> corruptions[] = {
        [this] { writeDamagedStore(); },
        [this] { writeFile(path_, "second damage: a note where the store was\n" + std::string(5000, 'y')); },
        [this] { writeDamagedStore(); },
    };
    std::vector<std::string> originals, backups;
    for (const auto& corrupt : corruptions) {
        fs::remove(path_);
        corrupt();
        originals.push_back(readFile(path_));
        testing::internal::CaptureStderr();
        KeyValueStore(path_).setStringForKey("fresh", "start");
        const std::string log = testing::internal::GetCapturedStderr();
        backups.push_back(loggedBackup(log));
        EXPECT_TRUE(fs::is_regular_file(backups.back())) << log;
    }
    EXPECT_EQ(backups,
              (std::vector<std::string>{path_ + ".corrupt", path_ + ".corrupt-2", path_ + ".corrupt-3"}));
    for (std::size_t i = 0; i < backups.size(); ++i)
        EXPECT_EQ(readFile(backups[i]), originals[i]) << backups[i];
    EXPECT_EQ(KeyValueStore(path_).getStringForKey("fresh"), "start");
}

// A backup name is taken when a journal of that name is left there, so a stale journal is never paired
// with another store's backup.
TEST_F(KeyValueStoreTest, BackupNamesSkipLeftoverJournals) {
    writeFile(path_ + ".corrupt-journal", "journal of an older backup");
    writeFile(path_, "not a database" + std::string(5000, 'z'));
    testing::internal::CaptureStderr();
    KeyValueStore{path_};
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loggedBackup(log), path_ + ".corrupt-2") << log;
    EXPECT_EQ(readFile(path_ + ".corrupt-journal"), "journal of an older backup");
}

// A header whose write version is above 2 makes SQLite open the file read-only: every row reads, no
// save would ever succeed. The file is kept aside and its values carry over into a new store.
TEST_F(KeyValueStoreTest, StoreThatReadsButCannotBeWrittenMovesAsideAndKeepsItsValues) {
    {
        KeyValueStore store(path_);
        store.setStringForKey("data", "progress");
        store.setStringForKey("sound", "1");
    }
    std::string bytes = readFile(path_);
    bytes[18] = 3;  // the file format write version
    writeFile(path_, bytes);
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(path_);
        EXPECT_EQ(store.getStringForKey("data"), "progress");
        store.setStringForKey("sound", "0");
        EXPECT_TRUE(store.flush());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("store '" + path_ + "' is not writable"), std::string::npos) << log;
    EXPECT_EQ(readFile(path_ + ".corrupt"), bytes);
    KeyValueStore again(path_);
    EXPECT_EQ(again.getStringForKey("data"), "progress");
    EXPECT_EQ(again.getStringForKey("sound"), "0");
}

// The same header on a database without our table (found by the fuzzer): making the table is a write
// SQLite refuses, so the store could never save. The file is moved aside and a new store starts.
TEST_F(KeyValueStoreTest, ReadOnlyDatabaseWithoutOurTableMovesAsideAndANewStoreSaves) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string bytes = readFile(path_);
    bytes[18] = 3;  // the file format write version
    writeFile(path_, bytes);
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(path_);
        store.setStringForKey("data", "progress");
        EXPECT_TRUE(store.flush());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(path_ + ".corrupt"), bytes);
    KeyValueStore again(path_);
    EXPECT_EQ(again.getStringForKey("data"), "progress");
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsChangesForTheNextOne) {
    KeyValueStore store(path_);
    store.setStringForKey("k", "v");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("changes kept for the next flush"),
              std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store.getStringForKey("k"), "v");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(path_).getStringForKey("k"), "v");
}

TEST_F(KeyValueStoreTest, SharedInstanceLivesInTheWritableDirectory) {
    engine::FileUtils::getInstance().setWritablePath(temp_ / "data");
    KeyValueStore::getInstance().setStringForKey("best", "1200");
    EXPECT_EQ(KeyValueStore::getInstance().path(), temp_ / "data/UserDefault.sqlite");
    KeyValueStore::destroyInstance();
    EXPECT_EQ(KeyValueStore::getInstance().getIntegerForKey("best"), 1200);
    KeyValueStore::destroyInstance();
    engine::FileUtils::getInstance().setWritablePath("");
}

// ---- Killing a writer -------------------------------------------------------------------------------
// The child process touches only the store and leaves with _exit, so no test state or sanitizer
// bookkeeping of the parent runs twice.

void killAndReap(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
}

TEST_F(KeyValueStoreTest, KillLosesUnflushedChangesOnly) {
    {
        KeyValueStore store(path_);
        store.setStringForKey("a", "0");
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new KeyValueStore(path_);  // never destroyed: the kill is the end
        store->setStringForKey("a", "1");
        if (!store->flush()) _exit(2);
        store->setStringForKey("a", "2");
        store->setStringForKey("b", "unsaved");
        if (write(ready[1], "r", 1) != 1) _exit(3);
        for (;;) pause();
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    close(ready[1]);
    killAndReap(child);
    KeyValueStore store(path_);
    EXPECT_EQ(store.getStringForKey("a"), "1");
    EXPECT_EQ(store.find("b"), std::nullopt);
}

// "v<i>:" then a body whose length and letters depend on i, so a torn or mixed value cannot pass.
std::string valueFor(long i) {
    std::string value = "v" + std::to_string(i) + ":";
    const long length = 20000 + (i * 7919) % 100000;
    for (long j = 0; j < length; ++j) value += static_cast<char>('a' + (i * 31 + j * 17) % 26);
    return value;
}

// The i a stored value was made from, or -1 for none; fails the test for a value valueFor cannot make.
long indexOf(const std::optional<std::string>& value) {
    if (!value) return -1;
    const std::size_t colon = value->find(':');
    EXPECT_TRUE(value->starts_with('v') && colon != std::string::npos) << value->substr(0, 40);
    const long i = std::strtol(value->c_str() + 1, nullptr, 10);
    EXPECT_TRUE(*value == valueFor(i)) << "torn value for i=" << i << ", " << value->size() << " bytes";
    return i;
}

TEST_F(KeyValueStoreTest, KillDuringFlushesNeverTearsOrRewindsAValue) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(2, 60);
    long last = -1;
    for (int round = 0; round < 30; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new KeyValueStore(path_);  // never destroyed: the kill is the end
            for (long i = indexOf(store->find("k")) + 1;; ++i) {
                store->setStringForKey("k", valueFor(i));
                if (!store->flush()) _exit(2);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        killAndReap(child);
        const long now = indexOf(KeyValueStore(path_).find("k"));
        EXPECT_GE(now, last) << "round " << round;
        last = now;
        ASSERT_FALSE(fs::exists(path_ + ".corrupt")) << "round " << round;
    }
    RecordProperty("lastIndex", std::to_string(last));
    EXPECT_GT(last, 0) << "the writer never finished two flushes; the test proved nothing";
}

}  // namespace
