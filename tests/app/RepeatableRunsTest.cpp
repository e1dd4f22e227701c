// The same command line gives the same frames, events and stored values
// every time: headless runs from fresh data directories, for each way the
// consent scene can go, store the same preferences and write the same
// analytics journal, and a run with consent stored reaches "LoadingScene"
// every time.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/app/AppTestSupport.h"

namespace sky::test {
namespace {

constexpr int kRuns = 10;
constexpr double kSeconds = 8;  // past the frame-rate probe's 5 s in the services scene

// Every stored key with its type and value, in key order.
std::string StoreDump(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + file.string();
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 3; ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                out += text ? reinterpret_cast<const char*>(text) : "NULL";
                out += i < 2 ? "|" : "\n";
            }
        }
    } else {
        out = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

struct Outcome {
    std::string store;
    std::string journal;
    bool reachedLoadingScene = false;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "store:\n" << o.store << "journal:\n" << o.journal << "reached LoadingScene: " << o.reachedLoadingScene;
}

class RepeatableRunsTest : public AppRunTest {
protected:
    Outcome RunFresh(bool consentStored) {
        FreshDataDirectory();
        if (consentStored) Store("PlayerConsent", 1);
        AppOptions o;
        o.seconds = kSeconds;
        EXPECT_EQ(Run(o), 0);
        Outcome r;
        r.reachedLoadingScene = ReachedLoadingScene();
        PlayerPrefs::Close();
        r.store = StoreDump(dir / "prefs.sqlite");
        r.journal = FileText(dir / "analytics.jsonl");
        return r;
    }
};

TEST_F(RepeatableRunsTest, FreshRunsStoreAndReportTheSameEveryTime) {
    struct Case {
        const char* what;
        bool consentStored;
        bool form;
        bool reachesLoadingScene;
    };
    const Case cases[] = {
        {"first start: the privacy screen waits", false, false, false},
        {"consent stored", true, false, true},
        {"the plug-in's form", false, true, true},
    };
    for (const Case& c : cases) {
        // The plug-in takes its time, in game seconds: far longer than a
        // whole run takes on the wall clock.
        DrovikCmpScript script;
        script.formAvailable = c.form;
        script.infoDelay = 0.5f;
        script.formDelay = 1.0f;
        InstallDrovikCmp(NativeBridge::Instance(), script);
        const Outcome first = RunFresh(c.consentStored);
        EXPECT_EQ(first.reachedLoadingScene, c.reachesLoadingScene) << c.what;
        EXPECT_NE(first.store.find("EuropeanUser|int|" + std::string(c.form ? "1" : "0")), std::string::npos)
            << c.what << "\n" << first.store;
        if (c.reachesLoadingScene) {
            // The simulated date: 2024-01-01 00:00 UTC at start, quit 8 s later.
            EXPECT_NE(first.store.find("lastDateTime|string|'1704067208000'"), std::string::npos)
                << c.what << "\n" << first.store;
            EXPECT_NE(first.journal.find("\"event\":\"MedianFps\""), std::string::npos) << c.what;
        }
        for (int run = 2; run <= kRuns; ++run) EXPECT_EQ(RunFresh(c.consentStored), first) << c.what << ", run " << run;
    }
}

}  // namespace
}  // namespace sky::test
