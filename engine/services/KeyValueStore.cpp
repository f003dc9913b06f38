// KeyValueStore on SQLite. Journal choice: rollback journal (journal_mode=DELETE) with synchronous=FULL.
// Each flush is one transaction whose journal is synced before the file changes, so a process kill or a
// power cut at any point rolls back to the last committed state on the next open. WAL would be faster,
// but the store is written rarely and small, and DELETE keeps the store a single file at rest (no -wal
// and -shm beside it), which makes moving a corrupt file aside and copying a save file safe and simple.
#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 250;  // another connection holding the file is unusual; do not stall long

// ReadOnly: the rows were read, but SQLite will not write the file (its header asks for a newer
// writer, or the file is write-protected), so no save would ever succeed.
enum class OpenStatus { Open, ReadOnly, Corrupt, Failed };

template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
    Number number{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// The shared instance is a plain pointer ended by an atexit handler, so the final flush happens at a
// known moment (before the file utilities and the C library go away), not in static destruction order.
KeyValueStore* sharedStore = nullptr;

}  // namespace

struct KeyValueStore::Database {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close_v2(handle);
    }

    std::string lastError() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

    // Damage (or a file that is not a store of ours) versus trouble that leaves the file as it is.
    // schemaStep: the failed statement is one of ours that only the file's contents can make fail.
    static OpenStatus classify(int rc, bool schemaStep) {
        int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenStatus::Corrupt;
        // A file SQLite may only read (a newer write format) that has no table of ours yet: nothing of
        // ours to keep, and nothing can be saved into it.
        if (schemaStep && (primary == SQLITE_ERROR || primary == SQLITE_READONLY)) return OpenStatus::Corrupt;
        return OpenStatus::Failed;
    }

    // The full check, not the quick one: a key index out of step with its table passes the quick check
    // and then fails (or duplicates rows) on every write. The store is a few pages, so it is cheap.
    bool integrityCheckPasses() {
        sqlite3_stmt* check = nullptr;
        bool passes = false;
        if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            passes = verdict && std::string_view(verdict) == "ok";
        }
        sqlite3_finalize(check);
        return passes;
    }

    // Opens the file, makes sure the table exists and passes a check, and reads every row into values
    // (left untouched unless the whole open succeeds or gives ReadOnly).
    OpenStatus open(const std::string& path, std::map<std::string, std::string, std::less<>>& values,
                    std::string& why) {
        std::map<std::string, std::string, std::less<>> rows;
        int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = lastError();
            return classify(rc, false);
        }
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        rc = sqlite3_exec(handle, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr,
                          nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(handle, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)",
                              nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            // These statements are fixed and valid, so a plain error here comes from the file (a schema
            // format this SQLite cannot read, "data" taken by an index): it is not a store to keep using.
            why = lastError();
            return classify(rc, true);
        }
        if (!integrityCheckPasses()) {
            why = "integrity check failed";
            return OpenStatus::Corrupt;
        }
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM data", -1, &select, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(select);
            if (rc != SQLITE_ROW) break;
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            if (!key || !value) continue;  // a NULL written by another tool reads as a missing key
            rows.insert_or_assign(std::string(key, sqlite3_column_bytes(select, 0)),
                                  std::string(value, sqlite3_column_bytes(select, 1)));
        }
        sqlite3_finalize(select);
        if (rc == SQLITE_DONE) {
            rc = sqlite3_prepare_v2(handle,
                                    "INSERT INTO data(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, &upsert, nullptr);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(handle, "DELETE FROM data WHERE key = ?1", -1, &remove, nullptr);
        if (rc != SQLITE_OK) {
            why = lastError();
            return classify(rc, true);
        }
        values = std::move(rows);
        if (sqlite3_db_readonly(handle, "main") == 1) {
            why = "SQLite opened it read-only";
            return OpenStatus::ReadOnly;
        }
        return OpenStatus::Open;
    }
};

namespace {

constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};
constexpr int kMaxBackups = 1000;  // a player with this many damaged stores has a disk to replace

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) || error;  // an unreadable entry counts as taken
}

