#pragma once
// Parameters of an analytics event: string keys in the order they were
// added, each value a 32-bit integer, a 32-bit float, a 64-bit float, a
// string or a nested map of the same kinds. Setting a key again replaces
// its value in place.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

struct AnalyticsParam;
struct AnalyticsValueHolder;

class AnalyticsParams {
public:
    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<AnalyticsParam> entries);

    AnalyticsParams& Set(std::string key, AnalyticsValueHolder value);

    const std::vector<AnalyticsParam>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The entry of a key, or null.
    const AnalyticsParam* Find(std::string_view key) const;

    bool operator==(const AnalyticsParams& other) const;

private:
    std::vector<AnalyticsParam> entries_;
};

using AnalyticsValue = std::variant<std::int32_t, float, double, std::string, AnalyticsParams>;

// Implicit conversions for Set: int, float, double, text or a map.
struct AnalyticsValueHolder {
    AnalyticsValueHolder(std::int32_t v) : value(v) {}
    AnalyticsValueHolder(float v) : value(v) {}
    AnalyticsValueHolder(double v) : value(v) {}
    AnalyticsValueHolder(std::string v) : value(std::move(v)) {}
    AnalyticsValueHolder(const char* v) : value(std::string(v)) {}
    AnalyticsValueHolder(std::string_view v) : value(std::string(v)) {}
    AnalyticsValueHolder(AnalyticsParams v) : value(std::move(v)) {}
    AnalyticsValueHolder(AnalyticsValue v) : value(std::move(v)) {}
    AnalyticsValue value;
};

struct AnalyticsParam {
    AnalyticsParam(std::string k, AnalyticsValueHolder v) : key(std::move(k)), value(std::move(v.value)) {}
    std::string key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParam& other) const = default;
};

// "int", "float", "double", "string" or "map".
std::string_view AnalyticsTypeName(const AnalyticsValue& value);

}  // namespace sky
