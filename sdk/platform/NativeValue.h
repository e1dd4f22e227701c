#pragma once
// A value passed to or returned from a native platform class: nothing, a
// flag, a number, a text or a native object.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace sky {

class NativeObject;

using NativeValue =
    std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, std::shared_ptr<NativeObject>>;

}  // namespace sky
