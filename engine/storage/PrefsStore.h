#pragma once
// Typed key-value preference store in one SQLite file, <data dir>/prefs.sqlite.
//
// Each set is its own autocommit transaction in WAL mode with
// synchronous=NORMAL: a process killed at any moment leaves every key with
// either its old or its new value. Power loss or an OS crash may lose the most
// recent sets (the WAL is not synced on every commit); that is accepted.
//
// The store never throws and never crashes on bad files: a corrupt or
// unreadable file is moved aside (prefs.sqlite.corrupt-<timestamp>, with its
// -wal/-shm/-journal) and the store starts empty; when the directory cannot
// hold the file at all the store lives in memory for the session. Both log an
// error. Not thread-safe: use it from one thread.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

class PrefsStore {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Opens (or creates) <dataDir>/prefs.sqlite, creating dataDir if needed.
    explicit PrefsStore(const std::filesystem::path& dataDir);
    // A store that lives in memory only.
    static PrefsStore InMemory();

    ~PrefsStore();
    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A set replaces the key's value and its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A missing key, or a key stored with another type, reads as the default.
    // A NaN float reads back as NaN.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every set is already durable; this only folds the WAL back into the file.
    void Save();

    // True when the store is memory-only (asked for, or the fallback).
    bool IsInMemory() const;
    // The database file; empty for a memory-only store.
    const std::filesystem::path& FilePath() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
