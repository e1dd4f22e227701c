#pragma once
// The star-reward track as a data asset: its slots in the order the player
// reaches them. A track whose needs descend anywhere fails its load at the
// first slot that needs fewer stars than the one before it.
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "ui/WaySlotInfo.h"

namespace sky {

class TheWayTrack : public DataAsset {
public:
    static void Describe(TypeBuilder<TheWayTrack>& t);

    std::vector<WaySlotInfo> waySlots;
};

}  // namespace sky
