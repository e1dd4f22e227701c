/*
 * Stores typed preferences in one SQLite table and carries on in memory when no file can be used.
 * Opening checks the file, makes sure of the table and prepares the statements; later gets, sets
 * and deletes go through Run, which binds, steps and resets one cached statement. Corruption,
 * whether met while opening or in Run, moves the file aside and starts an empty one. An empty
 * `file` path marks a memory store, and a moved-from PrefsStore has no Impl and answers with
 * defaults.
 */
#include "engine/storage/PrefsStore.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/log/Log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

struct DbClose {
    // With statements still unfinalized, sqlite3_close_v2 defers the close, where sqlite3_close
    // would refuse it.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbClose>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// The cached statements. Keys, types and values are always bound parameters.
enum Stmt : std::size_t { kSet, kGet, kHas, kDelete, kDeleteAll, kStmtCount };
// Indexed by Stmt, so the order must match the enum. The upsert replaces the type too, so a key
// holds one value of one type: after SetString on a key once set as an int, GetInt gives its
// default.
constexpr std::array<const char*, kStmtCount> kStmtSql = {
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT value FROM prefs WHERE key = ?1 AND type = ?2",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// `value` has no declared type, so it keeps what was bound: INTEGER, REAL
// (NULL for NaN, which SQLite cannot store) or TEXT.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

// Tags of the type column.
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeFloat = "float";
constexpr std::string_view kTypeString = "string";

// Files SQLite keeps next to the database; they move aside with it.
constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Binds without copying (the view outlives the step); an empty view binds ''
// rather than NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

// Resolution is one second, so two stamps can be equal; AsidePath deals with the clash.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::array<char, 32> buf{};
    const std::size_t n = std::strftime(buf.data(), buf.size(), "%Y%m%dT%H%M%SZ", &tm);
    return std::string(buf.data(), n);
}

// += extends the file name itself, where / would add a path component: "a.db" with "-wal" gives
// "a.db-wal".
fs::path WithSuffix(fs::path p, std::string_view suffix) {
    p += std::string(suffix);
    return p;
}

// On the first open, Corrupt gets the file moved aside and replaced by an empty one, while Failed
// leaves it in place and switches to memory.
enum class OpenResult { Ok, Corrupt, Failed };

struct OpenOutcome {
    OpenResult result = OpenResult::Ok;
    std::string reason;
};

}  // namespace

// Once an open has finished, the connection and its statements are either all ready or all null.
// In the null state Run returns false, so gets give their defaults and sets are dropped.
struct PrefsStore::Impl {
    fs::path dir;   // where the file was asked for (kept for messages)
    fs::path file;  // empty while the store is memory-only
    DbHandle db;    // declared before the statements: they finalize first
    std::array<StmtHandle, kStmtCount> stmts;

