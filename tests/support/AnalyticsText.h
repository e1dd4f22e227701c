#pragma once
// Recorded analytics as compact text, for comparing in tests.
#include <string>
#include <type_traits>
#include <variant>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "sdk/analytics/AnalyticsJournal.h"

namespace sky::test {

// "key:type=value" per entry, a map as "key:map={...}".
inline std::string ParamsText(const AnalyticsParams& params) {
    std::string out;
    for (const AnalyticsParam& p : params.entries()) {
        if (!out.empty()) out += ", ";
        out += p.key + ":" + std::string(AnalyticsTypeName(p.value)) + "=";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, AnalyticsParams>) {
                    out += "{" + ParamsText(v) + "}";
                } else {
                    out += fmt::format("{}", v);
                }
            },
            p.value);
    }
    return out;
}

// "name(params)" of an event-analytics record; "attribution:name[k,v]" of an
// attribution event.
inline std::string RecordText(const AnalyticsRecord& r) {
    if (r.service == AnalyticsService::EventAnalytics) return r.eventName + "(" + ParamsText(r.params) + ")";
    if (r.adRevenue) return "attribution:revenue";
    return "attribution:" + r.eventName + "[" + fmt::format("{}", fmt::join(r.values, ",")) + "]";
}

}  // namespace sky::test