// The first of path + ".corrupt", ".corrupt-2", ".corrupt-3" ... that is free together with its journal
// names, so every earlier backup is kept; nothing when all are taken.
std::optional<std::string> freeBackupName(const std::string& path) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        std::string name = path + ".corrupt" + (n == 1 ? std::string() : "-" + std::to_string(n));
        bool taken = exists(name);
        for (const char* suffix : kJournalSuffixes) taken = taken || exists(name + suffix);
        if (!taken) return name;
    }
    return std::nullopt;
}

// Moves the file and any journal beside it to a free backup name, keeping them for inspection; returns
// that name, or nothing when the file stays where it is.
std::optional<std::string> moveAside(const std::string& path) {
    std::optional<std::string> backup = freeBackupName(path);
    if (!backup) return std::nullopt;
    for (const char* suffix : kJournalSuffixes) {
        std::rename((path + suffix).c_str(), (*backup + suffix).c_str());  // usually absent
    }
    if (std::rename(path.c_str(), backup->c_str()) != 0) return std::nullopt;
    return backup;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    std::string why;
    auto database = std::make_unique<Database>();
    OpenStatus status = database->open(path_, values_, why);
    if (status == OpenStatus::Corrupt || status == OpenStatus::ReadOnly) {
        const bool readable = status == OpenStatus::ReadOnly;  // values_ holds its rows
        const char* state = readable ? "not writable" : "unreadable";
        database.reset();
        std::optional<std::string> backup = moveAside(path_);
        if (!backup) {
            logMessage("store '%s' is %s (%s) and cannot be moved aside; not using it", path_.c_str(), state,
                       why.c_str());
            return;
        }
        logMessage("store '%s' is %s (%s); moved to '%s', %s", path_.c_str(), state, why.c_str(),
                   backup->c_str(), readable ? "its values go to a new store" : "starting empty");
        database = std::make_unique<Database>();
        std::map<std::string, std::string, std::less<>> rows;  // none: the file was just moved away
        status = database->open(path_, rows, why);
        // The next flush writes what the old file held into the new one.
        for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
    }
    if (status != OpenStatus::Open) {
        logMessage("cannot open store '%s' (%s); changes will not be saved", path_.c_str(), why.c_str());
        return;
    }
    database_ = std::move(database);
}

KeyValueStore::~KeyValueStore() {
    flush();
}

KeyValueStore& KeyValueStore::getInstance() {
    if (!sharedStore) {
        sharedStore = new KeyValueStore(FileUtils::getInstance().getWritablePath() + "UserDefault.sqlite");
        static const bool flushAtExit = std::atexit(destroyInstance) == 0;
        if (!flushAtExit) logMessage("cannot register the store's final flush");
    }
    return *sharedStore;
}

void KeyValueStore::destroyInstance() {
    delete std::exchange(sharedStore, nullptr);
}

std::optional<std::string> KeyValueStore::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string KeyValueStore::getStringForKey(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : parseWhole<int>(it->second).value_or(defaultValue);
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : parseWhole<float>(it->second).value_or(defaultValue);
}

void KeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    pending_.insert_or_assign(std::string(key), std::string(value));
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    setStringForKey(key, std::to_string(value));
}

void KeyValueStore::setFloatForKey(std::string_view key, float value) {
    char text[32];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, value);  // shortest text that reads back exactly
    setStringForKey(key, std::string_view(text, error == std::errc() ? end - text : 0));
}

void KeyValueStore::deleteValueForKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool KeyValueStore::flush() {
    if (pending_.empty()) return true;
    if (!database_) {
        logMessage("cannot save store '%s': it is not open", path_.c_str());
        return false;
    }
    sqlite3* handle = database_->handle;
    int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* statement = value ? database_->upsert : database_->remove;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value)
            sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        logMessage("cannot save store '%s': %s; changes kept for the next flush", path_.c_str(),
                   database_->lastError().c_str());
        if (!sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    return true;
}

}  // namespace engine
