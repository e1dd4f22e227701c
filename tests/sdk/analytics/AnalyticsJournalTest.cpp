// The analytics stand-ins' journal: typed, ordered parameters (nested maps
// included) as JSON lines in <dir>/analytics.jsonl, recorded reports for
// tests, attribution events and ad revenue entries with their fields in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/log/Log.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/attribution/AttributionSdk.h"

namespace sky {
namespace {

// Checks how analytics reports become JSON lines and where they go: to a file, to an in-memory
// recording, or to both. The parameter and formatting tests work on plain values, while the others
// report through the service front ends into one shared journal instance. Since that instance
// outlives a test, each test sets its own output and recording before it reports. The file is read
// back line by line to compare it with the recording.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsParamsTest, KeepsInsertionOrderAndReplacesInPlace) {
    AnalyticsParams p{{"b", 1}, {"a", "x"}};
    p.Set("c", 2.5);
    // Setting an existing key overwrites its value where it stands: "b" stays first with 7 and the
    // size stays 3.
    p.Set("b", 7);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p.entries()[0].key, "b");
    // std::get throws on another alternative, so this also checks that a plain int is stored as a
    // 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(p.entries()[0].value), 7);
    EXPECT_EQ(p.entries()[1].key, "a");
    EXPECT_EQ(p.entries()[2].key, "c");
    EXPECT_EQ(AnalyticsTypeName(p.Find("c")->value), "double");
    EXPECT_EQ(p.Find("missing"), nullptr);
}

TEST(AnalyticsJournalTest, WritesTypedOrderedJsonLines) {
    AnalyticsRecord events;
    events.eventName = "upgrade_purchased";
    // The literals pick the types: 10.5f is written as "float" and 0.25 as "double". The quote
    // inside the last string must come out escaped.
    events.params = AnalyticsParams{{"MaxHP", AnalyticsParams{{"level", 3}}}, {"f", 10.5f}, {"d", 0.25}, {"s", "t\"q"}};
    EXPECT_EQ(AnalyticsJournal::ToJsonLine(events),
              R"({"service":"events","event":"upgrade_purchased","params":[)"
              R"({"key":"MaxHP","type":"map","value":[{"key":"level","type":"int","value":3}]},)"
              R"({"key":"f","type":"float","value":10.5},{"key":"d","type":"double","value":0.25},)"
              R"({"key":"s","type":"string","value":"t\"q"}]})");

    // Attribution lines carry a flat list of values where event lines carry typed parameters. The
    // record above set no service and was written as "events", so that is the default.
    AnalyticsRecord attribution;
    attribution.service = AnalyticsService::Attribution;
    attribution.eventName = "rewarded_ads_shown";
    attribution.values = {"reward_type", "revive_hero"};
    EXPECT_EQ(AnalyticsJournal::ToJsonLine(attribution),
              R"({"service":"attribution","event":"rewarded_ads_shown","values":["reward_type","revive_hero"]})");

    // With a revenue entry and no event name, the line holds neither an event nor a values field.
    AnalyticsRecord revenue;
    revenue.service = AnalyticsService::Attribution;
    revenue.adRevenue = AdRevenueEntry{"Applovin", "USD", 0.5, "u1", "u2", "Rewarded", "exact", "Net"};
    EXPECT_EQ(AnalyticsJournal::ToJsonLine(revenue),
              R"({"service":"attribution","adRevenue":{"mediationPlatform":"Applovin","currency":"USD",)"
              R"("revenue":0.5,"adUnitId":"u1","adUnitName":"u2","adType":"Rewarded","revenuePrecision":"exact",)"
              R"("networkName":"Net"}})");
}

TEST(AnalyticsJournalTest, ReportsGoToTheFileAndToTheRecording) {
    // The process id keeps test runs at the same time out of each other's folder. It is emptied
    // first because leftover lines would break the exact count below.
    const auto dir = std::filesystem::temp_directory_path() / ("sky-journal-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AnalyticsJournal& journal = AnalyticsJournal::Instance();
    journal.SetOutputDirectory(dir);
    journal.ClearRecords();
    journal.SetRecording(true);
    AttributionSdk::RecordEvent("user_new");
    EventAnalytics::ReportEvent("user_new");
    EventAnalytics::ReportEvent("level_started", {{"level_name", "Hub"}, {"level_count", 3}});
    // Switching recording off stops only the copies in memory: the next report still reaches the
    // file, giving four lines but three records.
    journal.SetRecording(false);
    EventAnalytics::ReportEvent("not_recorded");

    EXPECT_EQ(journal.OutputFile(), dir / "analytics.jsonl");
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"service":"attribution","event":"user_new","values":[]})");
    EXPECT_EQ(lines[1], R"({"service":"events","event":"user_new","params":[]})");
    EXPECT_EQ(lines[3], R"({"service":"events","event":"not_recorded","params":[]})");
    const auto recorded = journal.records();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[2].eventName, "level_started");
    EXPECT_EQ(recorded[2].params, (AnalyticsParams{{"level_name", "Hub"}, {"level_count", 3}}));

    journal.ClearRecords();
    journal.FollowPreferenceStore();
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsJournalTest, UnwritableDirectoryIsReportedOnceAndRecordingGoesOn) {
    ScopedAnalyticsRecording recording;
    AnalyticsJournal& journal = AnalyticsJournal::Instance();
    // On Linux, /proc takes no new directories, whatever the user's rights, so each write fails.
    journal.SetOutputDirectory("/proc/sky-no-such-dir");
    LogCapture log;
    EventAnalytics::ReportEvent("a");
    EventAnalytics::ReportEvent("b");
    EXPECT_EQ(recording.records().size(), 2u);
    // Two failed writes log one error, while both reports are still recorded.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // Chosen again, or failing again after a write went through: reported anew.
    journal.SetOutputDirectory("/proc/sky-no-such-dir");
    EventAnalytics::ReportEvent("c");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    const auto dir = std::filesystem::temp_directory_path() / ("sky-journal-ok-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    journal.SetOutputDirectory(dir);
    // This write succeeds, which arms the error report again; the failure of "e" therefore raises
    // the count to 3.
    EventAnalytics::ReportEvent("d");
    std::filesystem::remove_all(dir);
    EventAnalytics::ReportEvent("e");  // the directory went away
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(recording.records().size(), 5u);
}

TEST(AnalyticsJournalTest, ScopedRecordingWritesNoFile) {
    ScopedAnalyticsRecording recording;
    // Under a scoped recording the journal has no output file, so the report exists only in
    // memory.
    EXPECT_TRUE(AnalyticsJournal::Instance().OutputFile().empty());
    EventAnalytics::ReportEvent("x");
    EXPECT_EQ(recording.records(AnalyticsService::EventAnalytics).size(), 1u);
    EXPECT_TRUE(recording.records(AnalyticsService::Attribution).empty());
}

}  // namespace
}  // namespace sky
