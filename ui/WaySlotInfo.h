#pragma once
// One slot of the star-reward track: the reward, its amount and the stars
// the player must hold for it. Slots are authored in ascending order of
// NeededStars (TheWayTrack refuses a track that descends).
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"

namespace sky {

struct WaySlotInfo {
    DropType SlotReward = DropType::SoftCurrency;
    int RewardAmount = 1;
    int NeededStars = 0;

    static void Describe(TypeBuilder<WaySlotInfo>& t) {
        t.Field("SlotReward", &WaySlotInfo::SlotReward);
        t.Field("RewardAmount", &WaySlotInfo::RewardAmount);
        t.Field("NeededStars", &WaySlotInfo::NeededStars);
    }
};

}  // namespace sky
