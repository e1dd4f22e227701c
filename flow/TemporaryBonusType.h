#pragma once
// Timed bonuses. `Debuff` is a valid key without an effect on the hero.
#include "engine/core/EnumTable.h"

namespace sky {

enum class TemporaryBonusType : int {
    MovementSpeed = 0,
    EndlessMana = 1,
    EndlessHealth = 2,
    Debuff = 3,
};

template <>
struct EnumTraits<TemporaryBonusType> {
    static constexpr EnumMember<TemporaryBonusType> members[] = {
        {TemporaryBonusType::MovementSpeed, "MovementSpeed"},
        {TemporaryBonusType::EndlessMana, "EndlessMana"},
        {TemporaryBonusType::EndlessHealth, "EndlessHealth"},
        {TemporaryBonusType::Debuff, "Debuff"},
    };
};

}  // namespace sky
