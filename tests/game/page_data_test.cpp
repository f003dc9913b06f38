/*
 * Checks how the player's record is filled, packed, saved and read back, against a key-value store
 * in a temporary directory. The fields are packed into a block of 988 bytes with fixed offsets;
 * save() only asks for a write, and the next scheduler tick stores the block under the key "data".
 * load() accepts a value of exactly that length and otherwise starts a fresh game. The record is
 * one shared object that outlives each test, so it is loaded again from the empty directory before
 * every fixture test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../engine/temp_directory.h"
#include "Classes/PageData.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "engine/time/Scheduler.h"
#include "framework/vv.h"

namespace {

class PageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath(dir_.path().string());
        data_ = PageData::getInstance();
        // With no value in the new directory this resets the shared record to a fresh game,
        // clearing what the previous test changed.
        data_->load();
    }
    void TearDown() override {
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath("");
    }
    // Runs only the scheduler, which is where the write asked for by save() takes place.
    static void frame() { engine::Director::getInstance()->getScheduler()->update(1.0f / 60); }

    TempDirectory dir_;
    PageData* data_ = nullptr;
};

TEST_F(PageDataTest, FirstLaunchIsAFreshGame) {
    EXPECT_EQ(data_->currentLevel, 0);
    EXPECT_EQ(data_->lives, 5);
    EXPECT_EQ(data_->gold, 10);
    EXPECT_EQ(data_->diamonds, 50);
    EXPECT_EQ(data_->soundOn, 1);
    EXPECT_EQ(data_->levelOpen[0], 1);
    for (int i = 1; i < PageData::kLevelCount; ++i) EXPECT_EQ(data_->levelOpen[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(data_->backScene, "PageMap");
    // Collects the levels into one string, so a failure shows the whole list at once. The array
    // counts from 0 and levels from 1, hence the + 1.
    std::string due;
    for (int i = 0; i < PageData::kLevelCount; ++i) {
        if (data_->guidePending[static_cast<std::size_t>(i)]) due += std::to_string(i + 1) + " ";
    }
    EXPECT_EQ(due, "1 2 3 4 5 6 7 8 9 10 12 15 16 17 19 23 25 31 33 52 75 93 ");
}

TEST_F(PageDataTest, StoredBlockHasTheFixedLayout) {
    // Four different bytes make the order visible: the lowest, 0x04, must be at offset 8 and the
    // highest, 0x01, at 11.
    data_->gold = 0x01020304;
    data_->mapOffsetY = 1.5f;
    data_->bestScore[149] = -2;
    data_->signClaimed[6] = 1;
    data_->levelOpen[149] = 1;
    PageData::StoredBlock block = data_->toStoredBlock();
    EXPECT_EQ(block[0], 1);  // soundOn
    EXPECT_EQ(block[1], 1);  // spareFlag
    EXPECT_EQ(block[2], 0);
    EXPECT_EQ(block[8], 0x04);
    EXPECT_EQ(block[11], 0x01);
    float y;
    // Copied out because a byte array gives no promise of alignment for a float.
    std::memcpy(&y, &block[28], 4);
    EXPECT_EQ(y, 1.5f);
    EXPECT_EQ(block[44], 3);   // bombCount[0]
    EXPECT_EQ(block[56], 3);   // propCount[0]
    // The scores start at 76 with four bytes each, so level 150 has bytes 672 to 675. -2 is stored
    // as FE FF FF FF, and the two checks look at its first and last byte.
    EXPECT_EQ(block[76 + 149 * 4], 0xFE);
    EXPECT_EQ(block[675], 0xFF);
    // From here on there is one byte per entry: 150 guide flags from 681, 150 open flags from 831,
    // then seven sign-in flags from 981. The last of them, 987, is the last byte of the block.
    EXPECT_EQ(block[681], 1);  // guidePending of level 1
    EXPECT_EQ(block[831], 1);  // levelOpen of level 1
    EXPECT_EQ(block[980], 1);  // levelOpen of level 150
    EXPECT_EQ(block[987], 1);  // signClaimed[6]
}

TEST_F(PageDataTest, SaveWritesOnceOnTheNextTickAndReloads) {
    data_->gold = 777;
    data_->save();
    data_->save();
    data_->save();
    // The key must be absent, not merely empty, as long as no tick has passed after the three
    // calls.
    EXPECT_TRUE(engine::KeyValueStore::getInstance().find("data") == std::nullopt);
    frame();
    std::string first = engine::KeyValueStore::getInstance().getStringForKey("data");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(data_->savePending, 0);

    data_->gold = 778;
    frame();  // no save asked: nothing written
    EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("data"), first);
    data_->save();
    frame();
    EXPECT_NE(engine::KeyValueStore::getInstance().getStringForKey("data"), first);

    // A reopened store gives the saved record back.
    engine::KeyValueStore::destroyInstance();
    // Changed in memory only, so the 778 below can come from nowhere but the reopened store.
    data_->gold = 1;
    data_->load();
    EXPECT_EQ(data_->gold, 778);
}

TEST_F(PageDataTest, StoredValueOfAnyOtherLengthGivesAFreshGameAndIsKept) {
    // 987 and 989 are one byte off the accepted length. The gold of 999 set before each load shows
    // that the record is really reset.
    for (int length : {0, 1, 987, 989, 2000}) {
        std::string bytes(static_cast<std::size_t>(length), '\x07');
        vv_dataSave("data", bytes.data(), length);
        std::string stored = engine::KeyValueStore::getInstance().getStringForKey("data");
        data_->gold = 999;
        data_->load();
        EXPECT_EQ(data_->gold, 10) << length;
        EXPECT_EQ(data_->levelOpen[0], 1) << length;
        frame();
        EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("data"), stored)
            << "nothing is written before the next save";
    }
    // A block of zeros differs from a fresh game, which has 5 lives, so a load that fell back to
    // the defaults would be noticed.
    std::string exact(PageData::kStoredBlockSize, '\0');
    exact[8] = 42;  // gold
    vv_dataSave("data", exact.data(), PageData::kStoredBlockSize);
    data_->load();
    EXPECT_EQ(data_->gold, 42);
    EXPECT_EQ(data_->lives, 0) << "any 988-byte value is accepted as it is";
}

TEST(PageDataTargetScore, FollowsTheLevelGroups) {
    // The array counts from 0, hence level - 1 below. Up to level 100 the cases fit 1000 more for
    // every five levels: level 100 is in the twentieth group, 11000 + 19 * 1000 = 30000.
    PageData* data = PageData::getInstance();
    const std::pair<int, int> cases[] = {{1, 11000}, {5, 11000}, {6, 12000}, {100, 30000},
                                         {101, 31000}, {102, 33000}, {150, 33000}};
    for (auto [level, score] : cases) EXPECT_EQ(data->targetScore[static_cast<std::size_t>(level - 1)], score) << level;
}

}  // namespace
