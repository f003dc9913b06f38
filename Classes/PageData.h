// The player record: one process-wide object that every screen reads and writes directly.
//
// The stored part is a 988-byte block (little-endian, fixed offsets) kept as Base64 text under the key
// "data" of the key-value store. save() writes it on the next scheduler tick, once however many times it
// was asked in between. A stored value that is not exactly 988 bytes gives a fresh game, and nothing is
// written until the next save(). The transient fields are rebuilt at every launch. Engine thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

class PageData : public engine::Ref {
public:
    static constexpr int kStoredBlockSize = 988;
    static constexpr int kLevelCount = 150;
    using StoredBlock = std::array<std::uint8_t, kStoredBlockSize>;

    static PageData* getInstance();
    // Asks for the stored block to be written on the next scheduler tick.
    void save();
    // Writes the stored block at once, and with it a save asked for before: for the end of the program
    // (the window closing), after which no tick comes.
    void saveNow();
    // Fresh-game values for the stored block and backScene; nothing is saved.
    void reset();
    // Reads the stored block from the store; anything but exactly 988 bytes resets to a fresh game. Lives,
    // the life timer and the sign-in count out of their ranges (a damaged record) are brought into them.
    void load();
    // A lost level is left: one life less, never below 0, saved at once.
    void takeLife();

    static constexpr std::int32_t kMaxLives = 5;
    static constexpr std::int32_t kSecondsPerLife = 100;
    static constexpr std::int32_t kSignInDays = 7;

    // The stored block as laid out in the store, and back; fromStoredBlock takes exactly 988 bytes.
    StoredBlock toStoredBlock() const;
    void fromStoredBlock(const StoredBlock& block);

    // [SECTION] Transient fields
    std::int32_t movesUsed = 0;
    std::int32_t secondsUsed = 0;
    std::int32_t score = 0;
    std::string defeatReason;    // "Move", "Time" or "Bomb"
    std::int32_t afterTips = 0;  // 1 the level map, 2 the level screen
    std::array<std::uint8_t, 3> bombChosen{};
    std::array<std::int32_t, 3> bombPrice{10, 10, 10};
    std::array<std::int32_t, 5> propPrice{8, 10, 12, 14, 16};
    std::int32_t goldShown = 0;
    std::int32_t refillPrice = 20;
    std::uint8_t lifeShopReady = 1;
    std::uint8_t goldShopReady = 1;
    std::uint8_t signInReady = 1;
    std::array<std::int32_t, kLevelCount> targetScore{};
    std::string backScene;
    std::int32_t timeLimit = 0;
    std::int32_t mapArrival = -1;
    const std::int32_t arriveReplay = 1;
    const std::int32_t arriveNext = 2;
    const std::int32_t arriveBack = -1;
    const std::int32_t arriveEnd = -2;

    // [SECTION] Stored block (offsets in the block)
    std::uint8_t soundOn = 1;                              // 0
    std::uint8_t spareFlag = 1;                            // 1 (2..3 padding)
    std::int32_t currentLevel = 0;                         // 4
    std::int32_t gold = 10;                                // 8
    std::int32_t lives = 5;                                // 12
    std::int32_t diamonds = 50;                            // 16
    std::int32_t lifeTimer = 0;                            // 20
    float mapOffsetX = 0;                                  // 24
    float mapOffsetY = 0;                                  // 28
    std::int32_t signYear = 0;                             // 32
    std::int32_t signDay = 0;                              // 36
    std::int32_t signCount = 0;                            // 40
    std::array<std::int32_t, 3> bombCount{};               // 44
    std::array<std::int32_t, 5> propCount{};               // 56
    std::array<std::int32_t, kLevelCount> bestScore{};     // 76
    std::array<std::uint8_t, 5> propUnlocked{};            // 676
    std::array<std::uint8_t, kLevelCount> guidePending{};  // 681
    std::array<std::uint8_t, kLevelCount> levelOpen{};     // 831
    std::array<std::uint8_t, 7> signClaimed{};             // 981

    std::uint8_t savePending = 0;

    PageData();
    bool init() { return true; }

private:
    void writeStoredBlock();
    void clampEconomy();
};
