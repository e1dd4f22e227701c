#pragma once
// A pair of 32-bit whole numbers (grid cells, texture sizes).
#include <cstdint>

namespace sky {

struct IntPair {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const IntPair&, const IntPair&) = default;
};

}  // namespace sky
