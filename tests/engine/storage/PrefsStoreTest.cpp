/*
 * Exercises PrefsStore, a key-value store kept in an SQLite file or in memory: typed values,
 * persistence, recovery from damaged or unusable files, and survival of a killed writer. Most
 * tests open a store on a directory, act on it, close it by leaving a scope, and then judge the
 * result through a reopened store, the raw file or the captured log. Two outcomes recur: a damaged
 * file is renamed and a fresh one takes its place, while a directory that cannot be used gives a
 * working memory store. Tests that damage or replace the file from outside usually close the store
 * first, since an open connection would still hold its own view of it.
 */
#include "engine/storage/PrefsStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "tests/engine/storage/StorageTestDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::StorageTestDir;
using test::WriteFileBytes;

// The moved-aside databases, with or without their -wal/-shm files.
std::vector<fs::path> AsideFiles(const fs::path& dir, bool withSideFiles = false) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // With side files excluded, the result holds one entry for each moved database, which lets
        // tests count corruption events by its size.
        const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("prefs.sqlite.corrupt-") && (withSideFiles || !side)) out.push_back(e.path());
    }
    // Directory iteration has no defined order. Sorting puts a database directly before its own
    // "-shm" and "-wal" files, because a name sorts before any longer name that starts with it.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs `check` on a file-backed store and on a memory store.
void ForEachStore(const fs::path& dir, const std::function<void(PrefsStore&)>& check) {
    {
        PrefsStore file(dir);
        // A failed ASSERT here returns from this helper only; the calling test carries on after
        // it.
        ASSERT_FALSE(file.IsInMemory());
        SCOPED_TRACE("file store");
        check(file);
    }
    PrefsStore memory = PrefsStore::InMemory();
    ASSERT_TRUE(memory.IsInMemory());
    SCOPED_TRACE("memory store");
    check(memory);
}

class PrefsStoreTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, so tests that need the directory before a store
    // opens must create it themselves.
    fs::path Dir() const { return tmp_.Path() / "data"; }
    fs::path File() const { return Dir() / "prefs.sqlite"; }

    StorageTestDir tmp_;
};

// --- typed values --------------------------------------------------------------

TEST_F(PrefsStoreTest, GetOfAnotherTypeOrMissingKeyReadsTheDefault) {
    enum class Kind { None, Int, Float, String };
    struct Case {
        Kind stored;
        int wantInt;
        float wantFloat;
        std::string wantString;
    };
    // Defaults used below: int -7, float 9.5, string "dflt".
    const Case cases[] = {
        {Kind::None, -7, 9.5f, "dflt"},
        {Kind::Int, 42, 9.5f, "dflt"},
        {Kind::Float, -7, 2.25f, "dflt"},
        {Kind::String, -7, 9.5f, "42"},
    };
    ForEachStore(Dir(), [&](PrefsStore& store) {
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.stored));
            // Without this, the value from the previous case would still be there when Kind::None
            // expects a missing key.
            store.DeleteAll();
            switch (c.stored) {
                case Kind::None: break;
                case Kind::Int: store.SetInt("k", 42); break;
                case Kind::Float: store.SetFloat("k", 2.25f); break;
                case Kind::String: store.SetString("k", "42"); break;
            }
            EXPECT_EQ(store.HasKey("k"), c.stored != Kind::None);
            // Values are not converted between types: the stored string "42" reads as -7 through
            // GetInt, and the stored int 42 reads as 9.5 through GetFloat.
            EXPECT_EQ(store.GetInt("k", -7), c.wantInt);
            EXPECT_EQ(store.GetFloat("k", 9.5f), c.wantFloat);
            EXPECT_EQ(store.GetString("k", "dflt"), c.wantString);
        }
        // The built-in defaults.
        EXPECT_EQ(store.GetInt("missing"), 0);
        EXPECT_EQ(store.GetFloat("missing"), 0.f);
        EXPECT_EQ(store.GetString("missing"), "");
    });
}

