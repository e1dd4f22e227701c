#pragma once
// The player's save record: one compact JSON object of fourteen keys in this
// order under "playerSaves"; enumerations are stored as their numbers.
#include <vector>

#include "flow/CollectedResourceInfo.h"
#include "flow/DropType.h"
#include "flow/PlayerUpgradeInfo.h"
#include "hero/MagicSchool.h"

namespace sky {

struct PlayerSaves {
    std::vector<DropType> collectedDropTypes;               // each type once, first-seen order
    std::vector<CollectedResourceInfo> resourcesCollected;  // held resources, first-seen order
    int softCurrencyAmount = 0;
    int hardCurrencyAmount = 0;
    int currentLevelNumber = 0;
    int currentPlayerLevel = 1;
    int currentPlayerExp = 0;
    int currentInventorySize = 0;
    int sessionNumber = 1;
    int deathsCounter = 0;
    std::vector<PlayerUpgradeInfo> playerUpgrades;
    float timeInStealth = 0.0f;  // seconds, over all runs
    MagicSchool currentWeapon = MagicSchool::Fire;
    std::vector<int> collectedWaySlots;  // may hold an index twice

    void Reflect(auto& v) {
        v("collectedDropTypes", collectedDropTypes);
        v("resourcesCollected", resourcesCollected);
        v("softCurrencyAmount", softCurrencyAmount);
        v("hardCurrencyAmount", hardCurrencyAmount);
        v("currentLevelNumber", currentLevelNumber);
        v("currentPlayerLevel", currentPlayerLevel);
        v("currentPlayerExp", currentPlayerExp);
        v("currentInventorySize", currentInventorySize);
        v("sessionNumber", sessionNumber);
        v("deathsCounter", deathsCounter);
        v("playerUpgrades", playerUpgrades);
        v("timeInStealth", timeInStealth);
        v("currentWeapon", currentWeapon);
        v("collectedWaySlots", collectedWaySlots);
    }
};

}  // namespace sky
