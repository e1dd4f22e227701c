#pragma once
// Where the analytics stand-ins put their reports: one JSON object per line
// in <directory>/analytics.jsonl, and, while recording is on, in memory for
// tests. The directory follows the preference store's data directory unless
// one is set. Thread-safe.
//
// Line forms (keys in this order):
//   {"service":"events","event":"level_started","params":[{"key":"level_name","type":"string","value":"Hub"}, ...]}
//   {"service":"attribution","event":"user_new","values":["reward_type","revive_hero"]}
//   {"service":"attribution","adRevenue":{"mediationPlatform":"Applovin","currency":"USD","revenue":0.01, ...}}
// A map value is written as the array of its entries, in the same form.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsRecord.h"

namespace sky {

class AnalyticsJournal {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static AnalyticsJournal& Instance();

    void Append(AnalyticsRecord record);

    void SetRecording(bool on);
    bool recording() const;
    std::vector<AnalyticsRecord> records() const;
    void ClearRecords();

    // A fixed directory (empty: no file), or back to following the store.
    void SetOutputDirectory(std::filesystem::path directory);
    void FollowPreferenceStore();
    // The file the next report goes to; empty when none.
    std::filesystem::path OutputFile() const;

    static std::string ToJsonLine(const AnalyticsRecord& record);

private:
    std::filesystem::path OutputFileLocked() const;

    mutable std::mutex mutex_;
    bool recording_ = false;
    std::vector<AnalyticsRecord> records_;
    std::optional<std::filesystem::path> fixedDirectory_;
    // The file that last failed to take a report, logged once until a write
    // succeeds or the directory is chosen again.
    std::filesystem::path failedFile_;
};

// Records every report while it lives and writes no file; for tests.
class ScopedAnalyticsRecording {
public:
    ScopedAnalyticsRecording();
    ~ScopedAnalyticsRecording();
    ScopedAnalyticsRecording(const ScopedAnalyticsRecording&) = delete;
    ScopedAnalyticsRecording& operator=(const ScopedAnalyticsRecording&) = delete;

    std::vector<AnalyticsRecord> records() const { return AnalyticsJournal::Instance().records(); }
    // Records of one service only.
    std::vector<AnalyticsRecord> records(AnalyticsService service) const;
    void Clear() { AnalyticsJournal::Instance().ClearRecords(); }
};

}  // namespace sky
