/*
 * Describes frozen axes as a bit set, with operators to combine and test them and a name table for
 * reading them by text. Rigidbody::ApplySettings uses HasFlag to turn each axis bit into a factor
 * of 0 or 1.
 */
#pragma once
// Axes along which a Rigidbody may not move or turn (world axes), as bit flags.
#include "engine/core/EnumTable.h"

namespace sky {

enum class RigidbodyConstraints : int {
    None = 0,
    // Single axes run from 2 to 64 and bit 0 is unused. Scenes may hold the number, so renumbering
    // would change their meaning.
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    // The combined values are 14, 112 and 126.
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = ((1 << 1) | (1 << 2) | (1 << 3)) | ((1 << 4) | (1 << 5) | (1 << 6)),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// True when every bit of flag is set: FreezePositionX does not contain FreezePosition, since 2 &
// 14 is 2. Testing for None is always true.
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Scenes name one member or give the combined number.
template <>
struct EnumTraits<RigidbodyConstraints> {
    // Mixes without an entry, such as FreezePositionX | FreezeRotationY = 34, have no name here.
    static constexpr EnumMember<RigidbodyConstraints> members[] = {
        {RigidbodyConstraints::None, "None"},
        {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
        {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
        {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
        {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
        {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
        {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
        {RigidbodyConstraints::FreezePosition, "FreezePosition"},
        {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    };
};

}  // namespace sky
