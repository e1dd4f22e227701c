#pragma once
// Stand-in of the attribution SDK: named events, optionally with an
// alternating list of keys and values, and ad revenue entries, reported to
// the analytics journal as they come.
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/AdRevenueEntry.h"

namespace sky {

class AttributionSdk {
public:
    AttributionSdk() = delete;

    static void RecordEvent(std::string_view eventName);
    // keysAndValues: key, value, key, value...
    static void RecordEvent(std::string_view eventName, std::vector<std::string> keysAndValues);
    static void LogAdRevenue(const AdRevenueEntry& entry);
};

}  // namespace sky
