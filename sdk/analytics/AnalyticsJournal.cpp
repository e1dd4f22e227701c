/*
 * Turns analytics records into JSON lines, appends them to a file and optionally keeps them in
 * memory. Both outputs are independent: a report can go to either, both or neither. One mutex
 * guards the recording flag, the records and the choice of directory, and callers get copies of
 * the stored data. The scoped recorder drives the same single journal, switching it to memory only
 * and back to its defaults afterwards.
 */
#include "sdk/analytics/AnalyticsJournal.h"

#include <fstream>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

// Declared ahead because maps and values convert each other recursively.
Json ParamsToJson(const AnalyticsParams& params);

Json ValueToJson(const AnalyticsValue& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, AnalyticsParams>) {
                return ParamsToJson(x);
            } else if constexpr (std::is_same_v<T, float>) {
                // Widening exposes the float's exact value: 0.1f is written as
                // 0.10000000149011612. The type entry beside it still says float.
                return static_cast<double>(x);
            } else {
                return x;
            }
        },
        v);
}

Json ParamsToJson(const AnalyticsParams& params) {
    Json a = Json::array();
    for (const AnalyticsParam& p : params.entries()) {
        Json e = Json::object();
        e["key"] = p.key;
        e["type"] = std::string(AnalyticsTypeName(p.value));
        e["value"] = ValueToJson(p.value);
        a.push_back(std::move(e));
    }
    return a;
}

}  // namespace

AnalyticsJournal& AnalyticsJournal::Instance() {
    static AnalyticsJournal journal;
    return journal;
}

std::string AnalyticsJournal::ToJsonLine(const AnalyticsRecord& r) {
    Json j = Json::object();
    j["service"] = r.service == AnalyticsService::EventAnalytics ? "events" : "attribution";
    // A record holding ad revenue takes this form alone; its event name, params and values are not
    // written.
    if (r.adRevenue) {
        const AdRevenueEntry& e = *r.adRevenue;
        Json rev = Json::object();
        rev["mediationPlatform"] = e.mediationPlatform;
        rev["currency"] = e.currency;
        rev["revenue"] = e.revenue;
        rev["adUnitId"] = e.adUnitId;
        rev["adUnitName"] = e.adUnitName;
        rev["adType"] = e.adType;
        rev["revenuePrecision"] = e.revenuePrecision;
        rev["networkName"] = e.networkName;
        j["adRevenue"] = std::move(rev);
        return j.dump();
    }
    j["event"] = r.eventName;
    if (r.service == AnalyticsService::EventAnalytics) {
        j["params"] = ParamsToJson(r.params);
    } else {
        j["values"] = r.values;
    }
    return j.dump();
}

void AnalyticsJournal::Append(AnalyticsRecord record) {
    std::lock_guard lock(mutex_);
    // Resolved for each report, so a changed data directory takes effect with the next one.
    const std::filesystem::path file = OutputFileLocked();
    if (!file.empty()) {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (out) out << ToJsonLine(record) << '\n';
        if (!out) {
            // Logged only when the failing file differs from the last one, so repeated failures on
            // one path give a single error.
            if (failedFile_ != file) Log::Error("analytics: cannot append to {}", file.string());
            failedFile_ = file;
        } else {
            failedFile_.clear();  // writable again: a later failure is reported anew
        }
    }
    // Moved last because the JSON line above still reads the record. A failed write does not stop
    // it from being kept.
    if (recording_) records_.push_back(std::move(record));
}

void AnalyticsJournal::SetRecording(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

bool AnalyticsJournal::recording() const {
    std::lock_guard lock(mutex_);
    return recording_;
}

std::vector<AnalyticsRecord> AnalyticsJournal::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void AnalyticsJournal::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void AnalyticsJournal::SetOutputDirectory(std::filesystem::path directory) {
    std::lock_guard lock(mutex_);
    fixedDirectory_ = std::move(directory);
    failedFile_.clear();
}

void AnalyticsJournal::FollowPreferenceStore() {
    std::lock_guard lock(mutex_);
    fixedDirectory_.reset();
    failedFile_.clear();
}

std::filesystem::path AnalyticsJournal::OutputFile() const {
    std::lock_guard lock(mutex_);
    return OutputFileLocked();
}

// The caller must hold the mutex, which is not recursive; that is why Append calls this and not
// OutputFile.
std::filesystem::path AnalyticsJournal::OutputFileLocked() const {
    // A set but empty directory means no file, while an unset one follows the preference store.
    const std::filesystem::path dir = fixedDirectory_ ? *fixedDirectory_ : PlayerPrefs::DataDirectory();
    if (dir.empty()) return {};
    return dir / kFileName;
}

ScopedAnalyticsRecording::ScopedAnalyticsRecording() {
    AnalyticsJournal& j = AnalyticsJournal::Instance();
    // File output stops before recording starts. The empty path is a fixed choice here, not a
    // return to the store.
    j.SetOutputDirectory({});
    j.ClearRecords();
    j.SetRecording(true);
}

// Leaves the journal at its defaults, not in the state the constructor found, so an inner scope
// would end the recording of an outer one.
ScopedAnalyticsRecording::~ScopedAnalyticsRecording() {
    AnalyticsJournal& j = AnalyticsJournal::Instance();
    j.SetRecording(false);
    j.ClearRecords();
    j.FollowPreferenceStore();
}

std::vector<AnalyticsRecord> ScopedAnalyticsRecording::records(AnalyticsService service) const {
    std::vector<AnalyticsRecord> out;
    // The call returns a copy, so moving out of it leaves the journal's records intact.
    for (AnalyticsRecord& r : records())
        if (r.service == service) out.push_back(std::move(r));
    return out;
}

}  // namespace sky