TEST_F(PrefsStoreTest, SetReplacesValueAndType) {
    ForEachStore(Dir(), [](PrefsStore& store) {
        store.SetInt("k", 1);
        store.SetString("k", "text");
        // A key has one value whatever its type, so the string has replaced the int 1 and GetInt
        // falls back to -1.
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_EQ(store.GetString("k"), "text");
        store.SetFloat("k", 0.5f);
        EXPECT_EQ(store.GetString("k", "d"), "d");
        EXPECT_EQ(store.GetFloat("k"), 0.5f);
        store.SetInt("k", 3);
        store.SetInt("k", 4);
        EXPECT_EQ(store.GetInt("k"), 4);
    });
}

TEST_F(PrefsStoreTest, ValuesComeBackExactly) {
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // These are the edges of float: negative zero, the smallest subnormal, both extremes and the
    // infinities. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already
    // rounded to 16777216 before it is stored.
    const float floats[] = {0.1f, -0.f, 1e-45f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 16777217.f, 3.14159274f};
    // The explicit length 3 keeps the embedded zero byte, which would otherwise end the string
    // after "a". The quotes and parameter marks must come back as plain text, and 100000 bytes is
    // more than the largest SQLite page, so that value has to spill over several pages.
    const std::string strings[] = {"", std::string("a\0b", 3), "ünïcødé ✓", "'; DROP TABLE prefs; --",
                                   "?1 ?2 :x @y $z", std::string(100000, 'x')};
    ForEachStore(Dir(), [&](PrefsStore& store) {
        for (int v : ints) {
            store.SetInt("i", v);
            // The fallback 12345 is none of the tested values, so a lost value cannot pass as a
            // stored one.
            EXPECT_EQ(store.GetInt("i", 12345), v);
        }
        for (float v : floats) {
            store.SetFloat("f", v);
            const float got = store.GetFloat("f", 12345.f);
            EXPECT_EQ(got, v);
            // -0.f == 0.f is true, so only the sign bit shows whether negative zero survived.
            EXPECT_EQ(std::signbit(got), std::signbit(v));
        }
        // NaN is unequal to itself and needs its own check. SQLite turns a NaN double into NULL,
        // so this value would not survive as an ordinary REAL.
        store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(std::isnan(store.GetFloat("f", 1.f)));
        for (const std::string& v : strings) {
            store.SetString("s", v);
            EXPECT_EQ(store.GetString("s", "dflt"), v);
        }
    });
}

TEST_F(PrefsStoreTest, KeysAreMatchedExactly) {
    ForEachStore(Dir(), [](PrefsStore& store) {
        const std::string keys[] = {"", "a", "A", "a ", std::string("a\0b", 3), "it's", "%", "_", "ключ"};
        // All keys are written before any is read, so two keys treated as the same would show up
        // as a wrong number: "a" must still give 101 after "A" has stored 102.
        for (std::size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(store.HasKey(keys[i]));
            EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100);
        }
        // LIKE-style wildcards and prefixes do not match.
        EXPECT_FALSE(store.HasKey("a%"));
        EXPECT_FALSE(store.HasKey("ab"));
    });
}

TEST_F(PrefsStoreTest, HasDeleteAndDeleteAll) {
    ForEachStore(Dir(), [](PrefsStore& store) {
        // Deleting a key that does not exist is a normal call, and the error count at the end
        // proves that it is not reported as a failure.
        LogCapture log;
        store.SetInt("a", 1);
        store.SetFloat("b", 2.f);
        store.SetString("c", "3");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));

        store.DeleteKey("b");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", -1.f), -1.f);
        EXPECT_TRUE(store.HasKey("a"));
        store.DeleteKey("b");        // already gone
        store.DeleteKey("missing");  // never there

        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
        store.SetInt("a", 5);  // still usable
        EXPECT_EQ(store.GetInt("a"), 5);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    });
}

// --- persistence ---------------------------------------------------------------

