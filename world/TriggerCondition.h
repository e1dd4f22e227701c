#pragma once
// What a conditional trigger asks of the hero before it fires.
#include "engine/core/EnumTable.h"

namespace sky {

enum class TriggerCondition : int { None = 0, HasSpell = 10, KilledEnemy = 20 };

template <>
struct EnumTraits<TriggerCondition> {
    static constexpr EnumMember<TriggerCondition> members[] = {
        {TriggerCondition::None, "None"},
        {TriggerCondition::HasSpell, "HasSpell"},
        {TriggerCondition::KilledEnemy, "KilledEnemy"},
    };
};

}  // namespace sky
