#pragma once
// A drop type with an amount: the unit of every reward, drop and need.
// Copied by value; the field names are the authored ones.
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"

namespace sky {

struct DropUnit {
    sky::DropType DropType = sky::DropType::SoftCurrency;
    int Amount = 0;

    static void Describe(TypeBuilder<DropUnit>& t) {
        t.Field("DropType", &DropUnit::DropType);
        t.Field("Amount", &DropUnit::Amount);
    }
};

}  // namespace sky
