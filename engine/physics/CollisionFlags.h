/*
 * Gives each touched side of a capsule its own bit, with operators to combine and test them.
 */
#pragma once
// Which parts of a CharacterController's capsule touched something during Move.
#include "engine/core/EnumTable.h"

namespace sky {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// True when the two share at least one bit. Sides | Below is 5, and 5 & 4 is nonzero, so Below is
// found; asking for None is always false.
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

template <>
struct EnumTraits<CollisionFlags> {
    static constexpr EnumMember<CollisionFlags> members[] = {
        {CollisionFlags::None, "None"},
        {CollisionFlags::Sides, "Sides"},
        {CollisionFlags::Above, "Above"},
        {CollisionFlags::Below, "Below"},
    };
};

}  // namespace sky
