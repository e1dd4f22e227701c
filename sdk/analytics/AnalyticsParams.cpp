/*
 * Stores event parameters as a flat list searched linearly by key. Set keeps keys unique, and the
 * constructor goes through it, so {a:1, b:2, a:3} ends as a:3, b:2.
 */
#include "sdk/analytics/AnalyticsParams.h"

#include <algorithm>

namespace sky {

AnalyticsParams::AnalyticsParams(std::initializer_list<AnalyticsParam> entries) {
    for (const AnalyticsParam& e : entries) Set(e.key, AnalyticsValueHolder(e.value));
}

AnalyticsParams& AnalyticsParams::Set(std::string key, AnalyticsValueHolder value) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const AnalyticsParam& e) { return e.key == key; });
    if (it != entries_.end()) {
        it->value = std::move(value.value);
    } else {
        entries_.emplace_back(std::move(key), std::move(value));
    }
    return *this;
}

// The pointer refers into the list, so a later Set that adds a key can invalidate it.
const AnalyticsParam* AnalyticsParams::Find(std::string_view key) const {
    for (const AnalyticsParam& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

// Order counts: the same entries added in another order compare unequal.
bool AnalyticsParams::operator==(const AnalyticsParams& other) const { return entries_ == other.entries_; }

std::string_view AnalyticsTypeName(const AnalyticsValue& value) {
    // The cases follow the order of the alternatives in AnalyticsValue and must change with it.
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        case 2: return "double";
        case 3: return "string";
        default: return "map";
    }
}

}  // namespace sky
