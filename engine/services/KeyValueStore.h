// A persistent store of string values by key, backed by one SQLite file.
//
// Setters change an in-memory table; flush() writes every change since the last flush in one SQLite
// transaction, so a crash at any point leaves the file holding either all of the last flushed state or
// all of the one before it, never a torn value. Numbers and booleans are stored as text. The shared
// instance lives in the writable directory (FileUtils) as "UserDefault.sqlite"; tests open their own.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    // Opens (creating if needed) the store at path. A file that is not a readable store is moved aside
    // to path + ".corrupt" (or ".corrupt-2", ".corrupt-3" ... when earlier backups are there; none is
    // overwritten), the log names the backup, and an empty store starts in its place. A store that reads
    // but cannot be written is moved aside the same way, and its values go to the new store.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();  // flushes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    static KeyValueStore& getInstance();
    // Closes the shared instance (flushing it) so the next getInstance() reopens it; for tests and end.
    static void destroyInstance();

    std::string getStringForKey(std::string_view key, std::string_view defaultValue = {}) const;
    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    float getFloatForKey(std::string_view key, float defaultValue = 0) const;
    std::optional<std::string> find(std::string_view key) const;

    void setStringForKey(std::string_view key, std::string_view value);
    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void deleteValueForKey(std::string_view key);

    // Writes pending changes atomically; returns false (and keeps them pending) when the write fails.
    bool flush();
    const std::string& path() const { return path_; }

private:
    struct Database;
    std::string path_;
    std::unique_ptr<Database> database_;
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;  // nullopt = delete
};

}  // namespace engine
