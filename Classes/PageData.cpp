/*
 * Keeps the player record in memory and moves its stored part to and from a fixed byte block. The
 * first getInstance() call builds the object and loads it, and later calls return the same one.
 * toStoredBlock() and fromStoredBlock() mirror each other through BlockCursor and must agree on
 * every offset and type. Both save() and saveNow() end in writeStoredBlock(), with savePending
 * telling whether a scheduled write is still due.
 */
#include "Classes/PageData.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/director/Director.h"
#include "engine/services/KeyValueStore.h"
#include "engine/time/Scheduler.h"
#include "framework/vv.h"

namespace {

constexpr const char* kStoreKey = "data";
constexpr const char* kSaveKey = "__vv_data_save";

// Levels whose tutorial guide is due in a fresh game.
constexpr int kGuideLevels[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12,
                                15, 16, 17, 19, 23, 25, 31, 33, 52, 75, 93};

// Reads and writes the block's little-endian fields at fixed offsets.
class BlockCursor {
public:
    // Holds only a pointer and checks no bounds: the bytes must outlive the cursor, and offset
    // plus the size of T must stay within the block.
    explicit BlockCursor(std::uint8_t* bytes) : bytes_(bytes) {}

    template <typename T>
    void write(std::size_t offset, T value) {
        // The bytes are reversed on big-endian machines, so an int32 of 10 is stored as 0A 00 00
        // 00 everywhere. The memcpy lets a field sit at any offset, whatever its alignment.
        auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
        if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
        std::memcpy(bytes_ + offset, raw.data(), sizeof(T));
    }
    template <typename T>
    T read(std::size_t offset) const {
        std::array<std::uint8_t, sizeof(T)> raw;
        std::memcpy(raw.data(), bytes_ + offset, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
        return std::bit_cast<T>(raw);
    }
    template <typename T, std::size_t N>
    void writeArray(std::size_t offset, const std::array<T, N>& values) {
        for (std::size_t i = 0; i < N; ++i) write(offset + i * sizeof(T), values[i]);
    }
    template <typename T, std::size_t N>
    void readArray(std::size_t offset, std::array<T, N>& values) const {
        for (std::size_t i = 0; i < N; ++i) values[i] = read<T>(offset + i * sizeof(T));
    }

private:
    std::uint8_t* bytes_;
};

}  // namespace

PageData::PageData() {
    vv_randSeedNow();
    int running = 10000;
    for (int i = 0; i < kLevelCount; ++i) {
        // The target rises by 1000 every five levels: 11000 for levels 1-5, 12000 for levels 6-10,
        // up to 31000 for level 101 (i = 100). From level 102 on the next line holds it at 33000,
        // overriding the further steps.
        if (i % 5 == 0) running += 1000;
        if (i > 100) running = 33000;
        targetScore[static_cast<std::size_t>(i)] = running;
    }
    mapArrival = arriveBack;
}

PageData* PageData::getInstance() {
    static vvboost::intrusive_ptr<PageData> instance;
    if (!instance) {
        auto* created = new PageData;
        instance = created;
        created->release();  // the static pointer holds the only reference
        created->savePending = 0;
        created->load();
    }
    return instance.get();
}

void PageData::load() {
    // One byte of room beyond the block, so a longer value is told apart from an exact one.
    std::array<std::uint8_t, kStoredBlockSize + 1> buffer{};
    if (vv_dataLoad(kStoreKey, buffer.data(), kStoredBlockSize) == kStoredBlockSize) {
        StoredBlock block;
        std::copy_n(buffer.begin(), kStoredBlockSize, block.begin());
        fromStoredBlock(block);
        clampEconomy();
    } else {
        reset();
    }
}

void PageData::clampEconomy() {
    lives = std::clamp(lives, 0, kMaxLives);
    // A timer of 250 becomes 100, which counts as full, so the top bar's next tick pays out a life
    // if one is missing.
    lifeTimer = std::clamp(lifeTimer, 0, kSecondsPerLife);
    signCount = std::clamp(signCount, 0, kSignInDays);
}

void PageData::takeLife() {
    lives = std::clamp(lives - 1, 0, kMaxLives);
    saveNow();
}

void PageData::reset() {
    // An all-zero block clears every stored field first, so those not set below, such as
    // currentLevel, the map offsets and the sign-in date, end at 0. Transient fields other than
    // backScene keep their values.
    fromStoredBlock(StoredBlock{});
    spareFlag = 1;
    soundOn = 1;
    signClaimed.fill(0);
    gold = 10;
    diamonds = 50;
    lives = 5;
    backScene = "PageMap";
    bombCount.fill(3);
    propCount.fill(3);
    propUnlocked.fill(0);
    guidePending.fill(0);
    // The arrays are indexed from 0, so level 12 sets entry 11.
    for (int level : kGuideLevels) guidePending[static_cast<std::size_t>(level - 1)] = 1;
    bestScore.fill(0);
    levelOpen.fill(0);
    levelOpen[0] = 1;
}

void PageData::save() {
    if (savePending) return;
    savePending = 1;
    // The block is built when the tick runs, not now, so changes made after this call but before
    // the tick are saved too.
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { writeStoredBlock(); }, this, 0,
                                                              0, 0, false, kSaveKey);
}

