#pragma once
// Held amount of one drop type in the save record.
#include "flow/DropType.h"

namespace sky {

struct CollectedResourceInfo {
    DropType resourceType = DropType::SoftCurrency;
    int amount = 0;

    void Reflect(auto& v) {
        v("resourceType", resourceType);
        v("amount", amount);
    }
    bool operator==(const CollectedResourceInfo&) const = default;
};

}  // namespace sky
