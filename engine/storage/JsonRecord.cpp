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

bool ParseJsonText(std::string_view text, OrderedJson& out, std::string* error) {
    try {
        out = OrderedJson::parse(text.begin(), text.end());
        return true;
    } catch (const OrderedJson::exception& e) {
        if (error) {
            // Drop the "[json.exception.parse_error.101] " prefix.
            std::string_view message = e.what();
            if (const auto close = message.find("] "); message.starts_with("[json.exception.") && close != message.npos)
                message.remove_prefix(close + 2);
            *error = std::string(message);
        }
        return false;
    }
}

}  // namespace sky::detail
