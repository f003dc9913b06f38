// libFuzzer target for opening the key-value store: the input is the store's file as found on disk
// (an SQLite database of ours, another database, a damaged one, or no database at all). SQLite itself is
// the system's library and not instrumented, so the fuzzer sees the branches of our open: the integrity
// check, reading the rows, and moving a file it cannot use aside. Whatever the file, the store must open
// with its rows or start empty with the file moved aside, and must then save: a value set and flushed
// reads back from a second open, next to every row the first open read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/services/KeyValueStore.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

constexpr std::string_view kKey = "fuzz-probe";
constexpr std::string_view kValue = "saved";

// Removes the store and everything beside it that an earlier input left (journal, moved-aside copies).
void removeStoreFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix :
         {"", "-journal", "-wal", "-shm", ".corrupt", ".corrupt-journal", ".corrupt-wal", ".corrupt-shm"})
        std::filesystem::remove(path + suffix, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::TempFolder::get() / "store.sqlite";
    removeStoreFiles(path);
    fuzz::TempFolder::get().write("store.sqlite",
                                  std::string_view(reinterpret_cast<const char*>(data), size));

    std::map<std::string, std::optional<std::string>> rows;  // what the first open read of some keys
    {
        engine::KeyValueStore store(path);
        for (const char* key : {"data", "_manager_data_", "a", ""}) rows[key] = store.find(key);
        store.setStringForKey(kKey, kValue);
        check(store.flush());
    }
    {
        engine::KeyValueStore again(path);
        check(again.find(kKey) == std::string(kValue));
        for (const auto& [key, value] : rows) check(again.find(key) == value);
    }
    removeStoreFiles(path);
    return 0;
}
