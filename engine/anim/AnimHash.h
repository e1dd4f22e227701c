#pragma once
// Name hashes of animator parameters, states and tags (32-bit FNV-1a): the
// same text always gives the same number, so game code may keep them as
// constants (`static constexpr int kAttack = AnimHash("Attack")`).
#include <cstdint>
#include <string_view>

namespace sky {

constexpr int AnimHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace sky
