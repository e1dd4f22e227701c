#pragma once
// Event names sent through the generic analytics operations: the member
// names are the event names.
#include <string>

#include "engine/core/EnumTable.h"

namespace sky {

enum class AnalyticsEventType : int {
    MedianFps = 10,
    CategoryFps = 20,
    PersonSelect = 30,
    ret_by_sec = 50,
    ret_by_min = 51,
};

template <>
struct EnumTraits<AnalyticsEventType> {
    static constexpr EnumMember<AnalyticsEventType> members[] = {
        {AnalyticsEventType::MedianFps, "MedianFps"},
        {AnalyticsEventType::CategoryFps, "CategoryFps"},
        {AnalyticsEventType::PersonSelect, "PersonSelect"},
        {AnalyticsEventType::ret_by_sec, "ret_by_sec"},
        {AnalyticsEventType::ret_by_min, "ret_by_min"},
    };
};

// The event name of a member.
inline std::string EventName(AnalyticsEventType type) { return EnumToString(type); }

}  // namespace sky
