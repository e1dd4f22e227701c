/*
 * Builds attribution records for named events and ad revenue and appends them to the shared
 * journal, keeping no state of its own.
 */
#include "sdk/attribution/AttributionSdk.h"

#include "sdk/analytics/AnalyticsJournal.h"

namespace sky {

void AttributionSdk::RecordEvent(std::string_view eventName) { RecordEvent(eventName, {}); }

void AttributionSdk::RecordEvent(std::string_view eventName, std::vector<std::string> keysAndValues) {
    AnalyticsRecord r;
    r.service = AnalyticsService::Attribution;
    r.eventName = std::string(eventName);
    r.values = std::move(keysAndValues);
    AnalyticsJournal::Instance().Append(std::move(r));
}

void AttributionSdk::LogAdRevenue(const AdRevenueEntry& entry) {
    AnalyticsRecord r;
    r.service = AnalyticsService::Attribution;
    // The event name stays empty; the presence of this entry selects the revenue form in the
    // journal.
    r.adRevenue = entry;
    AnalyticsJournal::Instance().Append(std::move(r));
}

}  // namespace sky
