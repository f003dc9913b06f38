// The ad settings the heartbeat's answer sets (VV_AD_INFO) and the cross-promotions it lists
// (VVManagerInfo). The settings are stored as a 28-byte block (little-endian) under "_manager_data_" of
// the key-value store and loaded on first use; a stored block of any other length gives the defaults.
// The promotions live in memory only. Engine thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class VV_AD_INFO : public engine::Ref {
public:
    static constexpr const char* kStoreKey = "_manager_data_";
    static constexpr int kBlockSize = 28;
    using Block = std::array<std::uint8_t, kBlockSize>;

    // The process-wide settings, loaded from the store on the first call.
    static VV_AD_INFO* getInstance();

    bool serverAd = true;                                         // "server_ad"
    std::int32_t secBetweenAd = 40;                               // "sec_between_ad"
    std::int32_t chartboostPercent = 1000, chartboostEnable = 1;  // received and stored, not consulted
    std::int32_t admobPercent = 1000, admobEnable = 1;
    std::int32_t bootHappyTime = 300;  // "boothappytime": seconds without ads after the first ad slot

    void setDefaults();
    Block toBlock() const;
    void fromBlock(const Block& block);
    // Writes the block under kStoreKey and flushes the store.
    void save() const;
    // Reads the stored block; anything but exactly kBlockSize bytes gives the defaults.
    void load();
};

struct VVManagerInfo {
    std::string appid, yesbtn, nobtn, title, text, url;  // GBK
    bool shown = false;
};

// The promotions of the last answer that listed any, in its order.
std::vector<VVManagerInfo>& vv_adPromotions();
