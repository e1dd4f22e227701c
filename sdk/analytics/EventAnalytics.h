#pragma once
// Stand-in of the event-analytics SDK: named events, with or without a
// parameter map, reported to the analytics journal as they come.
#include <string_view>

#include "sdk/analytics/AnalyticsParams.h"

namespace sky {

class EventAnalytics {
public:
    EventAnalytics() = delete;

    static void ReportEvent(std::string_view eventName);
    static void ReportEvent(std::string_view eventName, const AnalyticsParams& params);
};

}  // namespace sky
