/*
 * Wraps each named event in a record and passes it straight to the journal; an event without
 * parameters goes through the same path with an empty map.
 */
#include "sdk/analytics/EventAnalytics.h"

#include <string>

#include "sdk/analytics/AnalyticsJournal.h"

namespace sky {

void EventAnalytics::ReportEvent(std::string_view eventName) { ReportEvent(eventName, AnalyticsParams()); }

void EventAnalytics::ReportEvent(std::string_view eventName, const AnalyticsParams& params) {
    AnalyticsRecord r;
    r.service = AnalyticsService::EventAnalytics;
    r.eventName = std::string(eventName);
    r.params = params;
    AnalyticsJournal::Instance().Append(std::move(r));
}

}  // namespace sky
