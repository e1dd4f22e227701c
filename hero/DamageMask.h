/*
 * Pairs each target group with an explicit integer and, through EnumTraits, with a text name.
 */
#pragma once
// Whom a damage stream hurts.
#include "engine/core/EnumTable.h"

namespace sky {

enum class DamageMask : int { Enemies = 0, Player = 10, Everyone = 20 };

template <>
struct EnumTraits<DamageMask> {
    static constexpr EnumMember<DamageMask> members[] = {
        {DamageMask::Enemies, "Enemies"}, {DamageMask::Player, "Player"}, {DamageMask::Everyone, "Everyone"}};
};

}  // namespace sky