void PageData::saveNow() {
    // Removes the waiting tick, which would otherwise write the block a second time.
    if (savePending) engine::Director::getInstance()->getScheduler()->unschedule(kSaveKey, this);
    writeStoredBlock();
}

void PageData::writeStoredBlock() {
    StoredBlock block = toStoredBlock();
    vv_dataSave(kStoreKey, block.data(), kStoredBlockSize);
    engine::KeyValueStore::getInstance().flush();
    // Cleared after either kind of write; while it stays set, save() returns without scheduling
    // anything.
    savePending = 0;
}

PageData::StoredBlock PageData::toStoredBlock() const {
    // Starting from zeros gives the unused bytes 2 and 3 a fixed value.
    StoredBlock block{};
    BlockCursor out(block.data());
    out.write(0, soundOn);
    out.write(1, spareFlag);
    out.write(4, currentLevel);
    out.write(8, gold);
    out.write(12, lives);
    out.write(16, diamonds);
    out.write(20, lifeTimer);
    out.write(24, mapOffsetX);
    out.write(28, mapOffsetY);
    out.write(32, signYear);
    out.write(36, signDay);
    out.write(40, signCount);
    out.writeArray(44, bombCount);
    out.writeArray(56, propCount);
    // 150 scores of 4 bytes take 600 bytes, so the next field starts at 76 + 600 = 676. Changing
    // an array's length moves every offset after it and the block size, here and in
    // fromStoredBlock().
    out.writeArray(76, bestScore);
    out.writeArray(676, propUnlocked);
    out.writeArray(681, guidePending);
    out.writeArray(831, levelOpen);
    out.writeArray(981, signClaimed);
    return block;
}

void PageData::fromStoredBlock(const StoredBlock& block) {
    // BlockCursor takes a pointer to writable bytes, so the const block is copied first.
    StoredBlock copy = block;
    const BlockCursor in(copy.data());
    soundOn = in.read<std::uint8_t>(0);
    spareFlag = in.read<std::uint8_t>(1);
    currentLevel = in.read<std::int32_t>(4);
    gold = in.read<std::int32_t>(8);
    // Values are taken as they stand; load() brings the lives, timer and sign-in count into range
    // afterwards.
    lives = in.read<std::int32_t>(12);
    diamonds = in.read<std::int32_t>(16);
    lifeTimer = in.read<std::int32_t>(20);
    mapOffsetX = in.read<float>(24);
    mapOffsetY = in.read<float>(28);
    signYear = in.read<std::int32_t>(32);
    signDay = in.read<std::int32_t>(36);
    signCount = in.read<std::int32_t>(40);
    in.readArray(44, bombCount);
    in.readArray(56, propCount);
    in.readArray(76, bestScore);
    in.readArray(676, propUnlocked);
    in.readArray(681, guidePending);
    in.readArray(831, levelOpen);
    in.readArray(981, signClaimed);
}
