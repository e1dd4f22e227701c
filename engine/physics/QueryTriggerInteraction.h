#pragma once
// Whether a physics query reports trigger colliders.
#include "engine/core/EnumTable.h"

namespace sky {

// UseGlobal follows Physics::queriesHitTriggers() (true by default).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

template <>
struct EnumTraits<QueryTriggerInteraction> {
    static constexpr EnumMember<QueryTriggerInteraction> members[] = {
        {QueryTriggerInteraction::UseGlobal, "UseGlobal"},
        {QueryTriggerInteraction::Ignore, "Ignore"},
        {QueryTriggerInteraction::Collide, "Collide"},
    };
};

}  // namespace sky
