#pragma once
// One report to an outside analytics service, as the stand-ins keep it.
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AdRevenueEntry.h"
#include "sdk/analytics/AnalyticsParams.h"

namespace sky {

enum class AnalyticsService {
    EventAnalytics,  // named events with a parameter map
    Attribution,     // named events with alternating keys and values, ad revenue
};

struct AnalyticsRecord {
    AnalyticsService service = AnalyticsService::EventAnalytics;
    std::string eventName;                 // empty for an ad revenue entry
    AnalyticsParams params;                // event analytics
    std::vector<std::string> values;       // attribution: key, value, key, value...
    std::optional<AdRevenueEntry> adRevenue;  // attribution ad revenue
};

}  // namespace sky
