// The ad settings' block form and storage (AdInfo.h).
#include "Classes/vvos/AdInfo.h"

#include <algorithm>

#include "engine/services/KeyValueStore.h"
#include "framework/core/DataStore.h"
#include "framework/core/IntrusivePtr.h"

namespace {

// Keeps the ad settings in one shared object and moves them to and from a fixed block of bytes in
// the store. toBlock and fromBlock must agree on the offsets, and putInt and getInt on the byte
// order: 300 at offset 24 becomes 2C 01 00 00 in hexadecimal. Changed fields reach the store only
// through save.
void putInt(VV_AD_INFO::Block& block, int at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        block[static_cast<std::size_t>(at + k)] = static_cast<std::uint8_t>(bits >> (8 * k));
}

std::int32_t getInt(const VV_AD_INFO::Block& block, int at) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= std::uint32_t{block[static_cast<std::size_t>(at + k)]} << (8 * k);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

VV_AD_INFO* VV_AD_INFO::getInstance() {
    static vvboost::intrusive_ptr<VV_AD_INFO> instance;
    if (!instance) {
        auto* info = new VV_AD_INFO;
        instance = info;
        // The smart pointer has taken its own reference, so the one from new is given back.
        // Releasing before the assignment could destroy the object.
        info->release();
        info->load();
    }
    return instance.get();
}

// These values repeat the member initialisers in the header; change both together.
void VV_AD_INFO::setDefaults() {
    serverAd = true;
    secBetweenAd = 40;
    chartboostPercent = 1000;
    chartboostEnable = 1;
    admobPercent = 1000;
    admobEnable = 1;
    bootHappyTime = 300;
}

VV_AD_INFO::Block VV_AD_INFO::toBlock() const {
    // Zero-filled, so the unused bytes 1 to 3 are written as 0. The last integer fills bytes 24 to
    // 27, which ends the block at 28.
    Block block{};
    block[0] = serverAd ? 1 : 0;
    putInt(block, 4, secBetweenAd);
    putInt(block, 8, chartboostPercent);
    putInt(block, 12, chartboostEnable);
    putInt(block, 16, admobPercent);
    putInt(block, 20, admobEnable);
    putInt(block, 24, bootHappyTime);
    return block;
}

void VV_AD_INFO::fromBlock(const Block& block) {
    serverAd = block[0] != 0;
    secBetweenAd = getInt(block, 4);
    chartboostPercent = getInt(block, 8);
    chartboostEnable = getInt(block, 12);
    admobPercent = getInt(block, 16);
    admobEnable = getInt(block, 20);
    bootHappyTime = getInt(block, 24);
}

void VV_AD_INFO::save() const {
    const Block block = toBlock();
    vv_dataSave(kStoreKey, block.data(), kBlockSize);
    engine::KeyValueStore::getInstance().flush();
}

void VV_AD_INFO::load() {
    // One byte of room beyond the block, so a longer stored value is told apart from an exact one.
    std::array<std::uint8_t, kBlockSize + 1> buffer{};
    if (vv_dataLoad(kStoreKey, buffer.data(), static_cast<int>(buffer.size())) == kBlockSize) {
        Block block{};
        std::copy_n(buffer.begin(), kBlockSize, block.begin());
        fromBlock(block);
    } else {
        // Overwrites the current fields, so a failed reload does not keep the earlier settings.
        setDefaults();
    }
}

// Callers share this one list by reference, so adding or removing entries can invalidate
// references to its elements held elsewhere.
std::vector<VVManagerInfo>& vv_adPromotions() {
    static std::vector<VVManagerInfo> promotions;
    return promotions;
}
