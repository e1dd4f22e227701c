// The game killed (SIGKILL) at random moments, again and again on one data
// directory: after every kill the store passes SQLite's integrity check and
// no committed progress went back; a clean run afterwards still plays on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/app/AppTestSupport.h"
#include "tests/app/GameProcess.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// The sanitizer build runs several times slower: fewer kills keep it in
// the suite's time, and it is there for memory faults, not for the count.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 30;
#else
constexpr int kKills = 100;
#endif

struct StoreCheck {
    std::string integrity;
    std::map<std::string, long long> progress;  // counters that only ever rise
};

StoreCheck ReadStore(const fs::path& file) {
    StoreCheck c;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        c.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return c;
    }
    auto each = [db](const char* sql, auto&& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
        return true;
    };
    auto text = [](sqlite3_stmt* st, int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    if (!each("PRAGMA integrity_check", [&](sqlite3_stmt* st) { c.integrity += text(st, 0); }))
        c.integrity = sqlite3_errmsg(db);
    each("SELECT key, value FROM prefs WHERE key IN ('SessionNumber', 'totalQuestCount', 'playerSaves')",
         [&](sqlite3_stmt* st) {
             const std::string key = text(st, 0);
             if (key != "playerSaves") {
                 c.progress[key] = sqlite3_column_int64(st, 1);
                 return;
             }
             const auto saves = nlohmann::json::parse(text(st, 1), nullptr, false);
             if (!saves.is_object()) {
                 c.progress["playerSaves unreadable"] = 0;
                 return;
             }
             for (const char* field : {"sessionNumber", "currentLevelNumber", "currentPlayerLevel"})
                 c.progress[std::string("playerSaves.") + field] = saves.value(field, -1LL);
         });
    sqlite3_close(db);
    return c;
}

TEST(KillSafetyTest, KilledRunsNeverCorruptOrRollBackTheStore) {
    const fs::path dir = fs::temp_directory_path() / ("sky-kills-" + std::to_string(::getpid()));
    PrepareDataDirectoryForTheHub(dir);
    const fs::path log = dir.parent_path() / (dir.filename().string() + ".out");
    // How long this build on this machine takes from start-up into the hub,
    // where the level stores its session: the kills fall before and after.
    const auto before = std::chrono::steady_clock::now();
    {
        GameProcess calibration({"--headless", "--scene", "LoadingScene", "--frames", "200", "--data-dir", dir.string()},
                                log);
        const int status = calibration.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(log);
    }
    const int intoTheHubMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count());
    std::map<std::string, long long> committed = ReadStore(dir / "prefs.sqlite").progress;
    const long long firstSession = committed["playerSaves.sessionNumber"];
    std::mt19937 rng(20240101);
    std::uniform_int_distribution<int> killAfterMs(0, intoTheHubMs * 3 / 2 + 50);
    for (int i = 0; i < kKills; ++i) {
        const int ms = killAfterMs(rng);
        {
            GameProcess game({"--headless", "--scene", "LoadingScene", "--random-input", std::to_string(i),
                              "--data-dir", dir.string()},
                             log);
            ASSERT_TRUE(game.started());
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            game.Kill();
            const int status = game.Wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "kill " << i << " after " << ms << " ms: the game ended by itself\n" << FileText(log);
        }
        const StoreCheck check = ReadStore(dir / "prefs.sqlite");
        ASSERT_EQ(check.integrity, "ok") << "kill " << i << " after " << ms << " ms";
        for (const auto& [key, value] : committed) {
            const auto now = check.progress.find(key);
            ASSERT_NE(now, check.progress.end()) << key << " lost at kill " << i << " after " << ms << " ms";
            ASSERT_GE(now->second, value) << key << " went back at kill " << i << " after " << ms << " ms";
        }
        for (const auto& [key, value] : check.progress) committed[key] = std::max(committed[key], value);
    }
    EXPECT_GT(committed["playerSaves.sessionNumber"], firstSession) << "no killed run got as far as storing its session";

    // A whole run on the same directory plays into the hub and counts its session.
    GameProcess clean({"--headless", "--scene", "LoadingScene", "--frames", "600", "--data-dir", dir.string()}, log);
    const int status = clean.Wait();
    const std::string output = FileText(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("Hub_Scene_New"), std::string::npos) << output;
    const StoreCheck after = ReadStore(dir / "prefs.sqlite");
    EXPECT_EQ(after.integrity, "ok");
    EXPECT_GT(after.progress.at("playerSaves.sessionNumber"), std::max(firstSession, 0LL));
    fs::remove_all(dir);
    fs::remove(log);
}

}  // namespace
}  // namespace sky::test
