#pragma once
// The stored records of the terraforming sites. "TerrainPartsSaveKey": the
// finished sites in the order they were first finished, e.g.
// {"terrainParts":[{"index":2,"swapped":true},{"index":0,"swapped":true}]}.
// "TerrainPartsPaidKey": the units paid toward sites not finished yet, e.g.
// {"paidParts":[{"index":1,"paid":[{"DropType":20,"Amount":2}]}]}.
#include <vector>

#include "flow/DropType.h"

namespace sky {

struct TerrainPartState {
    int index = 0;
    bool swapped = false;
    void Reflect(auto& v) {
        v("index", index);
        v("swapped", swapped);
    }
};

struct TerrainPartsState {
    std::vector<TerrainPartState> terrainParts;
    void Reflect(auto& v) { v("terrainParts", terrainParts); }
};

struct PaidResource {
    sky::DropType DropType = sky::DropType::SoftCurrency;
    int Amount = 0;
    void Reflect(auto& v) {
        v("DropType", DropType);
        v("Amount", Amount);
    }
};

struct TerrainPartPaid {
    int index = 0;
    std::vector<PaidResource> paid;
    void Reflect(auto& v) {
        v("index", index);
        v("paid", paid);
    }
};

struct TerrainPartsPaidState {
    std::vector<TerrainPartPaid> paidParts;
    void Reflect(auto& v) { v("paidParts", paidParts); }
};

}  // namespace sky
