// libFuzzer target for the player record's stored block: what PageData::load reads from the key-value
// store under "data". The first byte picks what the rest is: 'b' the block's bytes, saved as the game
// saves them (vv_dataSave, Base64); any other byte: the stored text itself (any text, Base64 or not).
// Exactly 988 decoded bytes must load as that block (read back the same but for the two padding bytes,
// which the record does not keep, and lives, life timer and sign-in count, which load into their ranges);
// anything else must give a fresh game. Saving what was loaded and
// loading it again must give the same block. The store lives in the process's temporary folder and is
// only written at exit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/PageData.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "framework/core/Base64.h"
#include "framework/core/DataStore.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;
using Block = PageData::StoredBlock;

constexpr const char* kKey = "data";

// The block as the record keeps it: the padding after the two flags is always written as zero.
Block kept(Block block) {
    block[2] = block[3] = 0;
    return block;
}

Block freshBlock() {
    PageData::getInstance()->reset();
    return PageData::getInstance()->toStoredBlock();
}

bool inRange(std::int32_t value, std::int32_t most) {
    return value >= 0 && value <= most;
}

// The bytes that the stored text decodes to.
std::vector<char> decoded(const std::string& text) {
    std::vector<char> bytes(static_cast<std::size_t>(vv_base64_decode_len(text.c_str())));
    bytes.resize(static_cast<std::size_t>(vv_base64_decode(bytes.data(), text.c_str())));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Block fresh = [] {
        engine::FileUtils::getInstance().setWritablePath(fuzz::TempFolder::get().path().string());
        return freshBlock();
    }();
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (data[0] == 'b')
        vv_dataSave(kKey, rest.data(), static_cast<int>(rest.size()));
    else
        store.setStringForKey(kKey, rest);

    const std::string stored = store.getStringForKey(kKey);
    const std::vector<char> bytes = stored.empty() ? std::vector<char>() : decoded(stored);
    check(data[0] != 'b' || std::equal(bytes.begin(), bytes.end(), rest.begin(), rest.end()));

    PageData* record = PageData::getInstance();
    bool economyInRange = true;  // lives, life timer and sign-in count out of range are brought into it
    Block expected{};
    if (bytes.size() == static_cast<std::size_t>(PageData::kStoredBlockSize)) {
        std::copy(bytes.begin(), bytes.end(), expected.begin());
        record->fromStoredBlock(expected);
        economyInRange = inRange(record->lives, PageData::kMaxLives) &&
                         inRange(record->lifeTimer, PageData::kSecondsPerLife) &&
                         inRange(record->signCount, PageData::kSignInDays);
    }
    record->load();
    const Block loaded = record->toStoredBlock();
    if (bytes.size() == static_cast<std::size_t>(PageData::kStoredBlockSize)) {
        if (economyInRange) check(loaded == kept(expected));
        check(inRange(record->lives, PageData::kMaxLives) &&
              inRange(record->lifeTimer, PageData::kSecondsPerLife) &&
              inRange(record->signCount, PageData::kSignInDays));
    } else {
        check(loaded == fresh);
    }

    vv_dataSave(kKey, loaded.data(), static_cast<int>(loaded.size()));
    record->load();
    check(record->toStoredBlock() == loaded);
    return 0;
}