    // A failed open may yield no connection at all; then only the generic text for the code is
    // available.
    std::string ErrorText(int rc) const { return db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc); }

    OpenOutcome Fail(int rc, std::string_view stage) const {
        return {IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed,
                fmt::format("{}: {}", stage, ErrorText(rc))};
    }

    // Both handles end up null, so this also works on a half-opened store and may be repeated.
    void Close() {
        for (auto& s : stmts) s.reset();
        db.reset();
    }

    OpenOutcome CreateTable() {
        if (const int rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return Fail(rc, "create table");
        return {};
    }

    // Doubles as the layout check: preparing fails with SQLITE_ERROR when a column is missing or
    // `key` has no unique constraint for ON CONFLICT to match.
    OpenOutcome PrepareStatements() {
        for (std::size_t i = 0; i < kStmtCount; ++i) {
            sqlite3_stmt* raw = nullptr;
            const int rc = sqlite3_prepare_v3(db.get(), kStmtSql[i], -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            stmts[i].reset(raw);
            if (rc != SQLITE_OK) {
                // A prefs table of another layout is as unusable as a corrupt one.
                OpenOutcome o = Fail(rc, "unexpected table layout");
                if ((rc & 0xff) == SQLITE_ERROR) o.result = OpenResult::Corrupt;
                return o;
            }
        }
        return {};
    }

    // Runs a pragma or query that yields one text value.
    OpenOutcome QueryText(const char* sql, std::string_view stage, std::string& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
        StmtHandle guard(raw);
        if (rc != SQLITE_OK) return Fail(rc, stage);
        rc = sqlite3_step(raw);
        // A query without rows steps to SQLITE_DONE and counts as a failure, so Ok means `out` was
        // filled.
        if (rc != SQLITE_ROW) return Fail(rc, stage);
        // The text belongs to the statement, which `guard` finalizes on return, hence the copy
        // into `out`.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        out = text ? text : "";
        return {};
    }

    // Expects `db` to be null on entry. On failure the connection may stay open; the callers close
    // it, after the renames if the file is moved aside.
    OpenOutcome OpenFile() {
        std::error_code ec;
        const fs::file_status st = fs::status(file, ec);
        if (fs::exists(st)) {
            // A directory under this name is reported as Corrupt too, so Open tries to rename it
            // away and create a file in its place.
            if (!fs::is_regular_file(st)) return {OpenResult::Corrupt, "not a regular file"};
            // Tested up front because SQLite quietly opens a write-protected file read-only.
            if (::access(file.c_str(), R_OK | W_OK) != 0)
                return {OpenResult::Corrupt, fmt::format("not readable and writable: {}", std::strerror(errno))};
        }
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Taken over before the result is checked: a failed open usually still returns a
        // connection, which holds the error text and must be closed.
        db.reset(raw);
        if (rc != SQLITE_OK) return Fail(rc, "open");
        sqlite3_extended_result_codes(db.get(), 1);
        // Waits up to 2000 ms for another connection's lock before giving up with SQLITE_BUSY.
        sqlite3_busy_timeout(db.get(), 2000);
        if (sqlite3_db_readonly(db.get(), "main") == 1) return {OpenResult::Failed, "opened read-only"};

        // quick_check reads every page of every table: garbage, truncated or
        // damaged files fail here rather than on some later get. Nothing is
        // written before the file has passed, so a moved-aside file is as found.
        std::string text;
        if (OpenOutcome o = QueryText("PRAGMA quick_check(1)", "integrity check", text); o.result != OpenResult::Ok)
            return o;
        // Damage can also come back as an ordinary row describing it, so a successful query is not
        // enough; the text must be "ok".
        if (text != "ok") return {OpenResult::Corrupt, fmt::format("integrity check: {}", text)};
        if (OpenOutcome o = QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                                      "schema", text);
            o.result != OpenResult::Ok)
            return o;
        const bool hasTable = text != "0";
        if (hasTable) {
            // Prepared ahead of the journal switch so that a wrong layout is found while the file
            // is still unmodified.
            if (OpenOutcome o = PrepareStatements(); o.result != OpenResult::Ok) return o;
        }

        if (OpenOutcome o = QueryText("PRAGMA journal_mode=WAL", "journal mode", text); o.result != OpenResult::Ok)
            return o;
        // Rollback journals are just as safe against a killed process; WAL is only faster.
        if (text != "wal") Log::Warning("Preferences {}: WAL journal unavailable, using '{}'", file.string(), text);
        // In WAL mode this syncs at checkpoints rather than at each commit: a power cut may lose
        // the latest sets, the death of the process alone does not.
        if (rc = sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return Fail(rc, "synchronous mode");
        // A file switched from a rollback journal has no WAL open until its next
        // transaction, and a checkpoint before that fails with "database table is
        // locked". One read opens it.
        if (OpenOutcome o = QueryText("PRAGMA schema_version", "schema version", text); o.result != OpenResult::Ok)
            return o;
        if (hasTable) return {};
        if (OpenOutcome o = CreateTable(); o.result != OpenResult::Ok) return o;
        return PrepareStatements();
    }

    void OpenMemory() {
        // IsInMemory, Save and the recovery test in Run all take an empty path to mean there is no
        // file.
        file.clear();
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        OpenOutcome o = rc == SQLITE_OK ? CreateTable() : Fail(rc, "open");
        if (o.result == OpenResult::Ok) o = PrepareStatements();
        if (o.result != OpenResult::Ok) {
            Close();
            Log::Error("Preferences: cannot create the memory store ({}); preferences are not kept", o.reason);
        }
    }

    // The memory store starts empty: no values are copied over from the file, and later sets end
    // with the store.
    void FallBackToMemory(std::string_view reason) {
        Close();
        Log::Error("Preferences cannot be stored in '{}' ({}); keeping them in memory for this session",
                   dir.string(), reason);
        OpenMemory();
    }

    fs::path AsidePath() const {
        const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
        fs::path candidate = base;
        std::error_code ec;
        // If the stamped name is taken, "-2" is tried, then "-3", each added to `base` so the
        // numbers do not pile up. symlink_status counts a dangling link as taken, which a rename
        // would otherwise replace.
        for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n)
            candidate = WithSuffix(base, "-" + std::to_string(n));
        return candidate;
    }

    // Renames the file and its side files out of the way, then closes the
    // connection. The renames come first because closing a connection deletes
    // its -wal and -shm. Leaves nothing behind that SQLite could replay into a
    // fresh file.
    bool MoveAsideAndClose(std::string_view reason) {
        const bool moved = MoveAside(reason);
        Close();
        return moved;
    }

    bool MoveAside(std::string_view reason) {
        const fs::path aside = AsidePath();
        std::error_code ec;
        fs::rename(file, aside, ec);
        // No side file has moved yet, so the database still has its journals beside it when the
        // caller falls back to memory.
        if (ec) {
            Log::Error("Preferences file {} is unusable ({}) and cannot be moved aside: {}", file.string(), reason,
                       ec.message());
            return false;
        }
        for (const char* suffix : kSideSuffixes) {
            const fs::path side = WithSuffix(file, suffix);
            if (!fs::exists(fs::symlink_status(side, ec))) continue;
            fs::rename(side, WithSuffix(aside, suffix), ec);
            // A side file that cannot be renamed is deleted instead. remove() overwrites `ec`, so
            // the next test asks whether the deletion failed.
            if (ec) fs::remove(side, ec);
            if (ec) {
                Log::Error("Preferences: cannot remove stale {}: {}", side.string(), ec.message());
                return false;
            }
        }
        Log::Error("Preferences file {} is corrupt or unreadable ({}); moved it to {} and starting empty",
                   file.string(), reason, aside.string());
        return true;
    }

    void Open() {
        if (dir.empty()) {
            FallBackToMemory("no data directory");
            return;
        }
        std::error_code ec;
        // A directory that already exists is not an error here.
        fs::create_directories(dir, ec);
        if (ec) {
            FallBackToMemory(fmt::format("cannot create the directory: {}", ec.message()));
            return;
        }
        file = dir / kFileName;
        OpenOutcome o = OpenFile();
        if (o.result == OpenResult::Corrupt) {
            if (!MoveAsideAndClose(o.reason)) {
                FallBackToMemory(o.reason);
                return;
            }
            // The second try creates a new file. It is the last one: any result but Ok, even
            // Corrupt again, ends in memory.
            o = OpenFile();
        }
        // Failed includes a locked or read-only database, whose contents may be intact, so that
        // file is not moved.
        if (o.result != OpenResult::Ok) FallBackToMemory(o.reason);
    }

    // Corruption found after a clean open (the file was damaged under us).
    void Recover(std::string_view reason) {
        if (!MoveAsideAndClose(reason)) {
            FallBackToMemory(reason);
            return;
        }
        // Whether this opens a new file or ends in memory, the table is empty, and that is what
        // the repeated statement in Run works on.
        if (const OpenOutcome o = OpenFile(); o.result != OpenResult::Ok) FallBackToMemory(o.reason);
    }

    // Runs one cached statement: bind(stmt) binds the parameters, row(stmt)
    // reads the first result row if there is one. On corruption the store
    // recovers and the statement runs once more on the fresh file.
    template <class Bind, class Row>
    bool Run(Stmt which, std::string_view what, std::string_view key, const Bind& bind, const Row& row) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Fetched anew on each attempt, because Recover finalizes the old statements and a
            // pointer kept from the first pass would dangle.
            sqlite3_stmt* s = stmts[which].get();
            if (!s) return false;
            int rc = bind(s);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(s);
                if (rc == SQLITE_ROW) {
                    // One row is enough since keys are unique, so SQLITE_DONE is set without
                    // stepping further. The callback must copy what it needs: the reset below
                    // invalidates column text.
                    row(s);
                    rc = SQLITE_DONE;
                }
            }
            std::string message;
            // Read before the reset and before Recover closes the connection, either of which
            // could lose the text.
            if (rc != SQLITE_DONE) message = ErrorText(rc);
            // Without the reset a finished SELECT would keep its read transaction open and hold
            // back the checkpoint in Save.
            sqlite3_reset(s);
            // BindText leaves the caller's pointers in the statement; clearing them keeps none
            // past the call.
            sqlite3_clear_bindings(s);
            if (rc == SQLITE_DONE) return true;
            // Only a file store can recover, and only once per call; corruption on the second
            // attempt is logged and returned as false.
            if (IsCorruption(rc) && attempt == 0 && !file.empty()) {
                Recover(message);
                continue;
            }
            Log::Error("Preferences: cannot {} '{}': {}", what, key, message);
            return false;
        }
        return false;
    }

    void Set(std::string_view key, std::string_view type, const auto& bindValue) {
        // Parameter 3 is left to `bindValue`, and the first failed bind stops the chain. The
        // result of Run is dropped, so callers are not told when a set fails.
        Run(kSet, "set", key,
            [&](sqlite3_stmt* s) {
                int rc = BindText(s, 1, key);
                if (rc == SQLITE_OK) rc = BindText(s, 2, type);
                if (rc == SQLITE_OK) rc = bindValue(s);
                return rc;
            },
            [](sqlite3_stmt*) {});
    }

    // Calls read(stmt) with the value row of `key` when it is stored as `type`.
    void Get(std::string_view key, std::string_view type, const auto& read) {
        // `read` is not called when the key is missing or stored under another type, which leaves
        // the caller's default standing.
        Run(kGet, "get", key,
            [&](sqlite3_stmt* s) {
                int rc = BindText(s, 1, key);
                if (rc == SQLITE_OK) rc = BindText(s, 2, type);
                return rc;
            },
            read);
    }
};

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = dataDir;
    // Open returns no status: the store ends up on a file or in memory, and IsInMemory tells
    // which.
    impl_->Open();
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefsStore PrefsStore::InMemory() {
    auto impl = std::make_unique<Impl>();
    impl->OpenMemory();
    return PrefsStore(std::move(impl));
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to destroy it.
PrefsStore::~PrefsStore() = default;
// Leaves the source with a null impl_, which is why the public methods test for it.
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

void PrefsStore::SetInt(std::string_view key, int value) {
    if (!impl_) return;
    impl_->Set(key, kTypeInt, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!impl_) return;
    // Widening a float to double is exact, so GetFloat narrows back to the same value.
    impl_->Set(key, kTypeFloat,
               [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!impl_) return;
    // The text is not copied; `value` stays valid until Run returns, its second attempt included.
    impl_->Set(key, kTypeString, [value](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    if (!impl_) return result;
    impl_->Get(key, kTypeInt, [&](sqlite3_stmt* s) {
        // The column accepts any storage class, and SQLite would otherwise convert text to a
        // number without complaint.
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        // A stored 3000000000 exceeds the int maximum of 2147483647, so the default is returned
        // rather than a wrapped number.
        if (std::in_range<int>(v)) result = static_cast<int>(v);
    });
    return result;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    if (!impl_) return result;
    impl_->Get(key, kTypeFloat, [&](sqlite3_stmt* s) {
        switch (sqlite3_column_type(s, 0)) {
            // A NaN given to SetFloat was stored as NULL; it reads back as NaN, not as the
            // default.
            case SQLITE_NULL: result = std::numeric_limits<float>::quiet_NaN(); break;
            case SQLITE_FLOAT:
            case SQLITE_INTEGER: result = static_cast<float>(sqlite3_column_double(s, 0)); break;
            default: break;
        }
    });
    return result;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    if (!impl_) return result;
    impl_->Get(key, kTypeString, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        // Text is fetched before its size, as fetching may convert the value. Using the byte count
        // keeps embedded zero bytes: 'a', 0, 'b' returns as three bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int bytes = sqlite3_column_bytes(s, 0);
        result.assign(text ? text : "", text ? static_cast<std::size_t>(bytes) : 0);
    });
    return result;
}

// Ignores the type, so this can be true for a key whose GetInt still gives the default because it
// holds a string.
bool PrefsStore::HasKey(std::string_view key) const {
    bool found = false;
    if (!impl_) return found;
    impl_->Run(
        kHas, "look up", key, [&](sqlite3_stmt* s) { return BindText(s, 1, key); },
        [&](sqlite3_stmt*) { found = true; });
    return found;
}

// Deleting a key that is not there succeeds without a log entry.
void PrefsStore::DeleteKey(std::string_view key) {
    if (!impl_) return;
    impl_->Run(
        kDelete, "delete", key, [&](sqlite3_stmt* s) { return BindText(s, 1, key); }, [](sqlite3_stmt*) {});
}

void PrefsStore::DeleteAll() {
    if (!impl_) return;
    // The "*" only fills the key's place in the error message; this statement has no parameters.
    impl_->Run(
        kDeleteAll, "delete", "*", [](sqlite3_stmt*) { return SQLITE_OK; }, [](sqlite3_stmt*) {});
}

void PrefsStore::Save() {
    // Sets and deletes commit on their own, as no transaction is opened around them. Save only
    // moves WAL content into the database file, and PASSIVE copies what it can without waiting for
    // other connections.
    if (!impl_ || !impl_->db || impl_->file.empty()) return;
    char* error = nullptr;
    if (sqlite3_exec(impl_->db.get(), "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Warning("Preferences: checkpoint failed: {}", error ? error : "?");
    }
    // sqlite3_free accepts null, so the success path needs no test.
    sqlite3_free(error);
}

bool PrefsStore::IsInMemory() const { return !impl_ || impl_->file.empty(); }

const std::filesystem::path& PrefsStore::FilePath() const {
    // Static so that a moved-from store can also return a reference. Otherwise the reference
    // points into Impl: its path becomes empty on a fallback to memory, and it dangles once the
    // store is destroyed.
    static const std::filesystem::path kNone;
    return impl_ ? impl_->file : kNone;
}

}  // namespace sky
