// vv_dataSave / vv_dataLoad on the engine's real SQLite key-value store, in a fresh writable folder per
// test: the Base64 text stored, the capacity rules, persistence, and a 988-byte record (the player
// record's size) that stays whole when the writing process is killed in the middle of a stream of saves.
#include "framework/core/DataStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../engine/temp_directory.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

constexpr int kRecordSize = 988;

class DataStoreTest : public testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath(temp_.path().string());
    }
    void TearDown() override { KeyValueStore::destroyInstance(); }

    // Closes and reopens the shared store, so reads come from the file.
    static void reopen() { KeyValueStore::destroyInstance(); }

    TempDirectory temp_;
};

// A record whose every byte depends on i, with i in its first four bytes.
std::vector<unsigned char> recordFor(std::uint32_t i) {
    std::vector<unsigned char> record(kRecordSize);
    std::memcpy(record.data(), &i, sizeof i);
    for (std::size_t j = sizeof i; j < record.size(); ++j) {
        record[j] = static_cast<unsigned char>((i * 131 + j * 29 + (i >> 8)) & 0xFF);
    }
    return record;
}

TEST_F(DataStoreTest, StoresPlainBase64Text) {
    vv_dataSave("k", "abc", 3);
    EXPECT_EQ(KeyValueStore::getInstance().getStringForKey("k"), "YWJj");
    const auto record = recordFor(7);
    vv_dataSave("data", record.data(), kRecordSize);
    const std::string text = KeyValueStore::getInstance().getStringForKey("data");
    EXPECT_EQ(text.size(), (kRecordSize + 2) / 3 * 4u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    vv_dataSave("k", "abc", 0);
    EXPECT_EQ(KeyValueStore::getInstance().find("k"), std::optional<std::string>(""));
}

TEST_F(DataStoreTest, RecordRoundTripsThroughTheFile) {
    const auto record = recordFor(42);
    vv_dataSave("data", record.data(), kRecordSize);
    ASSERT_TRUE(KeyValueStore::getInstance().flush());
    reopen();
    std::vector<unsigned char> buffer(kRecordSize, 0xEE);
    EXPECT_EQ(vv_dataLoad("data", buffer.data(), kRecordSize), kRecordSize);
    EXPECT_EQ(buffer, record);
}

TEST_F(DataStoreTest, CapacityRules) {
    const auto record = recordFor(3);
    vv_dataSave("data", record.data(), kRecordSize);

    std::vector<unsigned char> small(100, 0xEE);
    EXPECT_EQ(vv_dataLoad("data", small.data(), 100), 0);
    EXPECT_EQ(small, std::vector<unsigned char>(100, 0xEE));  // left alone

    std::vector<unsigned char> roomy(kRecordSize + 2, 0xEE);
    EXPECT_EQ(vv_dataLoad("data", roomy.data(), kRecordSize + 2), kRecordSize);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), roomy.begin()));
    EXPECT_EQ(roomy[kRecordSize], 0);  // a terminator when there is room
    EXPECT_EQ(roomy[kRecordSize + 1], 0xEE);
}

TEST_F(DataStoreTest, NothingStoredGivesZero) {
    unsigned char buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(vv_dataLoad("missing", buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 9);
    vv_dataSave("empty", buffer, 0);
    buffer[0] = 9;
    EXPECT_EQ(vv_dataLoad("empty", buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(vv_dataLoad("missing", buffer, 0), 0);  // no room: nothing written
    EXPECT_EQ(vv_dataLoad(nullptr, buffer, 4), 0);
}

TEST_F(DataStoreTest, GarbledTextDecodesItsValidPrefixOnly) {
    KeyValueStore::getInstance().setStringForKey("data", "YWJj!garbage");
    unsigned char buffer[kRecordSize];
    EXPECT_EQ(vv_dataLoad("data", buffer, kRecordSize), 3);
    EXPECT_EQ(std::memcmp(buffer, "abc", 4), 0);
    KeyValueStore::getInstance().setStringForKey("data", "%%%%");
    EXPECT_EQ(vv_dataLoad("data", buffer, kRecordSize), 0);
}

// The writer saves and flushes records 0, 1, 2 ... and publishes the index of each flushed one in
// shared memory; it is killed at a random moment. The record read back afterwards must be whole and
// be the last flushed one or the one after it (flushed but not yet published).
TEST_F(DataStoreTest, RecordSurvivesAKilledStreamOfSaves) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(5, 60);
    void* shared =
        mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* flushed = new (shared) std::atomic<long>(-1);
    long next = 0;
    for (int round = 0; round < 12; ++round) {
        KeyValueStore::destroyInstance();  // no open connection crosses the fork
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (long i = next;; ++i) {
                const auto record = recordFor(static_cast<std::uint32_t>(i));
                vv_dataSave("data", record.data(), kRecordSize);
                if (!KeyValueStore::getInstance().flush()) _exit(2);
                flushed->store(i);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        const long published = flushed->load();
        std::vector<unsigned char> buffer(kRecordSize);
        const int length = vv_dataLoad("data", buffer.data(), kRecordSize);
        if (published < 0) {
            EXPECT_TRUE(length == 0 || length == kRecordSize);
            if (length == 0) continue;
        }
        ASSERT_EQ(length, kRecordSize) << "round " << round;
        std::uint32_t index = 0;
        std::memcpy(&index, buffer.data(), sizeof index);
        EXPECT_TRUE(buffer == recordFor(index)) << "torn record, round " << round;
        EXPECT_GE(static_cast<long>(index), published) << "round " << round;
        EXPECT_LE(static_cast<long>(index), published + 1) << "round " << round;
        flushed->store(static_cast<long>(index));  // what the next round starts from is on disk
        next = static_cast<long>(index) + 1;
    }
    RecordProperty("lastFlushedIndex", std::to_string(flushed->load()));
    EXPECT_GT(flushed->load(), 0) << "the writer never finished two saves; the test proved nothing";
    munmap(shared, sizeof(std::atomic<long>));
}

}  // namespace