TEST_F(PrefsStoreTest, ValuesPersistAcrossReopenWithoutSave) {
    // Neither this directory nor its parents exist yet; the store has to create the whole chain.
    const fs::path dir = Dir() / "nested" / "deeper";
    {
        PrefsStore store(dir);
        EXPECT_EQ(store.FilePath(), dir / "prefs.sqlite");
        store.SetInt("coins", 250);
        store.SetFloat("volume", 0.8f);
        store.SetString("name", "Ada");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    ASSERT_TRUE(fs::is_regular_file(dir / "prefs.sqlite"));
    {
        LogCapture log;
        PrefsStore store(dir);
        EXPECT_EQ(store.GetInt("coins"), 250);
        EXPECT_EQ(store.GetFloat("volume"), 0.8f);
        EXPECT_EQ(store.GetString("name"), "Ada");
        EXPECT_FALSE(store.HasKey("gone"));
        store.SetInt("coins", 300);
        store.Save();
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
    PrefsStore store(dir);
    EXPECT_EQ(store.GetInt("coins"), 300);
}

TEST_F(PrefsStoreTest, EverySetIsVisibleToAnotherConnectionAtOnce) {
    PrefsStore writer(Dir());
    writer.SetString("k", "v1");
    // The writer is still open and has not called Save, so the reader can see the value only if
    // the set was already committed. The second read repeats this with both connections open.
    PrefsStore reader(Dir());
    EXPECT_EQ(reader.GetString("k"), "v1");
    writer.SetString("k", "v2");
    EXPECT_EQ(reader.GetString("k"), "v2");
}

TEST_F(PrefsStoreTest, UsesWalJournal) {
    { PrefsStore store(Dir()); store.SetInt("k", 1); }
    sqlite3* raw = nullptr;
    // A separate read-only connection asks for the mode without setting one, so the answer comes
    // from the file and not from a change made by this check.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string mode;
    sqlite3_exec(
        raw, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            // A nonzero return would make sqlite3_exec stop with an abort error.
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(raw);
    EXPECT_EQ(mode, "wal");  // persistent in the file header
}

// A store file made by another tool keeps the default rollback journal. The
// store switches it to WAL; saving right after the switch, before any other
// use, is the case that used to fail its checkpoint.
TEST_F(PrefsStoreTest, StoreMadeInRollbackModeOpensAndSavesWithoutWarning) {
    const std::vector<std::pair<const char*, std::function<void(PrefsStore&)>>> uses = {
        {"nothing", [](PrefsStore&) {}},
        {"a read", [](PrefsStore& s) { EXPECT_EQ(s.GetInt("coins"), 250); }},
        {"a write", [](PrefsStore& s) { s.SetInt("coins", 300); }},
    };
    for (const auto& [what, use] : uses) {
        SCOPED_TRACE(what);
        // Each use needs a file that is still in rollback mode; the file left by the previous
        // round has already been switched.
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA journal_mode=DELETE;"
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                               "INSERT INTO prefs VALUES('coins', 'int', 250);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The raw connection must be gone before the store opens the file, since changing the
        // journal mode to WAL needs exclusive access.
        sqlite3_close(raw);

        LogCapture log;
        {
            PrefsStore store(Dir());
            ASSERT_FALSE(store.IsInMemory());
            use(store);
            store.Save();
        }
        // Stricter than counting errors: a line of any level fails the test. The streamed text is
        // evaluated only on failure, when there is a first line to read.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        PrefsStore reopened(Dir());
        // The file must still hold a sensible value after the switch: 250 where nothing was
        // written, 300 after the write.
        EXPECT_TRUE(reopened.GetInt("coins") == 250 || reopened.GetInt("coins") == 300);
    }
}

// --- bad files -----------------------------------------------------------------

// Writes a valid store with enough rows to span many pages, then closes it.
void WriteBigStore(const fs::path& dir) {
    // The 200 values of 500 bytes make about 100 KB. Closing the last connection moves the WAL
    // content into the main file, so callers that damage that file afterwards hit real rows.
    PrefsStore store(dir);
    for (int i = 0; i < 200; ++i)
        store.SetString(fmt::format("key{}", i), std::string(500, static_cast<char>('a' + i % 26)));
}

// The damage function runs with the directory already created and no store open. The name becomes
// part of the test name, so it must be unique and contain only characters that googletest accepts
// there.
struct CorruptCase {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> damage;
};

// googletest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class PrefsStoreCorruptTest : public PrefsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsStoreCorruptTest, FileIsMovedAsideAndStoreStartsEmpty) {
    fs::create_directories(Dir());
    GetParam().damage(Dir(), File());
    // Taken before the store opens, since opening replaces the file. It stays empty for the case
    // where a directory sits at the file's path, and the byte comparison further down is then
    // skipped.
    const std::string damaged = fs::is_regular_file(File()) ? ReadFileBytes(File()) : std::string();

    {
        LogCapture log;
        PrefsStore store(Dir());
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_GE(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("moved it to")) << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_FALSE(store.HasKey("coins"));
        // Written to the fresh file, so that the reopen at the end can show that the replacement
        // keeps data and did not start empty again.
        store.SetInt("coins", 9);
    }
    const auto aside = AsideFiles(Dir());
    // One damaged file must give exactly one copy; opening the store must not move its own
    // replacement aside too.
    ASSERT_EQ(aside.size(), 1u);
    if (!damaged.empty()) {
        EXPECT_TRUE(ReadFileBytes(aside[0]) == damaged) << "the aside copy differs from the damaged file";
    }

    // The fresh file is sound: it reopens without complaint.
    LogCapture log;
    PrefsStore store(Dir());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetInt("coins"), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, PrefsStoreCorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage",
                    [](const fs::path&, const fs::path& file) {
                        std::string bytes(8192, '\0');
                        std::uint32_t x = 12345;
                        // The unsigned arithmetic wraps by definition and the seed is fixed, so
                        // every run writes the same bytes. The shift keeps the top 8 of the 32
                        // bits.
                        for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
                        WriteFileBytes(file, bytes);
                    }},
        CorruptCase{"Text", [](const fs::path&, const fs::path& file) { WriteFileBytes(file, "coins=250\n"); }},
        CorruptCase{"Truncated",
                    [](const fs::path& dir, const fs::path& file) {
                        WriteBigStore(dir);
                        // The start of the file, including its header, is still valid; what is
                        // missing is the pages in the second half.
                        fs::resize_file(file, fs::file_size(file) / 2);
                    }},
        CorruptCase{"PagesOverwritten",
                    [](const fs::path& dir, const fs::path& file) {
                        WriteBigStore(dir);
                        std::string bytes = ReadFileBytes(file);
                        // Overwrites bytes 4096 to 16383 and leaves the first 4096 alone, so the
                        // file still begins like a proper database and the damage lies only in
                        // later pages.
                        for (std::size_t i = 4096; i < 4096 * 4 && i < bytes.size(); ++i) bytes[i] = '\xA5';
                        WriteFileBytes(file, bytes);
                    }},
        CorruptCase{"OtherTableLayout",
                    [](const fs::path&, const fs::path& file) {
                        sqlite3* raw = nullptr;
                        sqlite3_open(file.c_str(), &raw);
                        // This file is a perfectly valid database. Only its columns differ from
                        // the key, type and value that the store works with, and that alone must
                        // count as unusable.
                        sqlite3_exec(raw, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
                        sqlite3_close(raw);
                    }},
        CorruptCase{"Directory",
                    [](const fs::path&, const fs::path& file) { fs::create_directories(file / "inside"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, CorruptionFoundInUseMovesTheFileAside) {
    WriteBigStore(Dir());
    PrefsStore store(Dir());
    // Proves that the store worked and had read real data before the damage is done.
    ASSERT_EQ(store.GetString("key1").size(), 500u);

    // Damage the table pages under the open store, then let another
    // connection write so that the store drops its page cache.
    std::string bytes = ReadFileBytes(File());
    // The first 4096 bytes stay intact, so the header and schema remain readable and the second
    // connection below can still open the file and add its table.
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x5A';
    {
        // Opening with both in and out does not truncate, so the bytes are overwritten in place,
        // in the very file that the store has open. Replacing the file would leave the store
        // reading the old one.
        std::fstream out(File(), std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE unrelated(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    // The read that meets the damage returns the caller's default, moves the file aside and leaves
    // the same store object usable on a new file, as the checks below show.
    EXPECT_EQ(store.GetString("key2", "dflt"), "dflt");
    EXPECT_TRUE(log.Contains("moved it to"));
    EXPECT_EQ(AsideFiles(Dir()).size(), 1u);
    EXPECT_FALSE(store.IsInMemory());
    store.SetInt("coins", 4);
    EXPECT_EQ(store.GetInt("coins"), 4);

    // Drops the messages about the damage, so the final count covers only the reopen.
    log.Clear();
    PrefsStore reopened(Dir());
    EXPECT_EQ(reopened.GetInt("coins"), 4);
    EXPECT_FALSE(reopened.HasKey("key1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, SideFilesMoveAsideWithTheCorruptFile) {
    fs::create_directories(Dir());
    WriteFileBytes(File(), std::string(4096, 'x'));
    WriteFileBytes(Dir() / "prefs.sqlite-wal", "stale wal");
    WriteFileBytes(Dir() / "prefs.sqlite-shm", "stale shm");
    { PrefsStore store(Dir()); }
    const auto aside = AsideFiles(Dir(), true);
    // The order follows from the sort in AsideFiles: the database, then "-shm", then "-wal". The
    // side files must take the database's new name plus their suffix, or SQLite would not connect
    // them with it, and a stale WAL left behind could be applied to the fresh database.
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_TRUE(ReadFileBytes(aside[0]) == std::string(4096, 'x'));
    EXPECT_EQ(aside[1], fs::path(aside[0].string() + "-shm"));
    EXPECT_EQ(aside[2], fs::path(aside[0].string() + "-wal"));
    EXPECT_EQ(ReadFileBytes(aside[2]), "stale wal");
}

TEST_F(PrefsStoreTest, RepeatedCorruptionKeepsEveryCopy) {
    fs::create_directories(Dir());
    for (int i = 0; i < 3; ++i) {
        { PrefsStore store(Dir()); }  // close first so the garbage replaces a clean file
        WriteFileBytes(File(), fmt::format("garbage {}", i) + std::string(4096, '#'));
        PrefsStore store(Dir());
    }
    const auto aside = AsideFiles(Dir());
    // The three moves can follow each other within moments, so the chosen names must differ even
    // then; a repeated name would overwrite an earlier copy.
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    // "garbage 0" is 9 characters long, so this keeps the part that tells the copies apart. The
    // contents are sorted so that the test does not depend on how the names are ordered.
    for (const auto& p : aside) contents.push_back(ReadFileBytes(p).substr(0, 9));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

// A regular file in the way stops root as well as anyone.
TEST_F(PrefsStoreTest, UnusableDirectoryFallsBackToMemory) {
    const fs::path plain = tmp_.Path() / "plainfile";
    // The first path has a regular file as its parent, the second is itself a regular file.
    // Neither can become a directory, and the file must keep its content.
    for (const fs::path& dir : {plain / "data", plain}) {
        SCOPED_TRACE(dir.string());
        WriteFileBytes(plain, "x");
        LogCapture log;
        PrefsStore store(dir);
        EXPECT_TRUE(store.IsInMemory());
        EXPECT_TRUE(store.FilePath().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("in memory"));
        store.SetString("k", "v");
        EXPECT_EQ(store.GetString("k"), "v");
        EXPECT_EQ(ReadFileBytes(plain), "x");
    }
}

TEST_F(PrefsStoreTest, EmptyDirectoryPathFallsBackToMemory) {
    LogCapture log;
    // The braces matter: with parentheses this line would declare a function instead of creating a
    // store.
    PrefsStore store{fs::path()};
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
}

// Permission bits do not stop root: as root, `body` runs in a child process
// that has dropped to an unprivileged user and owns the test directory, so the
// bits apply. Failures inside the child fail the test.
void RunWithPermissionBitsEnforced(const fs::path& root, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    // lchown changes a symbolic link itself and not its target. The iterator does not yield the
    // root directory, which is why it gets its own chown below.
    for (const auto& e : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
    ASSERT_EQ(::chown(root.c_str(), kNobody, kNobody), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The order is fixed: setgroups and setgid need root rights, which setuid gives up for
        // good. Exit code 3 is reserved for this step, so the parent can tell a failed setup from
        // a failed check.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        // The child works on a copy of the parent's memory, so its failures are not recorded in
        // the parent and must travel through the exit code. It leaves by _exit, which runs no
        // destructors, so the fixture is torn down only in the parent.
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that crashed was ended by a signal and has no exit code; it must fail here before
    // the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "cannot drop to an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
}

TEST_F(PrefsStoreTest, ReadOnlyDirectoryFallsBackToMemory) {
    fs::create_directories(Dir());
    // Read and execute let the process list and enter the directory but not create files in it,
    // which SQLite needs to do.
    fs::permissions(Dir(), fs::perms::owner_read | fs::perms::owner_exec);
    RunWithPermissionBitsEnforced(tmp_.Path(), [&] {
        LogCapture log;
        {
            PrefsStore store(Dir());
            EXPECT_TRUE(store.IsInMemory());
            store.SetInt("k", 1);
            EXPECT_EQ(store.GetInt("k"), 1);
        }
        EXPECT_GE(log.Count(LogLevel::Error), 1u);
        EXPECT_FALSE(fs::exists(File()));
    });
    // Gives the owner write access again, without which the entries in the directory could not be
    // removed later.
    fs::permissions(Dir(), fs::perms::owner_all);
}

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAside) {
    { PrefsStore store(Dir()); store.SetInt("k", 1); }
    // The file cannot be opened at all, yet it can still be renamed, because a rename needs write
    // permission on the directory and not on the file.
    fs::permissions(File(), fs::perms::none);
    RunWithPermissionBitsEnforced(tmp_.Path(), [&] {
        LogCapture log;
        PrefsStore store(Dir());
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_TRUE(log.Contains("moved it to"));
        EXPECT_EQ(AsideFiles(Dir()).size(), 1u);
        EXPECT_FALSE(store.HasKey("k"));
    });
}

// --- durability against a killed process ----------------------------------------

constexpr int kStringKeys = 4;
constexpr int kCounterKey = kStringKeys;  // index of the int key in the confirmations

// The multiplication wraps modulo 2^64. Reading bytes as unsigned char keeps those above 127 from
// being sign-extended into the upper bits.
std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string StringKey(int i) { return fmt::format("save.slot{}", i); }

// "<key>|<version>|<payload>|<checksum>", with a payload from 40 bytes to 3 KB
// so values move between inline rows and overflow pages.
std::string VersionedValue(int key, long version) {
    // Key 0 at version 1 gives 7919 % 3000 = 1919, so 1959 bytes; the range is 40 to 3039. In
    // later rounds versions reach the millions, and 7000001 * 7919 does not fit in 32 bits, so
    // this relies on a 64-bit long.
    const std::size_t length = 40 + static_cast<std::size_t>((version * 7919 + key * 131) % 3000);
    std::string payload(length, ' ');
    // The alphabet starts one letter later with each version: version 1 begins "bcd", version 2
    // "cde". Neighbouring versions therefore differ at every position, and a mix of the two cannot
    // go unnoticed.
    for (std::size_t i = 0; i < length; ++i)
        payload[i] = static_cast<char>('a' + (version + static_cast<long>(i)) % 26);
    const std::string body = fmt::format("{}|{}|{}", StringKey(key), version, payload);
    return fmt::format("{}|{:016x}", body, Fnv1a(body));
}

// The version of a well-formed value of `key`, or -1.
long ParseVersionedValue(int key, const std::string& value) {
    // Neither the payload nor the hex checksum contains a bar, so the last bar is always the one
    // before the checksum in a well-formed value.
    const auto lastBar = value.rfind('|');
    if (lastBar == std::string::npos) return -1;
    const std::string body = value.substr(0, lastBar);
    if (value.substr(lastBar + 1) != fmt::format("{:016x}", Fnv1a(body))) return -1;
    // The trailing bar makes the key match whole, so a longer key that starts with the same text
    // is rejected.
    const std::string prefix = StringKey(key) + "|";
    if (!body.starts_with(prefix)) return -1;
    // stol stops at the bar after the number. It is reached only once checksum and key have
    // matched, so it does not run on torn text.
    const long version = std::stol(body.substr(prefix.size()));
    // Rebuilding the whole value also checks the payload's length and letters against the version,
    // which the checksum alone does not do.
    return VersionedValue(key, version) == value ? version : -1;
}

// Sent through the pipe as raw bytes, which works because both ends are the same program after a
// fork. Its 8 bytes are below the limit up to which POSIX keeps pipe writes whole, so a kill
// cannot leave half a record.
struct Confirmation {
    std::int32_t key;
    std::int32_t version;
};

// Child: writes versions base+1, base+2, ... to every key, confirming each
// completed set on the pipe, until it is killed (or gives up after 10 s).
[[noreturn]] void RunWriter(const fs::path& dir, int base, int confirmFd) {
    PrefsStore store(dir);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One version covers the four string keys and then the counter, so five confirmations mean
    // that every key has been set once.
    for (int version = base + 1; std::chrono::steady_clock::now() < deadline; ++version) {
        for (int key = 0; key <= kStringKeys; ++key) {
            if (key == kCounterKey)
                store.SetInt("save.counter", version);
            else
                store.SetString(StringKey(key), VersionedValue(key, version));
            // Sent only after the set has returned. A kill between the two leaves the store one
            // version ahead of what the parent hears, never behind it.
            const Confirmation c{key, version};
            if (::write(confirmFd, &c, sizeof c) != sizeof c) ::_exit(2);
        }
    }
    ::_exit(0);
}

TEST_F(PrefsStoreTest, KilledWriterLeavesEachKeyWithTheOldOrTheNewValue) {
    // How many confirmations to wait for, then how long to let the writer run
    // on before the kill: short and long bursts (the long ones cross WAL
    // checkpoints), at varying moments within a set. Each waits for at least
    // one finished set of every key.
    const struct {
        int confirmations;
        int extraMicros;
    } rounds[] = {{5, 0}, {6, 150}, {40, 700}, {900, 90}, {13, 2300}, {1600, 1}, {250, 420}, {7, 55}};

    // The rounds share one directory, so each writer continues on the file that the previous kill
    // left behind.
    for (int round = 0; round < static_cast<int>(std::size(rounds)); ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Gives each round its own range of versions: round 2 starts at 2000001, so a value left
        // from round 1 cannot pass as a current one.
        const int base = round * 1000000;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child never runs the parent's half of the loop.
            RunWriter(Dir(), base, fds[1]);
        }
        ::close(fds[1]);

        // The parent has closed its copy of the write end above. While that copy was open, the
        // pipe would never report its end, and the draining loop after the kill would hang.
        std::map<int, int> confirmed;  // key -> last version the writer finished
        int seen = 0;
        auto readOne = [&] {
            Confirmation c{};
            // At the end of the pipe read returns 0, which ends both loops that call this.
            if (::read(fds[0], &c, sizeof c) != sizeof c) return false;
            confirmed[c.key] = c.version;
            ++seen;
            return true;
        };
        while (seen < rounds[round].confirmations && readOne()) {
        }
        ::usleep(static_cast<useconds_t>(rounds[round].extraMicros));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Collects the confirmations sent between the last read and the kill. The writer is
        // already gone, so the map ends up with the last version it reported for each key.
        while (readOne()) {
        }
        ::close(fds[0]);
        // A writer that reached its time limit or failed to write to the pipe exits normally; the
        // round would then have tested no kill at all.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own";
        ASSERT_GE(seen, rounds[round].confirmations);

        LogCapture log;
        // Lives only until the end of the round, so the next fork does not hand the child an open
        // SQLite connection, which must not be carried across a fork.
        PrefsStore store(Dir());
        ASSERT_FALSE(store.IsInMemory());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the store should reopen cleanly";
        EXPECT_TRUE(AsideFiles(Dir()).empty());
        for (int key = 0; key <= kStringKeys; ++key) {
            SCOPED_TRACE(key);
            // Checked first because operator[] would silently insert version 0 for a missing key.
            ASSERT_TRUE(confirmed.count(key));
            const int done = confirmed[key];
            long version = 0;
            if (key == kCounterKey) {
                version = store.GetInt("save.counter", -1);
            } else {
                const std::string value = store.GetString(StringKey(key), "<missing>");
                version = ParseVersionedValue(key, value);
                ASSERT_GE(version, 0) << "torn value: " << value.substr(0, 80);
            }
            // If the last confirmed version of a key is 12, the store may hold 12, or 13 when the
            // kill came after the commit but before the confirmation. An 11 would mean a finished
            // set was lost, and 14 is impossible because 13 would have been confirmed first.
            EXPECT_TRUE(version == done || version == done + 1)
                << "stored " << version << ", writer had finished " << done;
        }
    }
}

}  // namespace
}  // namespace sky
