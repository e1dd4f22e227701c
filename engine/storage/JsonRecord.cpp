#include "engine/storage/JsonRecord.h"

#include <charconv>
#include <system_error>

namespace sky::detail {

double FloatToJsonDouble(float value) {
    // to_chars gives the shortest decimal that reads back as this float; the
    // double nearest that decimal prints as the same short text.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = 0.0;
    if (written.ec == std::errc()) {
        const auto read = std::from_chars(buf, written.ptr, shortest);
        // Guard against double rounding: fall back to the exact value.
        if (read.ec == std::errc() && static_cast<float>(shortest) == value) return shortest;
    }
    return static_cast<double>(value);
}

std::string DumpCompact(const OrderedJson& json) {
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace sky::detail
