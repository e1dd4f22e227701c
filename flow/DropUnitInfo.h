#pragma once
// One row of a drop table: what it drops, how likely, and the amount range
// (the amount stays below AmountMax unless it equals AmountMin). The two
// bounds are not ordered by the authoring rules: a maximum below the minimum
// yields the minimum.
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"

namespace sky {

struct DropUnitInfo {
    sky::DropType DropType = sky::DropType::SoftCurrency;
    float DropChance = 1.0f;  // 0..1, per roll
    int AmountMin = 1;
    int AmountMax = 1;

    static void Describe(TypeBuilder<DropUnitInfo>& t) {
        t.Field("DropType", &DropUnitInfo::DropType);
        t.Field("DropChance", &DropUnitInfo::DropChance).AtLeast(0.0f).AtMost(1.0f);
        t.Field("AmountMin", &DropUnitInfo::AmountMin).AtLeast(1);
        t.Field("AmountMax", &DropUnitInfo::AmountMax).AtLeast(1);
    }
};

}  // namespace sky
